#!/bin/sh
# quick look: sheet.sh OUT.png SIZE files...
out=$1; size=$2; shift 2
d=$(mktemp -d)
/tmp/svgr "$d" --fit "$size" "$@" || exit 1
montage -background '#7cae52' -fill black -pointsize 9 -label '%t' "$d"/*.png -tile ${TILE:-10}x -geometry "${size}x${size}+4+4" "$out"
rm -rf "$d"
