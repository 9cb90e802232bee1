#!/usr/bin/env bash
# Starts the desktop app under Xvfb and saves PNGs of the start window, light
# and dark, with and without recent projects, the main window, the
# preferences window's pages and the update dialog into <build>/screenshots/.
# Needs xvfb-run and xwininfo (scripts/install-deps.sh installs them) and the
# built moxal, moxal-pack, moxal-screen-grab and the probes in tests/ui.
set -euo pipefail

build_dir="$(cd "${1:-build}" && pwd)"
root="$(cd "$(dirname "$0")/.." && pwd)"
bin="$build_dir/bin"
out="$build_dir/screenshots"
for tool in moxal moxal-pack moxal-screen-grab; do
    [ -x "$bin/$tool" ] || { echo "missing $bin/$tool (build it first)" >&2; exit 1; }
done
mkdir -p "$out"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# A project folder copied from the bundled example with another name and
# engine, packed as "<file>.moxalproj".
make_package() {  # file name engine
    local src="$work/src/$1"
    mkdir -p "$src"
    cp -r "$root/examples/moxal-demo/input" "$root/examples/moxal-demo/manifest.json" "$src/"
    python3 - "$src/project.json" "$2" "$3" <<'PY'
import json, sys
json.dump({"name": sys.argv[2], "inputPath": "input", "outputPath": "output",
           "generatorType": sys.argv[3]}, open(sys.argv[1], "w"), indent=2)
PY
    "$bin/moxal-pack" "$src" "$work/projects/$1.moxalproj"
}

mkdir -p "$work/projects"
"$bin/moxal-pack" "$root/examples/moxal-demo" "$work/projects/moxal-demo.moxalproj"
make_package northlight-journal "Northlight Journal" jekyll
make_package studio-portfolio "Studio Portfolio with a Rather Long Project Name" eleventy
make_package docs-site "Docs Site" astro
make_package shop-front "Shop Front" wordpress

# Writes $1/.moxal/prefs.json with the theme mode and, when asked, the list.
write_prefs() {  # home theme with_recent
    mkdir -p "$1/.moxal"
    python3 - "$1/.moxal/prefs.json" "$2" "$3" "$work/projects" <<'PY'
import json, sys
path, theme, with_recent, projects = sys.argv[1:5]
names = ["moxal-demo", "northlight-journal", "studio-portfolio", "docs-site", "shop-front"]
recent = []
if with_recent == "yes":
    recent = [{"path": f"{projects}/{n}.moxalproj", "name": f"{n}.moxalproj",
               "last_opened": ""} for n in names]
    recent.append({"path": f"{projects}/archived-site.moxalproj",
                   "name": "archived-site.moxalproj", "last_opened": "2025-11-03T09:41:00"})
with open(path, "w") as f:
    json.dump({"theme_mode": theme, "recent_projects": recent}, f, indent=2)
PY
}

shoot() {  # output-name theme with_recent
    local home="$work/home-$1"
    write_prefs "$home" "$2" "$3"
    HOME="$home" xvfb-run -a -s "-screen 0 1280x800x24 -noreset" bash -c '
        "$0/moxal" & app=$!
        for _ in $(seq 100); do
            id=$(xwininfo -name Moxal 2>/dev/null | awk "/Window id:/ {print \$4}")
            [ -n "$id" ] && xwininfo -id "$id" | grep -q IsViewable && break
            sleep 0.05
        done
        sleep 1
        "$0/moxal-screen-grab" "$id" "$1"
        kill $app' "$bin" "$out/$1.png"
    echo "wrote $out/$1.png"
}

shoot start-light-recent light yes
shoot start-dark-recent dark yes
shoot start-light-empty light no
shoot start-dark-empty dark no

# The main window on the example project, a landing page selected so that the
# editor and the inspector are filled.
probe="$bin/moxal-main-window-probe"
[ -x "$probe" ] || { echo "missing $probe (build it first)" >&2; exit 1; }
shoot_main() {  # output-name theme
    local home="$work/home-$1"
    write_prefs "$home" "$2" no
    HOME="$home" xvfb-run -a -s "-screen 0 1280x800x24" \
        "$probe" shot "$work/projects/moxal-demo.moxalproj" launch.html "$out/$1.png"
    echo "wrote $out/$1.png"
}

shoot_main main-light light
shoot_main main-dark dark

# The main window's states: a project whose template folder is missing and a
# file shown read-only because it is not UTF-8.
states="$work/states"
mkdir -p "$states"
state_project() {  # folder-name generator input-path
    local dir="$states/$1.moxalproj"
    cp -r "$root/examples/moxal-demo" "$dir"
    rm -rf "$dir/output"
    python3 - "$dir/project.json" "$2" "$3" <<'PY'
import json, sys
record = json.load(open(sys.argv[1]))
record["generatorType"] = sys.argv[2]
record["inputPath"] = sys.argv[3]
json.dump(record, open(sys.argv[1], "w"), indent=2)
PY
}
state_project missing hugo /nonexistent/moxal-template
state_project readonly hugo input
printf '<p>caf\xe9 cr\xe8me</p>\n' > "$states/readonly.moxalproj/input/legacy-latin1.html"
shoot_state() {  # output-name theme state project
    local home="$work/home-$1"
    write_prefs "$home" "$2" no
    HOME="$home" MOXAL_PROBE_PAGE=legacy-latin1.html xvfb-run -a -s "-screen 0 1280x800x24" \
        "$probe" state "$3" "$states/$4.moxalproj" "$out/$1.png"
    echo "wrote $out/$1.png"
}
shoot_state state-empty-light light empty missing
shoot_state state-empty-dark dark empty missing
shoot_state state-readonly-light light readonly readonly

# The preferences window's three pages (its style is light in both
# appearances) and the update dialog, ordinary and required.
for tool in moxal-preferences-probe moxal-update-dialog-probe; do
    [ -x "$bin/$tool" ] || { echo "missing $bin/$tool (build it first)" >&2; exit 1; }
done
shoot_probe() {  # output-name theme probe first-argument [more arguments...]
    local name="$1" theme="$2" probe="$3" first="$4"
    shift 4
    local home="$work/home-$name"
    write_prefs "$home" "$theme" no
    HOME="$home" xvfb-run -a -s "-screen 0 1280x800x24" \
        "$bin/$probe" "$first" "$out/$name.png" "$@"
    echo "wrote $out/$name.png"
}

for page in theme general help; do
    shoot_probe "prefs-$page-light" light moxal-preferences-probe "$page"
done
shoot_probe prefs-theme-dark dark moxal-preferences-probe theme
shoot_probe prefs-theme-dark-popup dark moxal-preferences-probe theme popup
shoot_probe update-available-light light moxal-update-dialog-probe available
shoot_probe update-required-light light moxal-update-dialog-probe required
shoot_probe update-available-dark dark moxal-update-dialog-probe available
