#!/usr/bin/env bash
# Installs the real site engines that the end-to-end tests build generated
# themes with. Usage: install-engines.sh [ENGINE...]; without arguments every
# engine known here is installed. Idempotent: an engine that is already present
# in a recent enough version is left alone and no package index is fetched.
#
# Newer engines than the system's release carries come from Debian's unstable
# suite, fetched through a private apt configuration that points at the same
# package source the system already uses; the system's own sources and lists
# stay untouched.
set -euo pipefail

KNOWN_ENGINES=(hugo jekyll eleventy pelican wordpress astro publii)

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
    SUDO="sudo"
fi

log() { echo "install-engines: $*"; }
die() { echo "install-engines: $*" >&2; exit 1; }

# True when version $1 is at least $2 (dotted numbers).
version_at_least() {
    [ "$(printf '%s\n%s\n' "$2" "$1" | sort -V | head -n 1)" = "$2" ]
}

# The package source URI of the system's main Debian suite, read from its
# deb822 sources file (the first stanza that is not a security suite).
debian_source_uri() {
    local file=/etc/apt/sources.list.d/debian.sources
    [ -r "$file" ] || die "cannot read $file"
    awk '
        function flush() {
            if (uri != "" && suites != "" && suites !~ /-security/ && found == "") found = uri
            uri = ""; suites = ""
        }
        /^[[:space:]]*$/ { flush(); next }
        /^URIs:/ { uri = $2 }
        /^Suites:/ { suites = $0 }
        END { flush(); if (found != "") print found }
    ' "$file"
}

SID_DIR=""
# Sets up (once per run) a private apt configuration for the unstable suite.
sid_setup() {
    [ -n "$SID_DIR" ] && return 0
    local uri
    uri="$(debian_source_uri)"
    [ -n "$uri" ] || die "no Debian package source found in /etc/apt/sources.list.d/debian.sources"
    SID_DIR="$(mktemp -d /tmp/moxal-engines.XXXXXX)"
    trap 'rm -rf "$SID_DIR"' EXIT
    mkdir -p "$SID_DIR/lists/partial" "$SID_DIR/cache/archives/partial" "$SID_DIR/debs"
    echo "deb [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $uri sid main" \
        >"$SID_DIR/sources.list"
    log "fetching the unstable package index from $uri"
    sid_apt update -q >/dev/null
}

sid_apt() {
    apt-get -o Dir::Etc::SourceList="$SID_DIR/sources.list" \
        -o Dir::Etc::SourceParts=/dev/null \
        -o Dir::State::Lists="$SID_DIR/lists" \
        -o Dir::Cache="$SID_DIR/cache" \
        -o APT::Sandbox::User=root "$@"
}

# Downloads the named packages from unstable and installs them with their
# dependencies from the system's own suites.
sid_install() {
    sid_setup
    # A folder of its own per call: the shared debs/ folder also holds packages
    # that are only unpacked (pelican), which apt must not be asked to install.
    local dir
    dir="$(mktemp -d "$SID_DIR/install.XXXXXX")"
    (cd "$dir" && sid_apt download "$@")
    export DEBIAN_FRONTEND=noninteractive
    local debs=("$dir"/*.deb)
    $SUDO apt-get -o DPkg::Lock::Timeout=600 install -y -q --no-install-recommends \
        "${debs[@]}" || {
        # The system's package index may be stale: refresh it once and retry.
        $SUDO apt-get -o DPkg::Lock::Timeout=600 update -q
        $SUDO apt-get -o DPkg::Lock::Timeout=600 install -y -q --no-install-recommends \
            "${debs[@]}"
    }
}

# --- Hugo ------------------------------------------------------------------
HUGO_MIN=0.146.0

hugo_version() {
    command -v hugo >/dev/null 2>&1 || return 0
    hugo version 2>/dev/null | sed -n 's/^hugo v\([0-9][0-9.]*\).*/\1/p' | head -n 1
}

install_hugo() {
    local have
    have="$(hugo_version)"
    if [ -n "$have" ] && version_at_least "$have" "$HUGO_MIN"; then
        log "hugo $have is present"
        return 0
    fi
    log "installing hugo >= $HUGO_MIN (found: ${have:-none})"
    sid_install hugo
    have="$(hugo_version)"
    if [ -z "$have" ] || ! version_at_least "$have" "$HUGO_MIN"; then
        die "hugo ${have:-is missing} after installing; need >= $HUGO_MIN"
    fi
    log "hugo $have installed"
    hugo version
}

# --- Jekyll ----------------------------------------------------------------
# Debian unstable's jekyll runs on the system's own Ruby; it only needs the
# base64 gem (no longer bundled with newer Ruby) from unstable as well.
JEKYLL_MIN=4.4.1

jekyll_version() {
    command -v jekyll >/dev/null 2>&1 || return 0
    jekyll --version 2>/dev/null | sed -n 's/^jekyll \([0-9][0-9.]*\).*/\1/p' | head -n 1
}

# jekyll-paginate, the pagination plugin that GitHub Pages carries, pages the
# paginated post lists of the generated themes; the system's own suite has it.
install_jekyll_paginate() {
    if dpkg -s ruby-jekyll-paginate >/dev/null 2>&1; then
        return 0
    fi
    log "installing jekyll-paginate"
    export DEBIAN_FRONTEND=noninteractive
    $SUDO apt-get -o DPkg::Lock::Timeout=600 install -y -q --no-install-recommends \
        ruby-jekyll-paginate || {
        $SUDO apt-get -o DPkg::Lock::Timeout=600 update -q
        $SUDO apt-get -o DPkg::Lock::Timeout=600 install -y -q --no-install-recommends \
            ruby-jekyll-paginate
    }
}

install_jekyll() {
    local have
    have="$(jekyll_version)"
    if [ -n "$have" ] && version_at_least "$have" "$JEKYLL_MIN"; then
        log "jekyll $have is present"
        install_jekyll_paginate
        return 0
    fi
    log "installing jekyll >= $JEKYLL_MIN (found: ${have:-none})"
    sid_install jekyll ruby-base64
    have="$(jekyll_version)"
    if [ -z "$have" ] || ! version_at_least "$have" "$JEKYLL_MIN"; then
        die "jekyll ${have:-is missing} after installing; need >= $JEKYLL_MIN"
    fi
    log "jekyll $have installed"
    install_jekyll_paginate
}

# --- Eleventy --------------------------------------------------------------
# Installed from the npm registry into its own prefix, with a command on PATH.
ELEVENTY_MIN=3.1.2
ELEVENTY_PREFIX=/opt/moxal-engines/eleventy

eleventy_version() {
    command -v eleventy >/dev/null 2>&1 || return 0
    eleventy --version 2>/dev/null | sed -n 's/^\([0-9][0-9.]*\).*/\1/p' | head -n 1
}

install_eleventy() {
    local have
    have="$(eleventy_version)"
    if [ -n "$have" ] && version_at_least "$have" "$ELEVENTY_MIN"; then
        log "eleventy $have is present"
        return 0
    fi
    command -v npm >/dev/null 2>&1 || die "npm is needed to install eleventy"
    log "installing eleventy >= $ELEVENTY_MIN (found: ${have:-none})"
    $SUDO mkdir -p "$ELEVENTY_PREFIX"
    $SUDO npm install --prefix "$ELEVENTY_PREFIX" --no-audit --no-fund --loglevel=error \
        "@11ty/eleventy@~3.1.2"
    $SUDO ln -sf "$ELEVENTY_PREFIX/node_modules/.bin/eleventy" /usr/local/bin/eleventy
    have="$(eleventy_version)"
    if [ -z "$have" ] || ! version_at_least "$have" "$ELEVENTY_MIN"; then
        die "eleventy ${have:-is missing} after installing; need >= $ELEVENTY_MIN"
    fi
    log "eleventy $have installed"
}

# --- Pelican ---------------------------------------------------------------
# Unstable's pelican package wants python3-watchfiles, which does not install
# on this release and which Pelican only uses for auto-reload. The package is
# unpacked into its own prefix beside a stand-in watchfiles module; its other
# dependencies come from the system's suites, and a launcher on PATH runs it
# with the system's Python (a pyenv python3 would not see Debian's modules).
PELICAN_MIN=4.11
PELICAN_PREFIX=/opt/moxal-engines/pelican

pelican_version() {
    command -v pelican >/dev/null 2>&1 || return 0
    pelican --version 2>/dev/null | sed -n 's/^\([0-9][0-9.]*\).*/\1/p' | head -n 1
}

# The system packages that a .deb depends on, without python3-watchfiles and
# the interpreter itself; alternatives and version bounds are dropped.
pelican_system_deps() {
    dpkg-deb -f "$1" Depends | tr ',' '\n' | sed 's/[|(].*//; s/^ *//; s/ *$//' |
        grep -v -x -e '' -e 'python3' -e 'python3:any' -e 'python3-watchfiles' || true
}

pelican_write_support() {
    local prefix="$1"
    $SUDO mkdir -p "$prefix/shim"
    $SUDO tee "$prefix/shim/watchfiles.py" >/dev/null <<'PY'
"""Stand-in for watchfiles: Pelican imports it only for auto-reload."""
import enum


class Change(enum.IntEnum):
    added = 1
    modified = 2
    deleted = 3


class DefaultFilter:
    def __init__(self, *args, **kwargs):
        pass

    def __call__(self, change, path):
        return True


def watch(*args, **kwargs):
    raise RuntimeError("auto-reload is not available in this Pelican install")
PY
    $SUDO tee /usr/local/bin/pelican >/dev/null <<SH
#!/bin/sh
# Runs the Pelican unpacked under $prefix with the system's Python.
PYTHONPATH="$prefix/root/usr/lib/python3/dist-packages:$prefix/shim\${PYTHONPATH:+:\$PYTHONPATH}" \\
    exec /usr/bin/python3 -m pelican "\$@"
SH
    $SUDO chmod 755 /usr/local/bin/pelican
}

install_pelican() {
    local have deb
    have="$(pelican_version)"
    if [ -n "$have" ] && version_at_least "$have" "$PELICAN_MIN"; then
        log "pelican $have is present"
        return 0
    fi
    log "installing pelican >= $PELICAN_MIN (found: ${have:-none})"
    sid_setup
    (cd "$SID_DIR/debs" && sid_apt download pelican)
    deb="$(ls "$SID_DIR"/debs/pelican_*.deb | head -n 1)"
    local deps
    mapfile -t deps < <(pelican_system_deps "$deb")
    export DEBIAN_FRONTEND=noninteractive
    $SUDO apt-get -o DPkg::Lock::Timeout=600 install -y -q --no-install-recommends \
        "${deps[@]}" || {
        $SUDO apt-get -o DPkg::Lock::Timeout=600 update -q
        $SUDO apt-get -o DPkg::Lock::Timeout=600 install -y -q --no-install-recommends \
            "${deps[@]}"
    }
    $SUDO rm -rf "$PELICAN_PREFIX"
    $SUDO mkdir -p "$PELICAN_PREFIX/root"
    $SUDO dpkg-deb -x "$deb" "$PELICAN_PREFIX/root"
    pelican_write_support "$PELICAN_PREFIX"
    have="$(pelican_version)"
    if [ -z "$have" ] || ! version_at_least "$have" "$PELICAN_MIN"; then
        die "pelican ${have:-is missing} after installing; need >= $PELICAN_MIN"
    fi
    log "pelican $have installed"
}

# --- WordPress ---------------------------------------------------------------
# Unstable's wordpress package wants a web server and Debian's per-host config
# files, so it is unpacked into its own prefix instead of installed: its
# relative links to shared libraries are re-pointed at /usr/share, where the
# library packages put them. It runs on the system's PHP command line, with a
# private MariaDB server (server and client cores only: no system service is
# installed or started) that each test starts for itself.
WORDPRESS_MIN=6.9
WORDPRESS_PREFIX=/opt/moxal-engines/wordpress
WORDPRESS_SYSTEM_PACKAGES=(php-cli php-mysql php-xml php-mbstring php-gd php-curl php-zip
    mariadb-server-core mariadb-client-core ca-certificates curl)

wordpress_version() {
    local file="$WORDPRESS_PREFIX/wordpress/wp-includes/version.php"
    [ -r "$file" ] || return 0
    sed -n "s/^\$wp_version = '\([0-9][0-9.]*\)'.*/\1/p" "$file" | head -n 1
}

wordpress_tools_present() {
    command -v php >/dev/null 2>&1 && command -v mariadbd >/dev/null 2>&1 &&
        command -v curl >/dev/null 2>&1 &&
        command -v mariadb-install-db >/dev/null 2>&1 &&
        php -r 'exit(function_exists("mysqli_connect") ? 0 : 1);' 2>/dev/null
}

# Every relative link of the unpacked tree pointed at the absolute path it had
# when installed under /usr/share/wordpress.
wordpress_repoint_links() {
    local tree="$1" link target rel abs
    while IFS= read -r -d '' link; do
        target="$(readlink "$link")"
        case "$target" in /*) continue ;; esac
        rel="${link#"$tree"/}"
        abs="$(realpath -m --no-symlinks "/usr/share/wordpress/$(dirname "$rel")/$target")"
        $SUDO ln -sfn "$abs" "$link"
    done < <(find "$tree" -type l -print0)
}

install_wordpress() {
    local have deb
    have="$(wordpress_version)"
    if [ -n "$have" ] && version_at_least "$have" "$WORDPRESS_MIN" && wordpress_tools_present &&
        [ -d /usr/share/php/libphp-phpmailer ]; then
        log "wordpress $have is present"
        return 0
    fi
    log "installing wordpress >= $WORDPRESS_MIN (found: ${have:-none}) with PHP and MariaDB"
    export DEBIAN_FRONTEND=noninteractive
    $SUDO apt-get -o DPkg::Lock::Timeout=600 install -y -q --no-install-recommends \
        "${WORDPRESS_SYSTEM_PACKAGES[@]}" || {
        $SUDO apt-get -o DPkg::Lock::Timeout=600 update -q
        $SUDO apt-get -o DPkg::Lock::Timeout=600 install -y -q --no-install-recommends \
            "${WORDPRESS_SYSTEM_PACKAGES[@]}"
    }
    # WordPress 7 needs newer mailer and media libraries than this release has.
    sid_install libphp-phpmailer php-getid3
    (cd "$SID_DIR/debs" && sid_apt download wordpress)
    deb="$(ls "$SID_DIR"/debs/wordpress_*.deb | head -n 1)"
    $SUDO rm -rf "$WORDPRESS_PREFIX"
    $SUDO mkdir -p "$WORDPRESS_PREFIX/unpacked"
    $SUDO dpkg-deb -x "$deb" "$WORDPRESS_PREFIX/unpacked"
    $SUDO mv "$WORDPRESS_PREFIX/unpacked/usr/share/wordpress" "$WORDPRESS_PREFIX/wordpress"
    $SUDO rm -rf "$WORDPRESS_PREFIX/unpacked"
    wordpress_repoint_links "$WORDPRESS_PREFIX/wordpress"
    # Debian's config reads per-host files under /etc/wordpress; each site
    # that uses this tree brings a standard wp-config.php of its own.
    $SUDO rm -f "$WORDPRESS_PREFIX/wordpress/wp-config.php" "$WORDPRESS_PREFIX/wordpress/.htaccess"
    have="$(wordpress_version)"
    if [ -z "$have" ] || ! version_at_least "$have" "$WORDPRESS_MIN" || ! wordpress_tools_present; then
        die "wordpress ${have:-is missing} after installing (or PHP/MariaDB missing); need >= $WORDPRESS_MIN"
    fi
    log "wordpress $have installed ($(php -r 'echo PHP_VERSION;'), $(mariadbd --version | head -n 1))"
}

# --- Astro -----------------------------------------------------------------
# Installed from the npm registry into its own prefix; sites built with it
# link the prefix's node_modules. The major version is pinned: Astro 6 and
# later need a newer Node than this machine's.
ASTRO_MIN=5.0.0
ASTRO_MAJOR=5
ASTRO_PREFIX=/opt/moxal-engines/astro

astro_version() {
    local cli="$ASTRO_PREFIX/node_modules/.bin/astro"
    [ -x "$cli" ] || return 0
    ASTRO_TELEMETRY_DISABLED=1 "$cli" --version 2>/dev/null |
        sed -n 's/.*v\([0-9][0-9.]*\).*/\1/p' | head -n 1
}

astro_version_fits() {
    [ -n "$1" ] && version_at_least "$1" "$ASTRO_MIN" && [ "${1%%.*}" = "$ASTRO_MAJOR" ]
}

install_astro() {
    local have
    have="$(astro_version)"
    if astro_version_fits "$have"; then
        log "astro $have is present"
        return 0
    fi
    command -v npm >/dev/null 2>&1 || die "npm is needed to install astro"
    log "installing astro $ASTRO_MAJOR.x >= $ASTRO_MIN (found: ${have:-none})"
    $SUDO mkdir -p "$ASTRO_PREFIX"
    [ -f "$ASTRO_PREFIX/package.json" ] ||
        echo '{ "name": "moxal-astro-engine", "private": true, "type": "module" }' |
        $SUDO tee "$ASTRO_PREFIX/package.json" >/dev/null
    ASTRO_TELEMETRY_DISABLED=1 $SUDO npm install --prefix "$ASTRO_PREFIX" --no-audit --no-fund \
        --loglevel=error "astro@$ASTRO_MAJOR"
    have="$(astro_version)"
    astro_version_fits "$have" ||
        die "astro ${have:-is missing} after installing; need $ASTRO_MAJOR.x >= $ASTRO_MIN"
    log "astro $have installed in $ASTRO_PREFIX"
}

# --- Publii ----------------------------------------------------------------
# Publii is a desktop application with no command-line renderer. Its themes
# are Handlebars templates, so the end-to-end check compiles and renders them
# with Handlebars 4 from the npm registry, installed into its own prefix.
PUBLII_HANDLEBARS_MAJOR=4
PUBLII_PREFIX=/opt/moxal-engines/publii

publii_handlebars_version() {
    local pkg="$PUBLII_PREFIX/node_modules/handlebars/package.json"
    [ -f "$pkg" ] || return 0
    sed -n 's/^ *"version": *"\([0-9][0-9.]*\)".*/\1/p' "$pkg" | head -n 1
}

install_publii() {
    local have
    have="$(publii_handlebars_version)"
    if [ -n "$have" ] && [ "${have%%.*}" = "$PUBLII_HANDLEBARS_MAJOR" ]; then
        log "handlebars $have (for Publii themes) is present"
        return 0
    fi
    command -v npm >/dev/null 2>&1 || die "npm is needed to install handlebars"
    log "installing handlebars $PUBLII_HANDLEBARS_MAJOR.x for Publii themes (found: ${have:-none})"
    $SUDO mkdir -p "$PUBLII_PREFIX"
    [ -f "$PUBLII_PREFIX/package.json" ] ||
        echo '{ "name": "moxal-publii-engine", "private": true }' |
        $SUDO tee "$PUBLII_PREFIX/package.json" >/dev/null
    $SUDO npm install --prefix "$PUBLII_PREFIX" --no-audit --no-fund --loglevel=error \
        "handlebars@$PUBLII_HANDLEBARS_MAJOR"
    have="$(publii_handlebars_version)"
    [ -n "$have" ] && [ "${have%%.*}" = "$PUBLII_HANDLEBARS_MAJOR" ] ||
        die "handlebars ${have:-is missing} after installing; need $PUBLII_HANDLEBARS_MAJOR.x"
    log "handlebars $have installed in $PUBLII_PREFIX"
}

# ---------------------------------------------------------------------------
main() {
    local engines=("$@")
    [ ${#engines[@]} -gt 0 ] || engines=("${KNOWN_ENGINES[@]}")
    for engine in "${engines[@]}"; do
        case " ${KNOWN_ENGINES[*]} " in
            *" $engine "*) "install_$engine" ;;
            *) die "unknown engine '$engine' (known: ${KNOWN_ENGINES[*]})" ;;
        esac
    done
}

main "$@"
