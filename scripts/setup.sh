#!/usr/bin/env bash
# Installs the Debian packages that are missing.
#   setup.sh run     what building and running need (scripts/packages-run.txt)
#   setup.sh tests   that and what the tests need (scripts/packages-tests.txt)
# Quiet and quick when everything is present. As root it installs directly; as another user it asks
# sudo only when a package is missing, and says which. apt's own progress shows while it works.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
what=${1:-tests}
lists=("$here/packages-run.txt")
case $what in
  run) ;;
  tests) lists+=("$here/packages-tests.txt") ;;
  *) echo "Utilisation : setup.sh run|tests" >&2; exit 2 ;;
esac
mapfile -t wanted < <(cat "${lists[@]}" | grep -v -E '^\s*(#|$)')

missing=()
for pkg in "${wanted[@]}"; do
  status=$(dpkg-query -W -f='${db:Status-Status}' "$pkg" 2>/dev/null || true)
  [ "$status" = "installed" ] || missing+=("$pkg")
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Paquets Debian à installer (${#missing[@]}) : ${missing[*]}"
  as_root=()
  if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null 2>&1; then
      echo "sudo est introuvable : installez ces paquets en root (apt-get install ${missing[*]}), puis relancez." >&2
      exit 1
    fi
    echo "sudo demande votre mot de passe pour les installer."
    as_root=(sudo)
  fi
  # In a terminal apt draws its progress bar; elsewhere (CI, a log) it writes one line per step.
  progress=()
  [ -t 1 ] && progress=(-o Dpkg::Progress-Fancy=1)
  echo "Mise à jour de la liste des paquets…"
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update
  echo "Installation des paquets…"
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
    apt-get install -y --no-install-recommends "${progress[@]}" "${missing[@]}"
  echo "Paquets installés."
fi
