#!/usr/bin/env bash
# Project package speed: writing (`moxal-cli pack`) and reading (`moxal-cli
# unpack`) a package of about 50 MB of template files, beside `gzip -9` and
# `gunzip` of the same bytes (the folder as an uncompressed tar). Prints the
# median wall-clock and CPU seconds of several runs and the ratios; the target
# is at most 1.2x for each.
#
# Usage: bench/package_bench.sh [BUILD_DIR] [RUNS]
set -euo pipefail
build_dir="${1:-build}"
runs="${2:-5}"
cli="$build_dir/bin/moxal-cli"
[ -x "$cli" ] || { echo "package_bench: $cli not built" >&2; exit 1; }

work="$(mktemp -d "${TMPDIR:-/tmp}/moxal-package-bench.XXXXXX")"
trap 'rm -rf "$work"' EXIT

# A deterministic template: 400 HTML pages, 10 style sheets, 10 scripts (text,
# about 25 MB) and 150 photos and 20 fonts (incompressible, about 24 MB).
python3 - "$work/site" <<'PY'
import os, random, sys
root = sys.argv[1]
rnd = random.Random(20240601)
words = [''.join(rnd.choice('abcdefghijklmnopqrstuvwxyz') for _ in range(rnd.randint(3, 9))) for _ in range(2500)]
classes = ['col-md-%d' % i for i in range(1, 13)] + ['btn', 'btn-primary', 'card', 'card-body', 'nav-link',
           'container', 'row', 'text-muted', 'lead'] + [rnd.choice(words) + '-' + rnd.choice(words) for _ in range(150)]
def sentence(n):
    return ' '.join(rnd.choice(words) for _ in range(n)).capitalize() + '.'
def page(size):
    out = ['<!DOCTYPE html>\n<html lang="en">\n<head>\n<meta charset="utf-8">\n<title>%s</title>\n'
           '<link rel="stylesheet" href="css/style.css">\n</head>\n<body>\n' % sentence(4)]
    n = len(out[0])
    while n < size:
        block = ('<section class="%s">\n  <div class="container">\n    <div class="row">\n      <div class="%s">\n'
                 '        <h2>%s</h2>\n        <p class="lead">%s</p>\n        <a class="btn btn-primary" href="%s.html">%s</a>\n'
                 '      </div>\n    </div>\n  </div>\n</section>\n'
                 % (rnd.choice(classes), rnd.choice(classes), sentence(rnd.randint(3, 7)),
                    sentence(rnd.randint(15, 40)), rnd.choice(words), rnd.choice(words)))
        out.append(block)
        n += len(block)
    return ''.join(out) + '</body>\n</html>\n'
def css(size):
    out, n = [], 0
    while n < size:
        props = ';'.join('%s:%s' % (rnd.choice(['margin', 'padding', 'color', 'font-size', 'border', 'display']),
                                    rnd.choice(['0', '1rem', '#%06x' % rnd.randrange(1 << 24), '12px', 'flex', 'none']))
                         for _ in range(rnd.randint(2, 6)))
        s = '.%s %s{%s}\n' % (rnd.choice(classes), rnd.choice(['a', 'p', 'h2', 'li']), props)
        out.append(s)
        n += len(s)
    return ''.join(out)
def js(size):
    out, n = [], 0
    while n < size:
        a, b, c = rnd.choice(words), rnd.choice(words), rnd.choice(words)
        s = 'function %s_%d(%s,%s){var %s=%s.%s(%s);if(%s){return %s+%d}return null}\n' % (
            a, rnd.randrange(1000), b, c, a, b, c, a, b, a, rnd.randrange(100))
        out.append(s)
        n += len(s)
    return ''.join(out)
def write(path, data):
    full = os.path.join(root, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, 'wb') as f:
        f.write(data if isinstance(data, bytes) else data.encode())
write('project.json', '{\n  "name": "Bench",\n  "inputPath": "input",\n  "outputPath": "output",\n  "generatorType": "hugo"\n}')
write('manifest.json', '{\n  "engine": "hugo.v0_146_plus"\n}')
for i in range(400):
    write('input/%s/page-%03d.html' % (rnd.choice(['blog', 'docs', 'shop', 'about', '.']), i), page(rnd.randint(15000, 35000)))
for i in range(10):
    write('input/css/style-%d.css' % i, css(750000))
    write('input/js/app-%d.js' % i, js(750000))
for i in range(150):
    write('input/img/photo-%03d.jpg' % i, rnd.randbytes(rnd.randint(60000, 200000)))
for i in range(20):
    write('input/fonts/font-%02d.woff2' % i, rnd.randbytes(250000))
PY
tar -cf "$work/site.tar" -C "$work" site
bytes=$(stat -c %s "$work/site.tar")

# Prints "wall cpu" seconds of one run of the command.
measure() {
    local TIMEFORMAT='%R %U %S' line
    line=$({ time "$@" >/dev/null 2>&1; } 2>&1 | tail -1)
    awk '{ printf "%.3f %.3f\n", $1, $2 + $3 }' <<<"$line"
}
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

declare -A wall cpu
run_case() {
    local name=$1; shift
    local walls=() cpus=()
    for _ in $(seq "$runs"); do
        [ "$name" = unpack ] && rm -rf "$work/out"
        read -r w c < <(measure "$@")
        walls+=("$w"); cpus+=("$c")
    done
    wall[$name]=$(printf '%s\n' "${walls[@]}" | median)
    cpu[$name]=$(printf '%s\n' "${cpus[@]}" | median)
}

run_case pack "$cli" pack "$work/site" "$work/site.moxalproj"
run_case gzip sh -c "gzip -9 -c '$work/site.tar' > '$work/site.tar.gz'"
run_case unpack "$cli" unpack "$work/site.moxalproj" "$work/out"
run_case gunzip sh -c "gunzip -c '$work/site.tar.gz' > '$work/site.copy.tar'"
diff -r "$work/site" "$work/out" >/dev/null || { echo "package_bench: unpacked tree differs" >&2; exit 1; }

ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2fx", (b > 0 ? a / b : 0) }'; }
printf 'data: %d files, %.1f MB; package %.1f MB, gzip -9 %.1f MB; median of %d runs on %d cores\n' \
    "$(find "$work/site" -type f | wc -l)" "$(awk -v b="$bytes" 'BEGIN { print b / 1e6 }')" \
    "$(awk -v b="$(stat -c %s "$work/site.moxalproj")" 'BEGIN { print b / 1e6 }')" \
    "$(awk -v b="$(stat -c %s "$work/site.tar.gz")" 'BEGIN { print b / 1e6 }')" "$runs" "$(nproc)"
printf '%-22s %9s %9s\n' "" "wall s" "cpu s"
for name in pack gzip unpack gunzip; do
    printf '%-22s %9s %9s\n' "$name" "${wall[$name]}" "${cpu[$name]}"
done
printf 'write: pack / gzip -9   wall %s  cpu %s  (target <= 1.2x)\n' \
    "$(ratio "${wall[pack]}" "${wall[gzip]}")" "$(ratio "${cpu[pack]}" "${cpu[gzip]}")"
printf 'read:  unpack / gunzip  wall %s  cpu %s  (target <= 1.2x)\n' \
    "$(ratio "${wall[unpack]}" "${wall[gunzip]}")" "$(ratio "${cpu[unpack]}" "${cpu[gunzip]}")"
