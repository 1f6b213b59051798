#!/usr/bin/env bash
# Renders the PNG sizes and the Windows icons from the SVG drawings in
# hicolor/scalable. Run after changing a drawing and commit what it writes.
# Needs librsvg2-bin (rsvg-convert) and icoutils (icotool).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
render() {  # render KIND NAME SIZE...
  local kind=$1 name=$2
  shift 2
  for size in "$@"; do
    mkdir -p "hicolor/${size}x${size}/$kind"
    rsvg-convert -w "$size" -h "$size" "hicolor/scalable/$kind/$name.svg" -o "hicolor/${size}x${size}/$kind/$name.png"
  done
}
render apps app.plenk.Plenk 16 24 32 48 64 128 256 512
render mimetypes application-x-plenk 16 24 32 48 64 128 256
render mimetypes application-x-plenklib 16 24 32 48 64 128 256
ico() {  # ico KIND NAME OUT
  local files=()
  for size in 16 24 32 48 64 128; do files+=("hicolor/${size}x${size}/$1/$2.png"); done
  # The largest size stays PNG inside the icon, as Windows reads it.
  icotool -c -o "../windows/$3" "${files[@]}" -r "hicolor/256x256/$1/$2.png"
}
ico apps app.plenk.Plenk plenk.ico
ico mimetypes application-x-plenk plenk-document.ico
ico mimetypes application-x-plenklib plenk-library.ico
