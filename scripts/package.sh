#!/usr/bin/env bash
# Builds Plenk for release in build-pkg/ and makes its Debian package there.
# Prints the path of the .deb on the last line. Needs dpkg-dev (for
# dpkg-shlibdeps and the hardening flags) besides what setup.sh installs;
# checks the package with lintian when it is installed.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
scripts/setup.sh
build=build-pkg
# Debian's hardening flags (stack protector, fortified functions, read-only
# relocations, immediate binding), as any Debian package is built with.
export CXXFLAGS="$(DEB_BUILD_MAINT_OPTIONS=hardening=+all DEB_CXXFLAGS_MAINT_STRIP=-g dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
export LDFLAGS="$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get LDFLAGS)"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DPLENK_BUILD_TESTS=OFF -DPLENK_BUILD_BENCH=OFF \
  ${CMAKE_CXX_COMPILER_LAUNCHER:+-DCMAKE_CXX_COMPILER_LAUNCHER=$CMAKE_CXX_COMPILER_LAUNCHER} >/dev/null
cmake --build "$build" -j"${PLENK_JOBS:-2}" >&2
rm -f "$build"/plenk_*.deb
(cd "$build" && cpack -G DEB >&2)
deb="$(ls "$PWD/$build"/plenk_*.deb)"
if command -v lintian >/dev/null; then
  # Errors fail the build; warnings are shown.
  lintian --fail-on error "$deb" >&2
fi
echo "$deb"
