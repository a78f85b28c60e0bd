#!/usr/bin/env bash
# The bootstrap's list without xdotool, as it once was.
[ "${1:-}" = "--list" ] || exit 64
bash "$(dirname "$0")/../../bootstrap.sh" --list | grep -vx xdotool
