#!/usr/bin/env bash
# Builds the libFuzzer targets of tests/fuzz with clang into build-fuzz/ and
# runs each for FUZZ_SECONDS (default 30) from seed corpora gathered from the
# tests and the example project. Findings are written to build-fuzz/findings/;
# keep each as a regression case (tests/fuzz/regressions/<target>/, which also
# seeds the next runs) once it is fixed.
#   scripts/fuzz.sh [TARGET...]       default: every target
# Environment: FUZZ_SECONDS, FUZZ_JOBS (parallel fuzzing processes per
# target, default 1), BUILD_DIR (default build-fuzz).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build-fuzz}
seconds=${FUZZ_SECONDS:-30}
jobs=${FUZZ_JOBS:-1}
all=(html_round_trip_fuzz css_url_rewrite_fuzz package_reader_fuzz project_loader_fuzz conversion_fuzz)
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=("${all[@]}")

if ! command -v clang++ >/dev/null; then
    echo "fuzz: clang++ is needed (Debian: clang-14 libclang-rt-14-dev)" >&2
    exit 1
fi
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ "${launcher[@]}" \
    -DMOXAL_FUZZ=ON -DMOXAL_BUILD_DESKTOP=OFF -DMOXAL_BUILD_TESTS=OFF -DMOXAL_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j "${JOBS:-2}" --target "${targets[@]}"

seeds="$build/seeds"
rm -rf "$seeds"
mkdir -p "$seeds"
python3 - "$root" "$seeds" <<'PY'
import glob, io, os, re, struct, sys, zipfile, zlib
root, seeds = sys.argv[1], sys.argv[2]
def put(target, name, data):
    os.makedirs(f"{seeds}/{target}", exist_ok=True)
    with open(f"{seeds}/{target}/{name}", "wb") as f:
        f.write(data if isinstance(data, bytes) else data.encode())
pages = sorted(glob.glob(f"{root}/examples/**/*.html", recursive=True)
               + glob.glob(f"{root}/tests/core/html/data/pages/*.html"))
# Document tree: every input of the data files, and whole pages.
n = 0
for dat in sorted(glob.glob(f"{root}/tests/core/html/data/*.dat")):
    for m in re.finditer(r"#input\n(.*?)\n#output", open(dat, encoding="utf-8").read(), re.S):
        put("html_round_trip_fuzz", f"case{n}", m.group(1)); n += 1
for i, p in enumerate(pages):
    data = open(p, "rb").read()
    put("html_round_trip_fuzz", f"page{i}", data)
    put("conversion_fuzz", f"page{i}", bytes([i % 7]) + data)
# Stylesheets.
for i, p in enumerate(sorted(glob.glob(f"{root}/examples/**/*.css", recursive=True)
                             + glob.glob(f"{root}/tests/golden/**/*.css", recursive=True))[:40]):
    put("css_url_rewrite_fuzz", f"css{i}", open(p, "rb").read())
put("css_url_rewrite_fuzz", "import", '@import url("a.css")); @import \'b.css\' screen; a{b:url( c.png )}')
# Project and manifest files, joined by a NUL.
projects = sorted(glob.glob(f"{root}/examples/**/project.json", recursive=True))
manifests = sorted(glob.glob(f"{root}/examples/**/manifest*.json", recursive=True))
for i, m in enumerate(manifests):
    put("project_loader_fuzz", f"m{i}", open(projects[0], "rb").read() + b"\0" + open(m, "rb").read())
# Packages: the example project as a package, and as a bare archive.
buf = io.BytesIO()
with zipfile.ZipFile(buf, "w", zipfile.ZIP_DEFLATED) as z:
    demo = f"{root}/examples/moxal-demo"
    for p in sorted(glob.glob(f"{demo}/**/*", recursive=True)):
        if os.path.isfile(p) and os.path.getsize(p) < 20000:
            z.write(p, os.path.relpath(p, demo))
archive = buf.getvalue()
payload = bytes(b ^ 0xA7 for b in zlib.compress(archive, 9))
put("package_reader_fuzz", "demo.moxalproj", b"MOXALPROJ" + bytes([1, 1]) + struct.pack("<Q", len(payload)) + payload)
put("package_reader_fuzz", "demo.zip", b"Z" + archive)
PY

mkdir -p "$build/findings"
status=0
for t in "${targets[@]}"; do
    corpus="$build/corpus/$t"
    mkdir -p "$corpus"
    dirs=("$corpus" "$seeds/$t")
    [ -d "$root/tests/fuzz/regressions/$t" ] && dirs+=("$root/tests/fuzz/regressions/$t")
    echo "== $t: ${seconds}s"
    parallel=()
    [ "$jobs" -gt 1 ] && parallel=(-jobs="$jobs" -workers="$jobs")
    if ! "$build/bin/$t" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=4096 \
            "${parallel[@]}" -print_final_stats=1 \
            -artifact_prefix="$build/findings/$t-" "${dirs[@]}" 2>"$build/$t.log"; then
        echo "   finding: see $build/$t.log and $build/findings/" >&2
        status=1
    fi
    grep -E "stat::number_of_executed_units|Done [0-9]+ runs" "$build/$t.log" | tail -2 | sed 's/^/   /'
done
exit $status
