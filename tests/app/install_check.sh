#!/usr/bin/env bash
# Installs the built application into a throw-away prefix, checks the desktop entry, the metadata and
# the icon theme files, starts the installed program offscreen from another working directory, then
# uninstalls it with the README's command and checks nothing is left. The user's own installation list
# (build/install_manifest.txt, written by a plain `cmake --install`) is left as it was: this check
# installs the component alone, whose list is install_manifest_ombrevalte.txt.
#   install_check.sh <build dir> <application id>
set -euo pipefail
build=$1
app_id=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix

users_list() { sha256sum "$build/install_manifest.txt" 2>/dev/null || echo absent; }
before=$(users_list)

cmake --install "$build" --prefix "$prefix" --component ombrevalte --strip >/dev/null

# Stripped: no symbol table, no debugging sections.
if readelf -S "$prefix/bin/ombrevalte" | grep -qE '\.symtab|\.debug_'; then
  echo "the installed program is not stripped"; exit 1
fi
[ -f "$prefix/share/metainfo/$app_id.metainfo.xml" ]
grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$prefix/share/metainfo/$app_id.metainfo.xml"
[ -f "$prefix/share/man/man1/ombrevalte.1.gz" ]
[ -f "$prefix/share/doc/ombrevalte/copyright" ]
# Nothing the tests use is installed.
unexpected=$(cd "$prefix" && find . -type f | grep -vE '^\./(bin/ombrevalte|share/applications/[^/]+\.desktop|share/icons/hicolor/[0-9]+x[0-9]+/apps/ombrevalte\.png|share/metainfo/[^/]+\.metainfo\.xml|share/man/man1/ombrevalte\.1\.gz|share/doc/ombrevalte/(copyright|changelog\.gz))$' || true)
[ -z "$unexpected" ] || { echo "unexpected installed files:"; echo "$unexpected"; exit 1; }

entry=$prefix/share/applications/$app_id.desktop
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

# Uninstall as the README says, from this installation's own list.
xargs -d '\n' rm -f < "$build/install_manifest_ombrevalte.txt"
left=$(find "$prefix" -type f | wc -l)
[ "$left" -eq 0 ] || { echo "left after uninstall:"; find "$prefix" -type f; exit 1; }
[ "$(users_list)" = "$before" ] || { echo "build/install_manifest.txt was overwritten"; exit 1; }
echo "install check passed"
