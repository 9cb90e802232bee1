#!/usr/bin/env bash
# Starts the desktop app (`make run`). Whenever the bundled example has no
# package yet, it is packed into ~/Moxal Examples/moxal-demo.moxalproj and put
# first on the recent-project list, so that the start window offers it.
# Without the desktop app built, shows the command-line tool's help instead.
set -euo pipefail
build_dir="${1:-build}"
root="$(cd "$(dirname "$0")/.." && pwd)"
app="$build_dir/bin/moxal"
pack="$build_dir/bin/moxal-pack"

if [ ! -x "$app" ]; then
    exec "$build_dir/bin/moxal-cli" --help
fi

example="$root/examples/moxal-demo"
# Beside the user's own files, where the Open dialog (which starts in the
# home folder and hides dot folders) shows it.
package="$HOME/Moxal Examples/moxal-demo.moxalproj"
if [ -d "$example" ] && [ -x "$pack" ] && [ ! -e "$package" ]; then
    staging="$(mktemp -d)"
    # Themes converted from the example land in its output folder; the
    # package starts without them.
    cp -r "$example" "$staging/moxal-demo"
    rm -rf "$staging/moxal-demo/output"
    mkdir -p "$staging/moxal-demo/output"
    mkdir -p "$(dirname "$package")"
    "$pack" "$staging/moxal-demo" "$package"
    rm -rf "$staging"
    python3 - "$HOME/.moxal/prefs.json" "$package" <<'PY'
import datetime, json, os, sys
prefs_path, package = sys.argv[1], sys.argv[2]
prefs = {}
if os.path.exists(prefs_path):
    try:
        with open(prefs_path, encoding="utf-8") as f:
            prefs = json.load(f)
    except (OSError, ValueError):
        sys.exit(0)  # a file the app cannot read either: leave it alone
    if not isinstance(prefs, dict):
        sys.exit(0)
recent = prefs.get("recent_projects") or []
recent = [e for e in recent if not (isinstance(e, dict) and e.get("path") == package)
          and e != package]
now = datetime.datetime.now().replace(microsecond=0).isoformat()
recent.insert(0, {"path": package, "name": os.path.basename(package), "last_opened": now})
prefs["recent_projects"] = recent[:8]
os.makedirs(os.path.dirname(prefs_path), exist_ok=True)
with open(prefs_path, "w", encoding="ascii") as f:
    f.write(json.dumps(prefs, indent=2, ensure_ascii=True))
PY
    echo "Example project ready: $package"
fi

exec "$app"
