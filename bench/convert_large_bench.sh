#!/usr/bin/env bash
# Conversion of a template of large pages: 20 landing pages of about 2.4 MB
# and 280 small pages (about 50 MB in all), next to `cp -r` of the same
# template. CPU time is user + system, process start included.
#   bench/convert_large_bench.sh [BUILD_DIR]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
LARGE_PAGES="${LARGE_PAGES:-20}" LARGE_BYTES="${LARGE_BYTES:-2400000}" \
    exec "$here/convert_bench.sh" "${1:-build}" 300
