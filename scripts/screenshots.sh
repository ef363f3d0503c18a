#!/usr/bin/env bash
# Writes the screenshots that the AppStream metadata shows (data/ombrevalte.metainfo.xml.in) into
# build/captures/ (or the folder given), from the demonstration, offscreen and without any network
# traffic. The publisher puts them under <software page>ombrevalte/captures/.
#   screenshots.sh [folder] [program]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$root/build/captures}
app=${2:-$root/build/src/app/ombrevalte}
mkdir -p "$out"
shoot() {
  local name=$1; shift
  QT_QPA_PLATFORM=offscreen "$app" --no-update-check "$@" --snapshot "$out/$name" --snapshot-delay 2
}
shoot tableau-de-bord.png --demo --appearance light
shoot appareil.png --demo --appearance light --select 192.168.1.24
shoot tableau-de-bord-sombre.png --demo --appearance dark
shoot aide.png --appearance light --show help --snapshot-window help
