#!/usr/bin/env bash
# Updates the brand logos kept in data/brand-logos/: fetches the CC0 Simple Icons package (npm package
# simple-icons) of the given version, or of the version already kept, with the npm client, and copies
# the SVG of every catalogue brand that has a logo (src/model/BrandCatalog.cpp), the package's licence
# text and its version there. Only for updating them: building and running use the kept files and
# never need npm or the network.
#   fetch-logos.sh [version]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dest=$root/data/brand-logos
version=${1:-$(cat "$dest/VERSION")}

command -v npm >/dev/null 2>&1 || { echo "fetch-logos.sh : le client npm est introuvable (apt install npm)." >&2; exit 1; }
mapfile -t slugs < <(grep -oE 'makeBrand\("[a-z0-9]+", "[^"]+", true' "$root/src/model/BrandCatalog.cpp" \
                     | sed -E 's/^makeBrand\("([a-z0-9]+)".*/\1/')
[ ${#slugs[@]} -gt 0 ] || { echo "fetch-logos.sh : aucune marque à logo dans le catalogue." >&2; exit 1; }

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
(cd "$tmp" && timeout 180 npm pack --silent "simple-icons@$version" >/dev/null)
tar -xzf "$tmp/simple-icons-$version.tgz" -C "$tmp" package/package.json package/LICENSE.md 'package/icons/*.svg' \
    --wildcards
grep -q "\"version\": \"$version\"" "$tmp/package/package.json"

mkdir -p "$tmp/new/icons"
missing=()
for slug in "${slugs[@]}"; do
  if [ -f "$tmp/package/icons/$slug.svg" ]; then
    cp "$tmp/package/icons/$slug.svg" "$tmp/new/icons/"
  else
    missing+=("$slug")
  fi
done
cp "$tmp/package/LICENSE.md" "$tmp/new/LICENSE.md"
echo "$version" >"$tmp/new/VERSION"
rm -rf "$dest/icons"
mv "$tmp/new/icons" "$dest/icons"
mv "$tmp/new/LICENSE.md" "$tmp/new/VERSION" "$dest/"
echo "Logos des marques : Simple Icons $version, ${#slugs[@]} marques dans $dest"
[ ${#missing[@]} -eq 0 ] || echo "Sans logo dans cette version (monogramme) : ${missing[*]}"
