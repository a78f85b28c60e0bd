#!/usr/bin/env bash
# Signs a release folder with a throw-away self-signed certificate, as a publisher would with
# tools/release.sh --sign, and checks every signature with osslsigncode.
#   signing-test.sh OUT_DIR UNSIGNED_RELEASE_DIR SIGN_TOOL MAKE_RELEASE_SCRIPT MAKE_RELEASE_COMMAND...
# The signatures are time-stamped by a throw-away time-stamp server on 127.0.0.1.
# Leaves OUT_DIR/release (signed) and OUT_DIR/certificate.pem (the publisher's and the
# time-stamp server's certificates) for the install scenarios, and each verification report
# in OUT_DIR/verify-NAME.txt.
set -uo pipefail
out=$1
unsigned=$2
sign_tool=$3
script=$4
shift 4

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { echo "ok: $*"; }

# The keys live outside the source tree, the publisher's encrypted, and go when the test ends.
keys=$(mktemp -d)
server_pid=""
cleanup() {
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null
  rm -rf "$keys"
}
trap cleanup EXIT
rm -rf "$out"
mkdir -p "$out"
head -c 24 /dev/urandom | base64 >"$keys/password"
if ! openssl req -x509 -newkey rsa:3072 -sha256 -days 2 -subj "/CN=Ixtarolo throw-away test publisher" \
    -addext "keyUsage=critical,digitalSignature" -addext "extendedKeyUsage=codeSigning" \
    -passout "file:$keys/password" -keyout "$keys/key.pem" -out "$keys/certificate.pem" 2>"$out/openssl.log" ||
   ! openssl req -x509 -newkey rsa:2048 -sha256 -days 2 -nodes -subj "/CN=Ixtarolo throw-away time-stamp server" \
    -addext "keyUsage=critical,digitalSignature" -addext "extendedKeyUsage=critical,timeStamping" \
    -keyout "$keys/tsa-key.pem" -out "$keys/tsa.pem" 2>>"$out/openssl.log"; then
  cat "$out/openssl.log"
  echo "signing: could not make the test certificates"
  exit 1
fi
cat "$keys/certificate.pem" "$keys/tsa.pem" >"$out/certificate.pem"

echo 01 >"$keys/tsa-serial"
printf '%s\n' "[ tsa ]" "default_tsa = test_tsa" "[ test_tsa ]" "serial = $keys/tsa-serial" \
  "signer_cert = $keys/tsa.pem" "signer_key = $keys/tsa-key.pem" "signer_digest = sha256" \
  "default_policy = 1.3.6.1.4.1.0.1" "digests = sha256, sha384, sha512" "accuracy = secs:1" \
  "ess_cert_id_alg = sha256" >"$keys/tsa.cnf"
python3 "$(dirname "$0")/timestamp_server.py" "$keys/tsa.cnf" >"$keys/port" 2>"$out/timestamp-server.log" &
server_pid=$!
for _ in $(seq 1 100); do [ -s "$keys/port" ] && break; sleep 0.05; done
port=$(tr -dc '0-9' <"$keys/port")
[ -n "$port" ] || { echo "signing: the time-stamp server did not start"; exit 1; }

log="$out/make-release.log"
if IXZ_SIGN_CERT="$keys/certificate.pem" IXZ_SIGN_KEY="$keys/key.pem" \
   IXZ_SIGN_KEY_PASSWORD_FILE="$keys/password" IXZ_SIGN_TIMESTAMP_URL="http://127.0.0.1:$port/" \
   no_proxy=127.0.0.1 NO_PROXY=127.0.0.1 \
   "$@" -DRELEASE_DIR="$out/release" -DSIGN_TOOL="$sign_tool" -P "$script" >"$log" 2>&1; then
  pass "the signed release folder is made"
else
  cat "$log"
  fail "the signed release folder could not be made"
fi
# The signing output names neither the key's nor the certificate's file.
if grep -qF -- "$keys" "$log"; then fail "the signing output names the key's folder"; else pass "no key path printed"; fi
# One time stamp for each signature, the uninstaller's among them: the server counts them.
given=$(( 16#$(tr -dc '0-9A-Fa-f' <"$keys/tsa-serial") - 1 ))
if [ "$given" -eq 5 ]; then pass "5 time stamps given"; else fail "$given time stamps given, expected 5"; fi
# Four signatures by the tool for the programs and the installer, one by makensis for the
# uninstaller before it was packed into the installer.
expect_signings=$(grep -c '^sign: signed ' "$log")
if [ "$expect_signings" -eq 5 ]; then pass "5 files signed, the uninstaller among them"
else fail "$expect_signings files signed, expected 5: $(grep '^sign: ' "$log" | tr '\n' ' ')"; fi

for file in "$out"/release/*.exe "$out"/release/*.scr; do
  name=$(basename "$file")
  report="$out/verify-$name.txt"
  if osslsigncode verify -CAfile "$out/certificate.pem" -TSA-CAfile "$out/certificate.pem" \
       -in "$file" >"$report" 2>&1 &&
     grep -q '^Signature verification: ok' "$report"; then
    pass "$name: signature verified"
  else
    fail "$name: $(tail -n 5 "$report" | tr '\n' ' ')"
  fi
  if grep -qE '^Message digest algorithm +: SHA256' "$report"; then pass "$name: SHA-256"
  else fail "$name: not signed with SHA-256"; fi
  if grep -q '^Timestamp Server Signature verification: ok' "$report"; then pass "$name: time-stamped"
  else fail "$name: no valid time stamp"; fi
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
