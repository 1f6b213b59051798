#!/usr/bin/env bash
# Installs Plenk's Debian package on a fresh Debian and checks it as a user's
# desktop would use it. Not part of ./test.sh: it downloads a whole system.
#
#   scripts/check-deb.sh [PATH.deb]      (without a path: scripts/package.sh first)
#
# Run as root; needs mmdebstrap, Xvfb and ImageMagick's import. Makes a
# minimal Debian (PLENK_CHECK_SUITE, bookworm unless set) in a scratch folder,
# installs the package there with `apt install ./plenk_*.deb` and checks:
# the file types' default program, the desktop entry and AppStream data,
# `plenk FILE` from another folder and a file opened the way a file manager
# opens it (gio open), each under Xvfb with a screenshot written next to the
# package. Everything it made is removed at the end, unless PLENK_CHECK_KEEP=1.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
here="$PWD"
deb="${1:-$(scripts/package.sh | tail -n 1)}"
deb="$(realpath "$deb")"
suite="${PLENK_CHECK_SUITE:-bookworm}"
display="${PLENK_CHECK_DISPLAY:-:64}"
shots="$(dirname "$deb")"
work="$(mktemp -d /tmp/plenk-check-deb.XXXXXX)"
root="$work/root"
xvfb=""

cleanup() {
  set +e
  [[ -n "$xvfb" ]] && kill "$xvfb" 2>/dev/null
  for point in tmp/.X11-unix dev/pts dev proc sys; do
    mountpoint -q "$root/$point" && umount -l "$root/$point"
  done
  [[ "${PLENK_CHECK_KEEP:-0}" == 1 ]] && { echo "kept $root"; return; }
  rm -rf --one-file-system "$work"
}
trap cleanup EXIT
step() { printf '\n== %s\n' "$*"; }
fail() { echo "FAIL: $*" >&2; exit 1; }
in_root() { chroot "$root" env -i HOME=/root PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 "$@"; }

step "a fresh $suite"
mmdebstrap --variant=apt --quiet "$suite" "$root" \
  "deb http://deb.debian.org/debian $suite main" \
  "deb http://deb.debian.org/debian $suite-updates main" \
  "deb http://deb.debian.org/debian-security $suite-security main"
mount -t proc proc "$root/proc"
mount --bind /sys "$root/sys"
mount --bind /dev "$root/dev"
mount --bind /dev/pts "$root/dev/pts"

step "apt install ./$(basename "$deb")"
cp "$deb" "$root/root/"
in_root apt-get update -q >/dev/null
in_root sh -c "cd /root && DEBIAN_FRONTEND=noninteractive apt-get install -y -q ./$(basename "$deb")" | tail -n 5
in_root plenk --version
in_root plenk-cli --version
in_root dpkg -s plenk | grep -E '^(Depends|Recommends):'

step "the desktop's view of the package"
# What a desktop user has besides: the freedesktop tools and a file opener.
in_root sh -c 'DEBIAN_FRONTEND=noninteractive apt-get install -y -q xdg-utils libglib2.0-bin appstream' >/dev/null
default="$(in_root xdg-mime query default application/x-plenk)"
echo "xdg-mime query default application/x-plenk: $default"
[[ "$default" == "app.plenk.Plenk.desktop" ]] || fail "Plenk is not the default program for .plenk"
default="$(in_root xdg-mime query default application/x-plenklib)"
[[ "$default" == "app.plenk.Plenk.desktop" ]] || fail "Plenk is not the default program for .plenklib"
in_root desktop-file-validate /usr/share/applications/app.plenk.Plenk.desktop
in_root appstreamcli validate --no-net /usr/share/metainfo/app.plenk.Plenk.metainfo.xml
mkdir -p "$root/srv/work/nested"
cp "$here/tests/editor/render/paint/fixtures/every-type.plenk" "$root/srv/work/Some Diagram.PLENK"
cp "$here/tests/editor/render/text/fixtures/text.plenk" "$root/srv/work/nested/notes.plenk"
in_root gio info -a standard::content-type "/srv/work/Some Diagram.PLENK" | grep -q 'application/x-plenk' ||
  fail "the system does not know a .PLENK file as a Plenk diagram"

step "plenk FILE under Xvfb"
Xvfb "$display" -screen 0 1400x900x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
sleep 2
mkdir -p "$root/tmp/.X11-unix"
mount --bind /tmp/.X11-unix "$root/tmp/.X11-unix"
shoot() {  # shoot NAME: the screen, after the window has settled
  sleep 4
  import -display "$display" -window root "$shots/check-deb-$1.png"
  echo "screenshot: $shots/check-deb-$1.png"
}
stop_plenk() { in_root pkill -KILL -x plenk || true; sleep 1; }
# From the root folder, a relative path from the file's own folder, and the
# way a file manager opens it.
in_root sh -c "cd / && DISPLAY=$display plenk '/srv/work/Some Diagram.PLENK' >/tmp/plenk.log 2>&1 &"
shoot absolute
in_root pgrep -x plenk >/dev/null || fail "plenk ended: $(cat "$root/tmp/plenk.log")"
stop_plenk
in_root sh -c "cd /srv/work/nested && DISPLAY=$display plenk notes.plenk >/tmp/plenk.log 2>&1 &"
shoot relative
in_root pgrep -x plenk >/dev/null || fail "plenk ended: $(cat "$root/tmp/plenk.log")"
stop_plenk
in_root sh -c "cd /tmp && DISPLAY=$display gio open '/srv/work/Some Diagram.PLENK' >/tmp/plenk.log 2>&1"
shoot file-manager
in_root pgrep -x plenk >/dev/null || fail "gio open started no plenk: $(cat "$root/tmp/plenk.log")"
stop_plenk
echo
echo "check-deb: all checks passed; look at the screenshots for the open documents."
