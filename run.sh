#!/usr/bin/env bash
# Installs what is missing, builds GF and starts it. Arguments go to gf (try --help).
set -euo pipefail
root=$(dirname "$0")

"$root/tools/setup.sh"
"$root/tools/build.sh" release gf >&2
exec "$root/build/gf" "$@"
