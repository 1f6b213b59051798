#!/usr/bin/env bash
# Rebuilds the bundled fonts in this folder from the @fontsource npm packages.
#
# Each family's latin and latin-ext WOFF2 subsets of weight 400 (and 700 where
# the family has a bold) are unpacked to TrueType and merged into one file per
# weight, so a single font file covers every Latin letter. Needs npm and Python 3
# with fontTools and brotli (Debian: python3-fonttools python3-brotli).
#
#   assets/fonts/fetch-fonts.sh          # writes <Family>/<Family>-<Weight>.ttf and <Family>/OFL.txt
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# package name, folder/file stem, weights (400 → Regular, 700 → Bold)
families=(
  "playpen-sans@5.3.0   PlaypenSans   400 700"
  "lexend@5.3.0         Lexend        400 700"
  "jetbrains-mono@5.3.1 JetBrainsMono 400 700"
  "caveat@5.3.0         Caveat        400 700"
  "pacifico@5.3.0       Pacifico      400"
  "bangers@5.3.0        Bangers       400"
)

packages=()
for line in "${families[@]}"; do
  read -r pkg _ <<<"$line"
  packages+=("@fontsource/$pkg")
done
(cd "$work" && npm install --silent --no-audit --no-fund --prefix "$work" "${packages[@]}" >/dev/null)

python=""
for candidate in "${PYTHON:-}" python3 /usr/bin/python3; do
  if [[ -n "$candidate" ]] && "$candidate" -c "import fontTools, brotli" 2>/dev/null; then
    python="$candidate"
    break
  fi
done
if [[ -z "$python" ]]; then
  echo "fetch-fonts: needs Python 3 with fontTools and brotli" >&2
  exit 1
fi

for line in "${families[@]}"; do
  read -r pkg stem weights <<<"$line"
  name="${pkg%@*}"
  src="$work/node_modules/@fontsource/$name"
  mkdir -p "$here/$stem"
  cp "$src/LICENSE" "$here/$stem/OFL.txt"
  for weight in $weights; do
    case "$weight" in 400) style=Regular ;; 700) style=Bold ;; esac
    inputs=()
    for subset in latin latin-ext; do
      file="$src/files/$name-$subset-$weight-normal.woff2"
      [[ -f "$file" ]] && inputs+=("$file")
    done
    "$python" - "$here/$stem/$stem-$style.ttf" "$work" "${inputs[@]}" <<'PY'
import os, sys
from fontTools.ttLib import TTFont
from fontTools import merge

out, work, *inputs = sys.argv[1:]
ttfs = []
for path in inputs:
    font = TTFont(path)
    font.flavor = None  # WOFF2 → plain TrueType
    ttf = os.path.join(work, os.path.basename(path) + ".ttf")
    font.save(ttf)
    ttfs.append(ttf)
if len(ttfs) == 1:
    os.replace(ttfs[0], out)
else:
    merge.Merger().merge(ttfs).save(out)
print(os.path.relpath(out), file=sys.stderr)
PY
  done
done
