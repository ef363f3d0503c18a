#!/usr/bin/env bash
# Installs the Debian packages the project needs, then fetches the brand logos (scripts/fetch-logos.sh).
# Quiet and quick when everything is present. As root it installs directly; as another user it asks
# sudo only when a package is missing, and says which.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
mapfile -t wanted < <(grep -v -E '^\s*(#|$)' "$here/packages.txt")

# npm fetches the logos; Debian's npm only where no npm exists (another Node.js build brings its own,
# and Debian's would conflict with it), and only while the logos are still to be fetched.
if ! command -v npm >/dev/null 2>&1 && ! "$here/fetch-logos.sh" --check; then
  wanted+=(npm)
fi

missing=()
for pkg in "${wanted[@]}"; do
  status=$(dpkg-query -W -f='${db:Status-Status}' "$pkg" 2>/dev/null || true)
  [ "$status" = "installed" ] || missing+=("$pkg")
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Paquets Debian manquants : ${missing[*]}"
  as_root=()
  if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null 2>&1; then
      echo "sudo est introuvable : installez ces paquets en root (apt-get install ${missing[*]}), puis relancez." >&2
      exit 1
    fi
    echo "Installation avec sudo…"
    as_root=(sudo)
  fi
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
    apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

"$here/fetch-logos.sh" || true
