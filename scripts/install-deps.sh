#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, plus any package
# named as an argument (e.g. clang-tidy for `make tidy`). Idempotent: packages
# already present are skipped, so a second run makes no apt-get call at all.
set -euo pipefail

packages=(
    build-essential cmake pkg-config python3
    libpcre2-dev nlohmann-json3-dev libzip-dev zlib1g-dev libutf8proc-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    qt6-base-dev qt6-svg-dev libgl-dev
    ca-certificates  # the update checker verifies the feed's HTTPS certificate
    xvfb xauth x11-utils fonts-dejavu-core
    clang-format
    clang-14 libclang-rt-14-dev  # the sanitizer build of `make test` (clang's ASan/UBSan runtimes)
    python3-bs4
    "$@"
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done

if [ ${#missing[@]} -eq 0 ]; then
    exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
    SUDO="sudo"
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get -o DPkg::Lock::Timeout=600 update -q
$SUDO apt-get -o DPkg::Lock::Timeout=600 install -y -q --no-install-recommends "${missing[@]}"
