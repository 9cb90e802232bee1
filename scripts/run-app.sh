#!/usr/bin/env bash
# Starts the desktop app when it is built; until then shows the command-line help.
set -euo pipefail
build_dir="${1:-build}"
if [ -x "$build_dir/bin/moxal" ]; then
    exec "$build_dir/bin/moxal"
fi
exec "$build_dir/bin/moxal-cli" --help
