#!/usr/bin/env bash
# Fetches the brand logos: the CC0 Simple Icons set, one pinned version, through the npm client, into
# third_party/simple-icons/ (the build renders the catalogue's logos from it). Never fatal: without the
# set the build goes on and brand badges show monograms.
#   fetch-logos.sh           fetch unless already there
#   fetch-logos.sh --check   exit 0 when the pinned version is already there
set -uo pipefail
version=16.37.0
root=$(cd "$(dirname "$0")/.." && pwd)
dest=$root/third_party/simple-icons

present() {
  [ -f "$dest/package/package.json" ] && grep -q "\"version\": \"$version\"" "$dest/package/package.json"
}

if [ "${1:-}" = "--check" ]; then
  present
  exit
fi
present && exit 0

if ! command -v npm >/dev/null 2>&1; then
  echo "Logos des marques : npm introuvable, les pastilles montreront des initiales." >&2
  exit 0
fi
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
if ! (cd "$tmp" && timeout 180 npm pack --silent "simple-icons@$version" >/dev/null 2>&1) \
   || [ ! -f "$tmp/simple-icons-$version.tgz" ]; then
  echo "Logos des marques : téléchargement impossible, les pastilles montreront des initiales." >&2
  exit 0
fi
mkdir -p "$tmp/unpacked"
if ! tar -xzf "$tmp/simple-icons-$version.tgz" -C "$tmp/unpacked" --wildcards \
     package/package.json package/LICENSE.md 'package/icons/*.svg'; then
  echo "Logos des marques : archive illisible, les pastilles montreront des initiales." >&2
  exit 0
fi
rm -rf "$dest"
mkdir -p "$(dirname "$dest")"
mv "$tmp/unpacked" "$dest"
echo "Logos des marques : Simple Icons $version"
