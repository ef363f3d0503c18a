#!/usr/bin/env bash
# Installs the built application into a throw-away prefix, checks the desktop entry and the icon theme
# files, starts the installed program offscreen from another working directory, then uninstalls it
# with the README's command and checks nothing is left.
#   install_check.sh <build dir>
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix

cmake --install "$build" --prefix "$prefix" >/dev/null

entry=$prefix/share/applications/ombrevalte.desktop
desktop-file-validate "$entry"
grep -qx 'Categories=Network;Monitor;Qt;' "$entry"
grep -qx 'StartupWMClass=Ombrevalte' "$entry"
grep -qx 'Icon=ombrevalte' "$entry"

for size in 16 22 24 32 48 64 128 256 512; do
  icon=$prefix/share/icons/hicolor/${size}x${size}/apps/ombrevalte.png
  /usr/bin/python3 - "$icon" "$size" <<'PY'
import struct, sys
path, size = sys.argv[1], int(sys.argv[2])
with open(path, "rb") as f:
    head = f.read(24)
assert head[:8] == b"\x89PNG\r\n\x1a\n", path + ": not a PNG"
w, h = struct.unpack(">II", head[16:24])
assert (w, h) == (size, size), "%s: %dx%d" % (path, w, h)
PY
done

# The installed program runs from anywhere, with its resources inside it.
mkdir -p "$work/elsewhere"
cd "$work/elsewhere"
out=$(HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" QT_QPA_PLATFORM=offscreen \
      "$prefix/bin/ombrevalte" --no-update-check --demo --snapshot shot.png)
echo "$out" | grep -qx "Ombrevalte snapshot: shot.png"
[ -s shot.png ]

# Uninstall as the README says.
xargs -d '\n' rm -f < "$build/install_manifest.txt"
left=$(find "$prefix" -type f | wc -l)
[ "$left" -eq 0 ] || { echo "left after uninstall:"; find "$prefix" -type f; exit 1; }
echo "install check passed"
