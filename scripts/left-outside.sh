#!/usr/bin/env bash
# Lists, sorted, what could be left by the tests outside the build: the user's entries in /tmp, the
# sockets in /tmp/.X11-unix that no X server answers on any more, and what is in HOME (three levels
# deep, the sources and the build left out). scripts/test.sh compares the listing before and after CTest.
# A machine where no X server ever ran has no /tmp/.X11-unix; an entry that goes while it is read is
# left out, not an error.
#   left-outside.sh <source dir> <build dir>
set -euo pipefail
root=$1
build=$2
stale_x_sockets() {
  [ -d /tmp/.X11-unix ] || return 0
  { find /tmp/.X11-unix -mindepth 1 -maxdepth 1 -type s -user "$(id -u)" 2>/dev/null || true; } | /usr/bin/python3 -c '
import socket, sys
for path in sys.stdin.read().splitlines():
    probe = socket.socket(socket.AF_UNIX)
    probe.settimeout(2)
    try:
        probe.connect(path)
    except ConnectionRefusedError:
        print(path)
    except OSError:
        pass
    finally:
        probe.close()'
}
{
  # /tmp/.X11-unix is the system's folder for X sockets, which the first X server makes where the system
  # did not: it stays, and its sockets are listed one by one below.
  find /tmp -mindepth 1 -maxdepth 1 -user "$(id -u)" ! -path /tmp/.X11-unix 2>/dev/null || true
  stale_x_sockets
  find "$HOME" -mindepth 1 -maxdepth 3 \( -path "$root" -o -path "$build" \) -prune -o -print 2>/dev/null || true
} | LC_ALL=C sort
