#!/usr/bin/env bash
# Builds the release of the current commit twice, from two clones in different folders, and
# checks that every file of the two release folders is the same, byte for byte. The second
# build runs days later by its clock (faketime), with another umask, time zone and locale, and
# with --sign; as root also as another user on another host name. Then no build path, user or
# host name may be found in any shipped byte, and a change of one source byte must change the
# sums of exactly the files it changes.
#   tools/check-reproducible-release.sh [TESTED_RELEASE_DIR]
# TESTED_RELEASE_DIR, the release folder of the build the tests ran on, must be the same too
# when the work tree holds no uncommitted change.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd -P)
tested=${1:-}
commit=$(git -C "$root" rev-parse HEAD)
started=$SECONDS

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { echo "ok: $*"; }

work=$(mktemp -d /tmp/ixz-reproduce.XXXXXX)
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"
first="$work/a/ixz-first-checkout"
second="$work/another-folder/deeper/zarerodi-release-checkout"
other_host=ixz-other-build-host
other_user=ixz-other-builder

for clone in "$first" "$second"; do
  mkdir -p "$(dirname "$clone")"
  git clone -q --no-local "$root" "$clone"
  git -C "$clone" -c advice.detachedHead=false checkout -q --detach "$commit"
done

# A throw-away certificate for the second build's --sign, kept outside both clones.
keys="$work/keys"
mkdir "$keys"
openssl req -x509 -newkey rsa:2048 -sha256 -days 2 -nodes -subj "/CN=Reproducibility check" \
  -addext "extendedKeyUsage=codeSigning" -keyout "$keys/key.pem" -out "$keys/certificate.pem" \
  >/dev/null 2>&1

# Two builds at once, each on half the cores, so that the check costs little more than one.
jobs=$(( ($(nproc) + 1) / 2 ))
as_other=()
mkdir "$work/home"
if [ "$(id -u)" -eq 0 ] && unshare --uts --fork true 2>/dev/null; then
  chown -R 65534:65534 "$second" "$keys" "$work/home"
  as_other=(unshare --uts --fork sh -c "hostname $other_host && exec \"\$@\"" sh
            setpriv --reuid=65534 --regid=65534 --clear-groups)
  identity="user $other_user (uid 65534) on host $other_host"
else
  identity="$(id -un) on $(hostname), as the first: it takes root to change them"
fi
# faketime shifts the times stat reports too, which a later clock does not: NO_FAKE_STAT.
build_second() {
  "${as_other[@]}" env -u IXZ_SIGN_KEY_PASSWORD_FILE -u IXZ_SIGN_TIMESTAMP_URL \
    HOME="$work/home" USER=$other_user LOGNAME=$other_user \
    TZ=Pacific/Kiritimati LC_ALL=C RELEASE_JOBS=$jobs \
    IXZ_SIGN_CERT="$keys/certificate.pem" IXZ_SIGN_KEY="$keys/key.pem" \
    NO_FAKE_STAT=1 faketime -f '+9d' bash -c 'umask 077 && cd "$1" && shift && exec "$@"' sh "$second" "$@"
}
echo "reproduce: building $commit in $first and, 9 days later by its clock, as $identity, in $second"
(cd "$first" && env -u SOURCE_DATE_EPOCH RELEASE_JOBS=$jobs tools/release.sh) >"$work/first.log" 2>&1 &
first_pid=$!
build_second env -u SOURCE_DATE_EPOCH tools/release.sh --sign >"$work/second.log" 2>&1 &
second_pid=$!
first_status=0; wait "$first_pid" || first_status=$?
second_status=0; wait "$second_pid" || second_status=$?
[ "$first_status" -eq 0 ] || { tail -n 40 "$work/first.log"; echo "reproduce: the first build failed"; exit 1; }
[ "$second_status" -eq 0 ] || { tail -n 40 "$work/second.log"; echo "reproduce: the second build failed"; exit 1; }
echo "reproduce: both builds took $((SECONDS - started)) s"

first_release="$first/build/release/release"
second_release="$second/build/release/release"
expect_same_folder() { # what folder-a folder-b
  local names_a names_b name
  names_a=$(cd "$2" && ls | tr '\n' ' ')
  names_b=$(cd "$3" && ls | tr '\n' ' ')
  if [ "$names_a" != "$names_b" ]; then fail "$1: the folders hold $names_a and $names_b"; return; fi
  for name in $names_a; do
    if cmp -s "$2/$name" "$3/$name"; then pass "$1: $name is the same"
    else fail "$1: $name differs in $(cmp -l "$2/$name" "$3/$name" 2>/dev/null | wc -l) bytes"; fi
  done
}
expect_same_folder "two builds" "$first_release" "$second_release"
echo "--- SHA256SUMS of the first build"; cat "$first_release/SHA256SUMS"
echo "--- SHA256SUMS of the second build"; cat "$second_release/SHA256SUMS"

epoch=$(git -C "$root" log -1 --format=%ct "$commit")
for program in ixtarolo.exe zarerodi.scr ixtarolo-cli.exe; do
  stamp=$(TZ=UTC0 i686-w64-mingw32-objdump -p "$first_release/$program" | sed -n 's/^Time\/Date\t*//p')
  if [ "$(date -u -d "$stamp UTC" +%s 2>/dev/null)" = "$epoch" ]; then pass "$program: PE time stamp is the commit's, $stamp"
  else fail "$program: PE time stamp $stamp is not the commit's"; fi
  if i686-w64-mingw32-objdump -h "$first_release/$program" | grep -q '\.debug'; then fail "$program ships debug information"
  else pass "$program: no debug information"; fi
done

if [ -n "$tested" ]; then
  if [ -n "$(git -C "$root" status --porcelain)" ]; then
    echo "reproduce: not compared with $tested: the work tree has uncommitted changes"
  else
    expect_same_folder "the tested build" "$first_release" "$tested"
  fi
fi

# Nothing of either build's folders, users or hosts in any shipped byte, nor in what the ZIP
# and the installer hold.
unpacked="$work/unpacked"
mkdir -p "$unpacked/zip" "$unpacked/setup"
(cd "$unpacked/zip" && unzip -q "$first_release"/*.zip)
(cd "$unpacked/setup" && 7z x -y "$first_release"/*-setup.exe >/dev/null)
# The check's own folders, user and host have names of its choosing, so any trace of them is a
# leak. The user's checkout, home folder, user and host names can be anything (/src, /root,
# root): those are looked for only where they cannot turn up by right, in the toolchain's and
# the installer's own strings or in the copyright files of Debian's packages that the shipped
# notices reproduce (read from the packages, not from the notices, which could leak).
words=("$work" "$other_host" "$other_user")
whole_words=()
texts_by_right=$(
  for library in libstdc++.a libgcc.a libgcc_eh.a libmingwex.a libmingw32.a libwinpthread.a \
                 libmsvcrt.a libkernel32.a crt2.o; do
    strings -a -n 4 "$(i686-w64-mingw32-g++-posix -print-file-name="$library")"
  done
  find /usr/share/nsis -type f -exec strings -a -n 4 {} +
  sed -n 's/^   Debian packages\?: //p' "$first_release/THIRD-PARTY-NOTICES.txt" | tr -d '\r' |
    tr ',' '\n' | while read -r package; do cat "/usr/share/doc/$package/copyright"; done
)
for folder in "$root" "${HOME:-/}"; do
  [ "$folder" = / ] && continue
  if grep -qiF -- "$folder" <<<"$texts_by_right"; then
    echo "reproduce: '$folder' occurs in the toolchain's strings or the notices' sources; not looked for"
  else
    words+=("$folder")
  fi
done
for name in "$(id -un)" "$(hostname)"; do
  # Two or three letters turn up by chance in compressed bytes.
  if [ "${#name}" -lt 4 ]; then
    echo "reproduce: '$name' too short to look for"
  elif grep -qiwF -- "$name" <<<"$texts_by_right"; then
    echo "reproduce: '$name' occurs in the toolchain's strings or the notices' sources; not looked for"
  else
    whole_words+=("$name")
  fi
done
found=""
while IFS= read -r -d '' file; do
  texts=$( { strings -a -n 4 "$file"; strings -a -n 4 -e l "$file"; } )
  for word in "${words[@]}"; do
    grep -qiF -- "$word" <<<"$texts" && found+=" ${file#"$work"/}:'$word'"
  done
  for word in "${whole_words[@]}"; do
    grep -qiwF -- "$word" <<<"$texts" && found+=" ${file#"$work"/}:'$word'"
  done
done < <(find "$first_release" "$unpacked" -type f -print0)
if [ -z "$found" ]; then pass "no build folder, user or host name in the shipped files and their contents"
else fail "found in shipped bytes:$found"; fi
# The installer's files carry the commit's time, in the two-second steps of the DOS time that
# makensis keeps (an odd second comes out one second earlier).
shipped_names='ixtarolo\.exe|ixtarolo-cli\.exe|zarerodi\.scr|LICENSE|THIRD-PARTY-NOTICES\.txt|LEEME\.txt|README\.txt'
listed=$(TZ=UTC0 7z l "$first_release"/*-setup.exe | grep -E " ($shipped_names)\$" || true)
expected_time=$(TZ=UTC0 date -d "@$((epoch - epoch % 2))" '+%Y-%m-%d %H:%M:%S')
if [ "$(wc -l <<<"$listed")" -eq 7 ] && ! grep -qv "^$expected_time " <<<"$listed"; then
  pass "the installer's seven files are dated $expected_time"
else fail "the installer's seven files are not all there dated $expected_time: $listed"; fi
# And the ZIP's, in its local DOS time, which the release writes as UTC (zip rounds an odd
# second up).
zipped=$(TZ=UTC0 unzip -Z -T "$first_release"/*.zip | grep -E " ($shipped_names)\$" || true)
zip_time=$(TZ=UTC0 date -d "@$((epoch + epoch % 2))" '+%Y%m%d.%H%M%S')
if [ "$(wc -l <<<"$zipped")" -eq 7 ] && ! grep -qv " $zip_time " <<<"$zipped"; then
  pass "the ZIP's seven files are dated $zip_time"
else fail "the ZIP's seven files are not all there dated $zip_time: $zipped"; fi

# --sign signed the second build's own copy of the release, without a time stamp when no
# server is set.
signed="$second/build/release/release-signed"
for file in "$signed"/*.exe "$signed"/*.scr; do
  if report=$(osslsigncode verify -CAfile "$keys/certificate.pem" -in "$file" 2>&1); then
    pass "--sign: $(basename "$file") carries a valid signature"
  else fail "--sign: $(basename "$file") has no valid signature"; fi
  if grep -q '^Timestamp Server Signature' <<<"$report"; then fail "--sign: $(basename "$file") is time-stamped"; fi
done
if (cd "$signed" && sha256sum --quiet -c SHA256SUMS); then pass "--sign: SHA256SUMS sums the signed files"
else fail "--sign: SHA256SUMS does not match the signed files"; fi

# One byte of one source changed: the sums of exactly the files whose bytes changed change.
header="$second/common/version/version.h"
line=$(grep '^#define IXZ_COPYRIGHT ' "$header")
last=${line: -2:1}
if [ "$last" = x ]; then replacement=y; else replacement=x; fi
build_second sed -i "s/^#define IXZ_COPYRIGHT \(.*\)$last\"\$/#define IXZ_COPYRIGHT \1$replacement\"/" common/version/version.h
[ "$(build_second git diff --numstat | tr '\t' ' ')" = "1 1 common/version/version.h" ] ||
  fail "the one-byte change did not apply"
if build_second cmake --build build/release --target release >"$work/changed.log" 2>&1; then
  changed_files=0
  while read -r sum name; do
    before=$(grep -F "  $name" "$first_release/SHA256SUMS" | cut -d' ' -f1)
    if cmp -s "$first_release/$name" "$second_release/$name"; then bytes=same; else bytes=changed; changed_files=$((changed_files + 1)); fi
    if [ "$sum" = "$before" ]; then summed=same; else summed=changed; fi
    if [ "$bytes" = "$summed" ]; then pass "one byte changed: $name $bytes, its sum $summed"
    else fail "one byte changed: $name $bytes but its sum $summed"; fi
  done <"$second_release/SHA256SUMS"
  if [ "$changed_files" -ge 3 ] && ! cmp -s "$first_release/SHA256SUMS" "$second_release/SHA256SUMS"; then
    pass "one byte changed: $changed_files files and SHA256SUMS changed"
  else fail "one byte changed: only $changed_files files changed"; fi
else
  tail -n 40 "$work/changed.log"; fail "the rebuild after the one-byte change failed"
fi

echo "reproduce: took $((SECONDS - started)) s"
if [ "$failures" -ne 0 ]; then echo "reproduce: $failures failure(s)"; exit 1; fi
echo "reproduce: passed"
