#!/usr/bin/env bash
# Renders the README's strip of fireworks frames with zarerodi-render and ImageMagick.
#   zarerodi/render/make-readme-strip.sh BUILD_DIR [OUT.png]
# Panels: light and smoke at frames 40 and 80, the far view at 60, no smoke (8 x 1500) at 40.
set -euo pipefail
build=$1
out=${2:-docs/fireworks-strip.png}
render="$build/bin/zarerodi-render"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$render" --size 640x360 --frames 80 --seed 2012 --out "$work/near" >/dev/null
"$render" --size 640x360 --frames 60 --far 1 --seed 2012 --out "$work/far" >/dev/null
"$render" --size 640x360 --frames 40 --blur 0 --shells 8 --sparks 1500 --seed 2012 --out "$work/sharp" >/dev/null
convert "$work/near/frame-0040.png" "$work/near/frame-0080.png" "$work/far/frame-0060.png" \
  "$work/sharp/frame-0040.png" -resize 400x225 +append -strip "$out"
echo "wrote $out"
