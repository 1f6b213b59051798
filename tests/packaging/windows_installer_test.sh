#!/usr/bin/env bash
# Compiles the Windows installer script with a stand-in for the installed
# programs: it must build, and refuse to build without a version.
# usage: windows_installer_test.sh SOURCE_DIR VERSION
set -euo pipefail
source_dir=$1 version=$2
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/dist/bin/platforms"
echo stand-in >"$work/dist/bin/plenk.exe"
echo stand-in >"$work/dist/bin/platforms/qwindows.dll"
script="$source_dir/packaging/windows/plenk.nsi"
makensis -V2 -DVERSION="$version" -DDIST="$work/dist" -DOUTFILE="$work/plenk-$version-setup.exe" "$script"
[[ -s "$work/plenk-$version-setup.exe" ]] || { echo "FAIL: no installer written" >&2; exit 1; }
if makensis -V1 -DDIST="$work/dist" -DOUTFILE="$work/none.exe" "$script" >/dev/null 2>&1; then
  echo "FAIL: built without a version" >&2
  exit 1
fi
echo "installer script ok"
