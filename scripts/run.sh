#!/usr/bin/env bash
# Installs what is needed, builds and starts Ombrevalte. Arguments go to the application.
# The application never starts a scan by itself.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh"
exec "${OMBREVALTE_BUILD_DIR:-$root/build}/src/app/ombrevalte" "$@"
