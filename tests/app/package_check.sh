#!/usr/bin/env bash
# Makes the Debian package of a build tree with CPack into a throw-away folder and checks it without
# installing it: its file list (the program, stripped, the desktop entry, the icons, the metadata, the
# manual page and the documentation; no test tool), its dependencies (worked out from the linked
# libraries), the AppStream metadata (appstreamcli validate, never over the network) and lintian
# (no error; its warnings are printed). The user's build/install_manifest.txt stays as it was.
#   package_check.sh <build dir> <application id>
set -euo pipefail
build=$1
app_id=$2
for tool in cpack dpkg-deb dpkg-shlibdeps lintian appstreamcli desktop-file-validate readelf; do
  command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed (bash scripts/test.sh installs it)"; exit 77; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

users_list() { sha256sum "$build/install_manifest.txt" 2>/dev/null || echo absent; }
before=$(users_list)

cpack --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; exit 1; }
debs=("$work"/out/ombrevalte_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || { echo "no single .deb in:"; ls "$work/out"; exit 1; }
deb=${debs[0]}
version=$(dpkg-deb -f "$deb" Version)
arch=$(dpkg-deb -f "$deb" Architecture)
[ "$(basename "$deb")" = "ombrevalte_${version}_${arch}.deb" ] || { echo "file name: $(basename "$deb")"; exit 1; }
[ "$arch" = "$(dpkg --print-architecture)" ]

# The files, exactly.
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $NF}' | sort >"$work/files"
{
  echo ./usr/bin/ombrevalte
  echo "./usr/share/applications/$app_id.desktop"
  echo ./usr/share/doc/ombrevalte/changelog.gz
  echo ./usr/share/doc/ombrevalte/copyright
  for size in 16 22 24 32 48 64 128 256 512; do echo "./usr/share/icons/hicolor/${size}x${size}/apps/ombrevalte.png"; done
  echo ./usr/share/man/man1/ombrevalte.1.gz
  echo "./usr/share/metainfo/$app_id.metainfo.xml"
} | sort >"$work/expected"
diff -u "$work/expected" "$work/files" || { echo "the package's files differ from the list above"; exit 1; }
dpkg-deb -c "$deb" | grep -E ' \./usr/bin/ombrevalte$' | grep -q '^-rwxr-xr-x root/root '

# Dependencies: the linked libraries (from dpkg-shlibdeps) and what is loaded at run time.
depends=$(dpkg-deb -f "$deb" Depends)
for package in libc6 libqt6core6 libqt6gui6 libqt6widgets6 libqt6dbus6 libcurl4 libavahi-client3 \
               qt6-qpa-plugins qt6-wayland qt6-translations-l10n fonts-inter fonts-quicksand fonts-dejavu-core fonts-materialdesignicons-webfont; do
  grep -qE "(^|, )$package( |,|$)" <<<"$depends" || { echo "Depends lacks $package: $depends"; exit 1; }
done
if grep -qiE 'gtest|gmock|benchmark|dbusmock|xvfb|weston' <<<"$depends"; then
  echo "a test tool among the dependencies: $depends"; exit 1
fi

dpkg-deb -x "$deb" "$work/root"
if readelf -S "$work/root/usr/bin/ombrevalte" | grep -qE '\.symtab|\.debug_'; then
  echo "the packaged program is not stripped"; exit 1
fi
desktop-file-validate "$work/root/usr/share/applications/$app_id.desktop"
metainfo=$work/root/usr/share/metainfo/$app_id.metainfo.xml
appstreamcli validate --no-net --pedantic "$metainfo"
# What a software centre shows besides: this version's notes and a content rating that says the
# program contacts the network (the version check) and shares nothing.
/usr/bin/python3 - "$metainfo" "$version" <<'PY'
import sys
import xml.etree.ElementTree as ET
root = ET.parse(sys.argv[1]).getroot()
release = root.find("releases/release")
assert release is not None and release.get("version") == sys.argv[2], "no release of this version"
assert release.findall("description/ul/li"), "the release has no notes"
rating = root.find("content_rating")
assert rating is not None and rating.get("type") == "oars-1.1", "no OARS 1.1 rating"
attributes = {a.get("id"): a.text for a in rating.findall("content_attribute")}
assert attributes == {"social-info": "mild"}, attributes
PY
[ "$("$work/root/usr/bin/ombrevalte" --version)" = "Ombrevalte $version" ]

# lintian: no error; warnings are listed, not fatal.
lintian --no-tag-display-limit "$deb" >"$work/lintian" 2>&1 || true
cat "$work/lintian"
if grep -q '^E: ' "$work/lintian"; then
  echo "lintian reports errors"; exit 1
fi

[ "$(users_list)" = "$before" ] || { echo "build/install_manifest.txt was overwritten"; exit 1; }
echo "package check passed: $(basename "$deb")"
