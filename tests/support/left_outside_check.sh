#!/usr/bin/env bash
# What scripts/test.sh lists as left outside the build, on a machine where no X server ever ran (no
# /tmp/.X11-unix), then with an entry in /tmp and an X socket that no server answers on: the listing
# works in the first case and names both in the second, but not the X sockets' folder itself. Runs in a
# mount namespace of its own with an empty /tmp; skipped (77) where one cannot be made. (No quote may
# appear in the script given to bash -c below.)
#   left_outside_check.sh <left-outside.sh>
set -euo pipefail
script=$1
if ! unshare -m --propagation private true 2>/dev/null; then
  echo "skipped: no mount namespace can be made here" >&2
  exit 77
fi
exec unshare -m --propagation private bash -euo pipefail -c '
script=$1
mount -t tmpfs -o mode=1777 left-outside /tmp
export TMPDIR=/tmp # the TMPDIR of the test session lies under the /tmp this mount hides
home=$(mktemp -d)
listing=$(HOME=$home "$script" /nowhere /nowhere) || { echo "FAIL the listing failed without /tmp/.X11-unix"; exit 1; }
expected=$home # the one entry of the new /tmp, HOME being empty
[ "$listing" = "$expected" ] || { echo "FAIL listed \"$listing\" in an empty /tmp"; exit 1; }
mkdir -m 1777 /tmp/.X11-unix
/usr/bin/python3 -c "import socket; s = socket.socket(socket.AF_UNIX); s.bind(\"/tmp/.X11-unix/X77\"); s.close()"
touch /tmp/left-file
listing=$(HOME=$home "$script" /nowhere /nowhere)
for entry in /tmp/left-file /tmp/.X11-unix/X77; do
  grep -qxF "$entry" <<<"$listing" || { echo "FAIL $entry is not listed: $listing"; exit 1; }
done
# The folder of the X sockets stays once an X server has made it: it is not something left.
! grep -qxF /tmp/.X11-unix <<<"$listing" || { echo "FAIL /tmp/.X11-unix itself is listed"; exit 1; }
echo "listed: $(echo $listing)"
' left-outside "$script"
