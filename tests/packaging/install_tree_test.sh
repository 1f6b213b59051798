#!/usr/bin/env bash
# Installs the build into a scratch folder as a package would (prefix /usr)
# and checks what the desktop reads from it: the entry, the file types, the
# icons, the AppStream data, and the programs started from another folder.
# usage: install_tree_test.sh BUILD_DIR VERSION APP_ID
set -euo pipefail
build=$1 version=$2 app=$3
root="$(mktemp -d)"
trap 'rm -rf "$root"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

DESTDIR="$root" cmake --install "$build" --prefix /usr >/dev/null
share="$root/usr/share"

for file in \
    usr/bin/plenk usr/bin/plenk-cli \
    "usr/share/applications/$app.desktop" \
    "usr/share/mime/packages/$app.xml" \
    "usr/share/metainfo/$app.metainfo.xml" \
    "usr/share/icons/hicolor/scalable/apps/$app.svg" \
    usr/share/icons/hicolor/scalable/mimetypes/application-x-plenk.svg \
    usr/share/icons/hicolor/scalable/mimetypes/application-x-plenklib.svg \
    usr/share/man/man1/plenk.1.gz usr/share/man/man1/plenk-cli.1.gz \
    usr/share/doc/plenk/copyright usr/share/doc/plenk/changelog.gz; do
  [[ -f "$root/$file" ]] || fail "not installed: /$file"
done
for size in 16 24 32 48 64 128 256 512; do
  [[ -f "$share/icons/hicolor/${size}x${size}/apps/$app.png" ]] || fail "no ${size}px product icon"
done
for size in 16 24 32 48 64 128 256; do
  for type in application-x-plenk application-x-plenklib; do
    [[ -f "$share/icons/hicolor/${size}x${size}/mimetypes/$type.png" ]] || fail "no ${size}px $type icon"
  done
done
# Nothing else the build makes (libraries, tests) belongs in the package.
extra="$(cd "$root" && find . -type f | grep -v -e '^./usr/share/' -e '^./usr/bin/plenk$' -e '^./usr/bin/plenk-cli$' || true)"
[[ -z "$extra" ]] || fail "installed unexpectedly: $extra"

desktop-file-validate "$share/applications/$app.desktop"
appstreamcli validate --no-net --no-color "$share/metainfo/$app.metainfo.xml" >/dev/null ||
  appstreamcli validate --no-net --no-color "$share/metainfo/$app.metainfo.xml" >&2 || fail "AppStream data invalid"

# The file types, compiled as the system does on installation: both
# extensions in any letter case, each type with its own icon.
xmllint --noout "$share/mime/packages/$app.xml"
XDG_DATA_DIRS="$share" XDG_DATA_HOME="$share" update-mime-database "$share/mime" 2>&1 | { ! grep . >&2; } || fail "update-mime-database complained"
for type in plenk plenklib; do
  grep -qx "50:application/x-$type:\*\.$type" "$share/mime/globs2" || fail "no glob for .$type"
  grep -qx "application/x-$type:application-x-$type" "$share/mime/icons" || fail "no icon for .$type"
done
grep -q ':\*\.plenk:cs' "$share/mime/globs2" && fail ".plenk glob is case-sensitive"
# The entry offers itself for both types.
update-desktop-database "$share/applications"
for type in plenk plenklib; do
  grep -qx "application/x-$type=$app.desktop;" "$share/applications/mimeinfo.cache" || fail "entry not listed for .$type"
done

# The installed programs answer from any folder.
cd /
[[ "$("$root/usr/bin/plenk" --version)" == "plenk $version" ]] || fail "plenk --version"
[[ "$("$root/usr/bin/plenk-cli" --version)" == "plenk-cli $version" ]] || fail "plenk-cli --version"
echo "install tree ok"
