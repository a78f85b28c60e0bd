#!/usr/bin/env bash
# Signs one Windows program in place: Authenticode, SHA-256, by osslsigncode.
#   tools/sign-program.sh FILE DESCRIPTION
# The publisher's certificate and key are files named in the environment, kept outside the
# repository; neither their paths nor their contents are printed.
#   IXZ_SIGN_CERT               the certificate with its chain (PEM or DER)
#   IXZ_SIGN_KEY                its private key (PEM or DER)
#   IXZ_SIGN_KEY_PASSWORD_FILE  optional: a file that holds the key's password
#   IXZ_SIGN_TIMESTAMP_URL      optional: an RFC 3161 time-stamp server; none by default
set -euo pipefail
file=$1
description=$2
root=$(cd "$(dirname "$0")/.." && pwd -P)
name=$(basename "$file")

fail() { echo "sign: $name: $*" >&2; exit 1; }
for variable in IXZ_SIGN_CERT IXZ_SIGN_KEY IXZ_SIGN_KEY_PASSWORD_FILE; do
  path=${!variable:-}
  if [ -z "$path" ]; then
    [ "$variable" = IXZ_SIGN_KEY_PASSWORD_FILE ] && continue
    fail "$variable is not set"
  fi
  [ -r "$path" ] || fail "$variable names no readable file"
  case $(realpath "$path") in
    "$root"/*) fail "$variable names a file inside the source tree: keep keys out of it";;
  esac
done

site=$(sed -n 's/^#define IXZ_MAKER_SITE "\(.*\)"$/\1/p' "$root/common/version/version.h")
arguments=(sign -h sha256 -certs "$IXZ_SIGN_CERT" -key "$IXZ_SIGN_KEY" -n "$description")
# Only a web site goes into the signature; a build without one names the README file instead.
case $site in *://*) arguments+=(-i "$site");; esac
if [ -n "${IXZ_SIGN_KEY_PASSWORD_FILE:-}" ]; then
  arguments+=(-readpass "$IXZ_SIGN_KEY_PASSWORD_FILE")
fi
if [ -n "${IXZ_SIGN_TIMESTAMP_URL:-}" ]; then
  arguments+=(-ts "$IXZ_SIGN_TIMESTAMP_URL")
fi

signed="$file.signed"
log=$(mktemp)
trap 'rm -f "$signed" "$log"' EXIT
rm -f "$signed"
if ! osslsigncode "${arguments[@]}" -in "$file" -out "$signed" </dev/null >"$log" 2>&1; then
  # osslsigncode names the files it could not read: show its reasons without the paths.
  output=$(<"$log")
  for variable in IXZ_SIGN_CERT IXZ_SIGN_KEY IXZ_SIGN_KEY_PASSWORD_FILE; do
    [ -n "${!variable:-}" ] && output=${output//"${!variable}"/"\$$variable"}
  done
  printf '%s\n' "$output" >&2
  fail "osslsigncode could not sign it"
fi
mv -f "$signed" "$file"
echo "sign: signed $name"
