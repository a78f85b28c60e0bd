#!/usr/bin/env bash
# Runs a command of this repository in a brand-new Debian 12 root, on a clone of the current
# commit at /src, as root does on a new machine: nothing installed on this host reaches it.
#   tools/in-fresh-root.sh COMMAND [ARG...]     for example: tools/in-fresh-root.sh ./tools/test-all.sh
# The root (minbase, git and ca-certificates) is made anew each time and removed afterwards,
# also when the command fails or the run is interrupted. Downloaded packages are kept between
# runs in IXZ_APT_CACHE (default /var/cache/ixz-fresh-root/archives) so that a run does not
# fetch them all again. Needs root, unshare and mmdebstrap (installed with apt when missing).
set -euo pipefail
[ $# -ge 1 ] || { echo "usage: $0 COMMAND [ARG...]" >&2; exit 64; }
repo=$(cd "$(dirname "$0")/.." && pwd -P)
say() { echo "fresh-root: $*" >&2; }

# A run that cannot make a new root says so: it never falls back to this host's packages.
if [ "$(id -u)" -ne 0 ]; then
  say "a brand-new root takes root (chroot, mounts); run as root, or run $1 on this host without --fresh-root"
  exit 1
fi
if ! command -v unshare >/dev/null || ! unshare --mount --pid --fork true 2>/dev/null; then
  say "this system cannot make a private mount and process namespace (unshare --mount --pid failed)"
  exit 1
fi
if ! command -v mmdebstrap >/dev/null; then
  say "installing mmdebstrap on this host, which makes the root"
  apt-get update -q >/dev/null
  DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends mmdebstrap >/dev/null
fi

commit=$(git -C "$repo" rev-parse HEAD)
if [ -n "$(git -C "$repo" status --porcelain --untracked-files=no)" ]; then
  say "the work tree has uncommitted changes; the new root tests the commit $commit without them"
fi

cache=${IXZ_APT_CACHE:-/var/cache/ixz-fresh-root/archives}
mkdir -p "$cache/partial"
root=$(mktemp -d "${TMPDIR:-/var/tmp}/ixz-fresh-root.XXXXXX")
inside_pid=""
cleanup() {
  local status=$?
  trap - EXIT INT TERM HUP
  # unshare itself ignores SIGINT and SIGTERM while it waits, and the namespace's first
  # process takes only SIGKILL from outside; once it ends, the kernel ends every process in
  # the namespace and its mounts go with them.
  if [ -n "$inside_pid" ] && kill -0 "$inside_pid" 2>/dev/null; then
    say "interrupted: ending the run in the root and removing it"
    local first
    for first in $(cat /proc/"$inside_pid"/task/*/children 2>/dev/null); do
      kill -KILL "$first" 2>/dev/null || true
    done
    wait "$inside_pid" 2>/dev/null || true
  fi
  if grep -qF " $root/" /proc/self/mountinfo; then
    say "something is still mounted below $root; left in place"
  else
    rm -rf --one-file-system "$root"
  fi
  exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM HUP

started=$SECONDS
say "making a Debian 12 minbase root in $root"
mmdebstrap --quiet --variant=minbase --include=git,ca-certificates bookworm "$root" \
  http://deb.debian.org/debian \
  "deb http://deb.debian.org/debian bookworm-updates main" \
  "deb http://deb.debian.org/debian-security bookworm-security main"
cp -L /etc/resolv.conf "$root/etc/resolv.conf"
git clone -q --no-local "$repo" "$root/src"
git -C "$root/src" -c advice.detachedHead=false checkout -q --detach "$commit"
say "root ready in $((SECONDS - started)) s; running $* in /src"

# Everything below happens in a mount and process namespace of its own; the mounts vanish
# with it. Only the variables a CI run sets on purpose pass in.
passed_env=()
for name in CI FUZZ_SECONDS FUZZ_JOBS SOURCE_DATE_EPOCH; do
  [ -n "${!name:-}" ] && passed_env+=("$name=${!name}")
done
unshare --mount --pid --fork --kill-child bash -c '
  set -e
  root=$1 cache=$2; shift 2
  mount --make-rprivate /
  mount -t proc proc "$root/proc"
  mount --rbind /dev "$root/dev"
  mount --rbind /sys "$root/sys"
  mount -t tmpfs tmpfs "$root/tmp"
  mount -t tmpfs tmpfs "$root/dev/shm"
  mount --bind "$cache" "$root/var/cache/apt/archives"
  exec chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root \
    LANG=C.UTF-8 "$@"
' fresh-root "$root" "$cache" "${passed_env[@]}" bash -c 'cd /src && exec "$@"' in-src "$@" &
inside_pid=$!
status=0
wait "$inside_pid" || status=$?
inside_pid=""
say "$* exited with $status after $((SECONDS - started)) s in all"
exit "$status"
