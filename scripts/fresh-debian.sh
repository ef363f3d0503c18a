#!/usr/bin/env bash
# A newcomer's first start on a fresh minimal Debian 12: makes the system with debootstrap in a folder
# (kept for later runs), copies the committed sources into it, then, inside it, runs
# `bash scripts/run.sh --demo --no-update-check` on a virtual screen (Xvfb) and waits for the window.
# Prints how many packages run.sh installed, their download size, whether npm came with them, and
# the time from the start of run.sh to the window. Needs root and Debian's mirror; CI does not run it.
# Nothing scans: the demonstration shows made-up devices and the update check is off.
#   fresh-debian.sh <folder> [mirror]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
target=${1:?"Utilisation : fresh-debian.sh <dossier> [miroir]"}
mirror=${2:-http://deb.debian.org/debian}
[ "$(id -u)" -eq 0 ] || { echo "fresh-debian.sh : à lancer en root (debootstrap, chroot)." >&2; exit 1; }
command -v debootstrap >/dev/null || apt-get install -y --no-install-recommends debootstrap
if [ ! -x "$target/usr/bin/apt-get" ]; then
  debootstrap --variant=minbase bookworm "$target" "$mirror"
fi

mounted=()
# Every process this script started inside the system (the program, Xvfb): those whose root is it.
inside_pids() {
  local real proc
  real=$(readlink -f "$target")
  for proc in /proc/[0-9]*; do
    [ "$(readlink "$proc/root" 2>/dev/null)" = "$real" ] && echo "${proc#/proc/}"
  done
}
cleanup() {
  local pids
  pids=$(inside_pids || true)
  [ -n "$pids" ] && kill $pids 2>/dev/null || true
  for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do umount -l "${mounted[i]}" || true; done
}
trap cleanup EXIT
for fs in proc sys dev dev/pts; do
  mountpoint -q "$target/$fs" || { mount --bind "/$fs" "$target/$fs"; mounted+=("$target/$fs"); }
done
cp /etc/resolv.conf "$target/etc/resolv.conf"

# The sources as committed, in a new user's home; a fresh copy each run, no build from before.
src=/home/newcomer/ombrevalte
chroot "$target" id newcomer >/dev/null 2>&1 || chroot "$target" useradd -m -s /bin/bash newcomer
rm -rf "$target$src"
mkdir -p "$target$src"
git -C "$root" archive HEAD | tar -x -C "$target$src"

# The virtual screen and the tool that finds the window, installed first so they are not counted.
chroot "$target" env DEBIAN_FRONTEND=noninteractive apt-get update -qq
chroot "$target" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends xvfb xdotool >/dev/null
chroot "$target" dpkg-query -W -f '${Package}\n' | sort >"$target/tmp/before.txt"
chroot "$target" sh -c 'Xvfb :77 -screen 0 1600x1000x24 -nolisten tcp >/dev/null 2>&1 &'

start=$(date +%s)
chroot "$target" env -i HOME=/root PATH=/usr/sbin:/usr/bin:/sbin:/bin DISPLAY=:77 LANG=C.UTF-8 \
  OMBREVALTE_JOBS="${OMBREVALTE_JOBS:-}" bash -c "cd $src && exec bash scripts/run.sh --demo --no-update-check" \
  >"$target/tmp/run.log" 2>&1 &
app_pid=$!
until chroot "$target" env DISPLAY=:77 xdotool search --onlyvisible --name '^Ombrevalte$' >/dev/null 2>&1; do
  if ! kill -0 "$app_pid" 2>/dev/null; then
    echo "run.sh s'est arrêté avant la fenêtre :"; tail -30 "$target/tmp/run.log"; exit 1
  fi
  sleep 2
done
seconds=$(( $(date +%s) - start ))
chroot "$target" dpkg-query -W -f '${Package}\n' | sort >"$target/tmp/after.txt"
installed=$(comm -13 "$target/tmp/before.txt" "$target/tmp/after.txt" | wc -l)
download=$(grep -oE 'Need to get [0-9.,]+ [kMG]?B' "$target/tmp/run.log" | head -1 || true)
npm=$(chroot "$target" dpkg-query -W -f '${db:Status-Status}' npm 2>/dev/null || echo "absent")
echo "Paquets installés par run.sh : $installed (${download:-téléchargement inconnu})"
echo "npm : ${npm:-absent}"
echo "Fenêtre après $seconds s"
[ "$npm" != "installed" ]
