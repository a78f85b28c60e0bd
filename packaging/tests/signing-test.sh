#!/usr/bin/env bash
# Signs a release folder with a throw-away self-signed certificate, as a publisher would with
# tools/release.sh --sign, and checks every signature with osslsigncode.
#   signing-test.sh OUT_DIR UNSIGNED_RELEASE_DIR SIGN_TOOL MAKE_RELEASE_SCRIPT MAKE_RELEASE_COMMAND...
# Leaves OUT_DIR/release (signed) and OUT_DIR/certificate.pem for the install scenarios, and
# each verification report in OUT_DIR/verify-NAME.txt.
set -uo pipefail
out=$1
unsigned=$2
sign_tool=$3
script=$4
shift 4

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { echo "ok: $*"; }

# The key lives outside the source tree, encrypted, and goes when the test ends.
keys=$(mktemp -d)
trap 'rm -rf "$keys"' EXIT
rm -rf "$out"
mkdir -p "$out"
head -c 24 /dev/urandom | base64 >"$keys/password"
if ! openssl req -x509 -newkey rsa:3072 -sha256 -days 2 -subj "/CN=Ixtarolo throw-away test publisher" \
    -addext "keyUsage=critical,digitalSignature" -addext "extendedKeyUsage=codeSigning" \
    -passout "file:$keys/password" -keyout "$keys/key.pem" -out "$keys/certificate.pem" 2>"$out/openssl.log"; then
  cat "$out/openssl.log"
  echo "signing: could not make the test certificate"
  exit 1
fi
cp "$keys/certificate.pem" "$out/certificate.pem"

log="$out/make-release.log"
if IXZ_SIGN_CERT="$keys/certificate.pem" IXZ_SIGN_KEY="$keys/key.pem" \
   IXZ_SIGN_KEY_PASSWORD_FILE="$keys/password" \
   "$@" -DRELEASE_DIR="$out/release" -DSIGN_TOOL="$sign_tool" -P "$script" >"$log" 2>&1; then
  pass "the signed release folder is made"
else
  cat "$log"
  fail "the signed release folder could not be made"
fi
# The signing output names neither the key's nor the certificate's file.
if grep -qF -- "$keys" "$log"; then fail "the signing output names the key's folder"; else pass "no key path printed"; fi
# Four signatures by the tool for the programs and the installer, one by makensis for the
# uninstaller before it was packed into the installer.
expect_signings=$(grep -c '^sign: signed ' "$log")
if [ "$expect_signings" -eq 5 ]; then pass "5 files signed, the uninstaller among them"
else fail "$expect_signings files signed, expected 5: $(grep '^sign: ' "$log" | tr '\n' ' ')"; fi

for file in "$out"/release/*.exe "$out"/release/*.scr; do
  name=$(basename "$file")
  report="$out/verify-$name.txt"
  if osslsigncode verify -CAfile "$out/certificate.pem" -in "$file" >"$report" 2>&1 &&
     grep -q '^Signature verification: ok' "$report"; then
    pass "$name: signature verified"
  else
    fail "$name: $(tail -n 5 "$report" | tr '\n' ' ')"
  fi
  if grep -qE '^Message digest algorithm +: SHA256' "$report"; then pass "$name: SHA-256"
  else fail "$name: not signed with SHA-256"; fi
done

# Taking the signature off a program gives back the unsigned release's bytes, so a user can
# compare a signed download with a build of their own.
for name in ixtarolo.exe zarerodi.scr ixtarolo-cli.exe; do
  osslsigncode remove-signature -in "$out/release/$name" -out "$out/unsigned-$name" >/dev/null 2>&1
  if cmp -s "$out/unsigned-$name" "$unsigned/$name"; then pass "$name without its signature is the unsigned $name"
  else fail "$name without its signature differs from the unsigned $name"; fi
  rm -f "$out/unsigned-$name"
done

if [ "$failures" -ne 0 ]; then echo "signing: $failures failure(s)"; exit 1; fi
echo "signing: passed"
