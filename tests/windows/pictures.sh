#!/usr/bin/env bash
# Windows' picture reader (windows/PictureReader.cpp, on libpng and libjpeg-turbo), built for
# this machine, against the desktop's (SDL_image): the same size and bytes, or the same
# refusal, for PNGs and JPEGs of every kind, whole and damaged; every picture of the game read
# by both.
#   pictures.sh DESKTOP_DIGEST WINDOWS_DIGEST ASSET_PICTURES WORK
set -euo pipefail
desktop=$1 windows=$2 pictures=$3 work=$4
rm -rf "$work" && mkdir -p "$work"
python3 "$(dirname "$0")/pictures.py" "$work"
cp "$pictures/TitleScreen.jpg" "$work/title.jpg"
head -c 60000 "$pictures/TitleScreen.jpg" >"$work/title-cut.jpg"
convert -size 40x30 gradient: -colorspace Gray "$work/grey.jpg"
convert -size 41x29 gradient:red-blue -interlace JPEG "$work/progressive.jpg"
# A colour key (*-key.png): classic SDL 1.2, Windows' SDL among them, converts the keyed
# pixels to transparent black, sdl12-compat keeps their colour. Windows' reader gives the
# classic SDL's bytes, so on sdl12-compat those two are not compared.
if [[ $(ldd "$desktop" | awk '$1 == "libSDL-1.2.so.0" { print $3 }') == */sdl12-compat/* ]]; then
    rm "$work"/*-key.png
fi
files=("$work"/* "$pictures"/*)
"$desktop" "${files[@]}" >"$work.desktop"
"$windows" "${files[@]}" >"$work.windows"
cat "$work.windows"
[ "$(wc -l <"$work.windows")" -eq ${#files[@]} ] || { echo "not every picture was read"; exit 1; }
refused=$(for picture in "$pictures"/*; do grep -Fx "$(basename "$picture") refused" "$work.desktop" "$work.windows" || :; done)
[ -z "$refused" ] || { echo "pictures of the game refused:"; echo "$refused"; exit 1; }
diff "$work.desktop" "$work.windows" || { echo "Windows' reader differs from the desktop's (< desktop, > Windows)"; exit 1; }
