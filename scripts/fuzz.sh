#!/usr/bin/env bash
# Builds the libFuzzer targets of tests/fuzz with clang into build-fuzz/ and
# runs each for FUZZ_SECONDS (default 30) from seed corpora gathered from the
# tests and the example project. What a run learns is kept in
# build-fuzz/corpus/<target>/ and seeds the next run; findings are written to
# build-fuzz/findings/. Keep each as a regression case
# (tests/fuzz/regressions/<target>/, which also seeds the next runs and is
# replayed by the unit tests) once it is fixed.
#   scripts/fuzz.sh [TARGET...]       default: every target
# Environment:
#   FUZZ_SECONDS  time per target (default 30)
#   FUZZ_RUNS     stop a target after this many executions (0: no limit); with
#                 FUZZ_SECONDS=0 a target runs until it has done that many
#   FUZZ_JOBS     parallel fuzzing processes per target (default 1)
#   FUZZ_MAX_LEN  longest input tried (default per target, see max_len_of)
#   FUZZ_NICE     niceness of the fuzzing processes (default 0)
#   FUZZ_FLAGS    further libFuzzer flags, after the per-target ones
#   FUZZ_NO_BUILD=1  use the binaries already in BUILD_DIR
#   BUILD_DIR     default build-fuzz; JOBS: parallel compile jobs (default 2)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${BUILD_DIR:-$root/build-fuzz}")
seconds=${FUZZ_SECONDS:-30}
jobs=${FUZZ_JOBS:-1}
runs=${FUZZ_RUNS:-0}
niceness=${FUZZ_NICE:-0}
# Short inputs reach the same code many times faster: pages and stylesheets
# are fuzzed in pieces (whole pages are the seeds, cut to the limit), the
# package needs room for an archive and a conversion for a few elements.
max_len_of() {
    if [ -n "${FUZZ_MAX_LEN:-}" ]; then echo "$FUZZ_MAX_LEN"; return; fi
    case $1 in
        html_round_trip_fuzz) echo 256 ;;
        css_url_rewrite_fuzz) echo 1024 ;;
        package_reader_fuzz) echo 4096 ;;
        project_loader_fuzz) echo 2048 ;;
        conversion_fuzz) echo 1024 ;;
        *) echo 4096 ;;
    esac
}
# The whole conversion turns each input into thousands of coverage features;
# libFuzzer's entropic schedule updates a frequency for every one of them after
# every run, which took half the time of a conversion. Plain scheduling finds
# the same crashes at twice the rate.
flags_of() {
    case $1 in
        conversion_fuzz) echo -entropic=0 ;;
    esac
}
# A smaller quarantine reuses freed memory instead of touching new pages on
# every run (a finding within one run is still caught), and shorter allocation
# stacks halve the cost of each malloc; both leave the checks themselves as
# they are. Leaks are checked after every run that did not free all it took.
export ASAN_OPTIONS=${ASAN_OPTIONS:-malloc_context_size=8:quarantine_size_mb=64}
all=(html_round_trip_fuzz css_url_rewrite_fuzz package_reader_fuzz project_loader_fuzz conversion_fuzz)
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=("${all[@]}")

if ! command -v clang++ >/dev/null; then
    echo "fuzz: clang++ is needed (Debian: clang-14 libclang-rt-14-dev)" >&2
    exit 1
fi
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
if [ "${FUZZ_NO_BUILD:-0}" != 1 ]; then
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ "${launcher[@]}" \
    -DMOXAL_FUZZ=ON -DMOXAL_BUILD_DESKTOP=OFF -DMOXAL_BUILD_TESTS=OFF -DMOXAL_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j "${JOBS:-2}" --target "${targets[@]}"
fi

# Seeds of this run only, so that runs of other targets side by side keep theirs.
mkdir -p "$build"
seeds=$(mktemp -d "$build/seeds.XXXXXX")
trap 'rm -rf "$seeds"' EXIT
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
def package(archive):
    payload = bytes(b ^ 0xA7 for b in zlib.compress(archive, 9))
    return b"MOXALPROJ" + bytes([1, 1]) + struct.pack("<Q", len(payload)) + payload
archive = buf.getvalue()
put("package_reader_fuzz", "demo.moxalproj", package(archive))
put("package_reader_fuzz", "demo.zip", b"Z" + archive)
# The same project cut to a few small members, whole within the input size
# limit, compressed and stored (where mutations reach the members' text).
for method, name in ((zipfile.ZIP_DEFLATED, "small"), (zipfile.ZIP_STORED, "stored")):
    buf = io.BytesIO()
    with zipfile.ZipFile(buf, "w", method) as z:
        z.write(f"{demo}/project.json", "project.json")
        z.write(f"{demo}/manifest.json", "manifest.json")
        z.writestr("input/index.html", "<!doctype html><title>T</title><main data-moxal-content></main>")
        z.writestr("input/blog/", "")
    archive = buf.getvalue()
    put("package_reader_fuzz", f"{name}.moxalproj", package(archive))
    put("package_reader_fuzz", f"{name}.zip", b"Z" + archive)
PY

mkdir -p "$build/findings"
status=0
for t in "${targets[@]}"; do
    corpus="$build/corpus/$t"
    mkdir -p "$corpus"
    dirs=("$corpus" "$seeds/$t")
    [ -d "$root/tests/fuzz/regressions/$t" ] && dirs+=("$root/tests/fuzz/regressions/$t")
    max_len=$(max_len_of "$t")
    echo "== $t: ${seconds}s, inputs up to $max_len bytes"
    parallel=()
    [ "$jobs" -gt 1 ] && parallel=(-jobs="$jobs" -workers="$jobs")
    rm -f "$build"/fuzz-*.log
    if ! (cd "$build" && exec nice -n "$niceness" "$build/bin/$t" -max_total_time="$seconds" -runs="$((runs > 0 ? runs : -1))" \
            -max_len="$max_len" -timeout=20 -rss_limit_mb=4096 \
            "${parallel[@]}" -print_final_stats=1 $(flags_of "$t") ${FUZZ_FLAGS:-} \
            -artifact_prefix="$build/findings/$t-" "${dirs[@]}") 2>"$build/$t.log"; then
        echo "   finding: see $build/$t.log and $build/findings/" >&2
        status=1
    fi
    # With -jobs each process logs to fuzz-<n>.log in the working folder.
    grep -hE "stat::number_of_executed_units|stat::average_exec_per_sec" "$build/$t.log" \
        "$build"/fuzz-*.log 2>/dev/null | sed 's/^/   /' || true
done
exit $status
