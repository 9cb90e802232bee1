#!/usr/bin/env bash
# Times `moxal-cli convert` on generated annotated templates of N = 10, 100
# and 1000 pages, next to a plain `cp -r` of the same template.
# Usage: [ENGINE=hugo|jekyll|eleventy|pelican] [LARGE_PAGES=K LARGE_BYTES=B]
#        convert_bench.sh BUILD_DIR [N...]
# With LARGE_PAGES set, the first K landing pages of each template are large:
# their main block holds article sections repeated to about B bytes.
# With GENERATE_ONLY=DIR the template of the first N is written to DIR (for a
# profiler run) and nothing is timed.
# The pages are spread over sections (a list page with a bound loop, a single
# page with a content body, three extra single layouts each) and landing
# pages; every page has head, nav, footer and scripts partials and asset URLs,
# and the assets folder holds stylesheets with relative url() references.
set -euo pipefail

build_dir="$(cd "${1:?usage: convert_bench.sh BUILD_DIR [N...]}" && pwd)"
shift
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(10 100 1000)
cli="$build_dir/bin/moxal-cli"
[ -x "$cli" ] || { echo "convert_bench: $cli is not built" >&2; exit 1; }
RUNS="${RUNS:-3}"
ENGINE="${ENGINE:-hugo}"
LARGE_PAGES="${LARGE_PAGES:-0}"
LARGE_BYTES="${LARGE_BYTES:-2400000}"
convert_args=(--engine "$ENGINE" --quiet)

work="$(mktemp -d /tmp/moxal-convert-bench.XXXXXX)"
trap 'rm -rf "$work"' EXIT

# --- Template generation ----------------------------------------------------
head_block() {  # $1: path prefix to the template root
    cat <<HTML
<head data-moxal-partial="head">
  <meta charset="utf-8">
  <meta name="viewport" content="width=device-width, initial-scale=1">
  <title>Bench page</title>
  <link rel="stylesheet" href="$1assets/css/site.css">
  <link rel="icon" href="$1assets/img/logo.png">
</head>
HTML
}

chrome_top() {  # $1: prefix
    cat <<HTML
<header class="site-header" data-moxal-partial="nav">
  <a class="brand" href="$1index.html" data-moxal-link="/"><img src="$1assets/img/logo.png" alt=""> Bench</a>
  <nav><a href="$1index.html" data-moxal-link="/">Home</a> <a href="$1s1/list.html" data-moxal-link="/s1/">Section one</a> <a href="$1page.html" data-moxal-link="/about/">About</a></nav>
</header>
HTML
}

chrome_bottom() {  # $1: prefix
    cat <<HTML
<footer class="site-footer" data-moxal-partial="footer">
  <p>&copy; 2025 Bench. <a href="$1page.html" data-moxal-link="/about/">About</a></p>
</footer>
<script src="$1assets/js/main.js" data-moxal-partial="scripts" defer></script>
HTML
}

paragraphs() {
    for i in 1 2 3 4; do
        echo "      <p>Paragraph $i of sample text: calm interfaces, warm greys and readable line lengths for long articles on small screens.</p>"
    done
}

write_page() {  # $1: file, $2: prefix, $3: main content
    {
        echo "<!doctype html>"
        echo "<html lang=\"en\">"
        head_block "$2"
        echo "<body>"
        chrome_top "$2"
        printf '%s\n' "$3"
        chrome_bottom "$2"
        echo "</body>"
        echo "</html>"
    } >"$1"
}

card() {  # $1: prefix, $2: image
    cat <<HTML
    <article class="card">
      <a href="single.html" data-moxal-bind="url"><img src="$1assets/img/$2" alt="" data-moxal-bind="image"></a>
      <time data-moxal-bind="date">March 4, 2025</time>
      <h3 data-moxal-bind="title">Sample title</h3>
      <div data-moxal-bind="summary">Sample summary of the entry.</div>
      <span data-moxal-bind="reading_time">4 min</span>
    </article>
HTML
}

list_main() {  # $1: section
    echo "<main class=\"container\" data-moxal-block=\"content\">"
    echo "  <h1 data-moxal-bind=\"title\">Section $1</h1>"
    echo "  <div class=\"grid\" data-moxal-loop=\"$1\" style=\"background:url('../assets/img/bg.png')\">"
    card "../" card-1.png
    card "../" card-2.png
    card "../" card-3.png
    echo "  </div>"
    echo "</main>"
}

single_main() {
    echo "<main class=\"container\" data-moxal-block=\"content\"><article>"
    echo "  <h1 data-moxal-bind=\"title\">Sample post</h1>"
    echo "  <p><time data-moxal-bind=\"date\">March 4, 2025</time> by <span data-moxal-bind=\"author\">Ada</span></p>"
    echo "  <div class=\"prose\" data-moxal-block=\"content-body\">"
    echo "    <figure><img src=\"../assets/img/card-1.png\" alt=\"\" data-moxal-bind=\"image\"></figure>"
    paragraphs
    echo "    <aside data-moxal-block=\"preserve\">Share this post.</aside>"
    echo "  </div>"
    echo "</article></main>"
}

landing_main() {  # $1: number
    echo "<main class=\"landing\" data-moxal-block=\"main\">"
    echo "  <section class=\"hero\" style=\"background-image:url(assets/img/bg.png)\"><h1>Landing page $1</h1></section>"
    paragraphs
    echo "  <img src=\"assets/img/card-2.png\" alt=\"\">"
    echo "</main>"
}

# One section of a long article: headings, paragraphs with inline markup and
# references, a figure, a list, a table and styled blocks with url() values.
article_section() {  # $1: number
    cat <<HTML
  <section class="chapter" id="c$1" style="background-image:url('assets/img/bg.png')">
    <h2>Chapter $1 &amp; notes</h2>
    <p>Calm interfaces, <em>warm greys</em> and <a href="page.html" data-moxal-link="/about/">readable line lengths</a> for long articles on small screens &mdash; chapter $1.</p>
    <p>Typography sets the pace of reading: a measure of 60&ndash;75 characters, generous leading and <strong>clear contrast</strong> keep the eye moving.</p>
    <figure><img src="assets/img/card-1.png" alt="Figure $1" width="640" height="360"><figcaption>Figure $1: a quiet layout.</figcaption></figure>
    <ul class="points"><li>First point of $1</li><li>Second point with <code>code</code></li><li>Third point</li></ul>
    <table class="data"><thead><tr><th>Key</th><th>Value</th></tr></thead><tbody><tr><td>a</td><td>$1</td></tr><tr><td>b</td><td>&lt;none&gt;</td></tr></tbody></table>
    <div class="note" data-note="$1"><p>A note that spans a few words, with a <a href="s1/single.html">link</a>.</p></div>
  </section>
HTML
}

# The main block of a large landing page, about LARGE_BYTES bytes; written
# once into the work folder and reused.
large_landing_main() {
    local cached="$work/large_main.html"
    if [ ! -f "$cached" ]; then
        local chunk="" body="" i
        for ((i = 1; i <= 20; i++)); do chunk+="$(article_section "$i")"$'\n'; done
        while [ ${#body} -lt "$LARGE_BYTES" ]; do body+="$chunk"; done
        printf '<main class="landing long" data-moxal-block="main">\n%s</main>\n' "$body" >"$cached"
    fi
    cat "$cached"
}

write_assets() {  # $1: input dir, $2: stylesheet count
    local a="$1/assets"
    mkdir -p "$a/css" "$a/js" "$a/img" "$a/fonts"
    printf 'body{font-family:"Bench Sans"}\n@font-face{font-family:"Bench Sans";src:url("../fonts/bench.woff2") format("woff2")}\n' >"$a/css/site.css"
    for ((i = 1; i <= $2; i++)); do
        printf '@import url("site.css");\n.s%d{background:url(../img/bg.png) no-repeat}\n.s%d .icon{background:url("../img/card-1.png?v=%d#x")}\n' \
            "$i" "$i" "$i" >"$a/css/section-$i.css"
    done
    echo 'document.documentElement.classList.add("js");' >"$a/js/main.js"
    for img in logo.png bg.png card-1.png card-2.png card-3.png; do
        head -c 2048 /dev/urandom >"$a/img/$img"
    done
    head -c 4096 /dev/urandom >"$a/fonts/bench.woff2"
}

# Writes a project of about N pages; prints the number of pages written.
generate() {  # $1: project dir, $2: N
    local dir="$1" n="$2" input="$1/input"
    local sections=$(((n + 9) / 10))
    mkdir -p "$input" "$dir/output"
    write_assets "$input" "$sections"
    local home_main
    home_main="<main data-moxal-block=\"main\"><section class=\"hero\"><h1>Bench</h1></section><div class=\"grid\" data-moxal-loop=\"s1\">$(card "" card-1.png)$(card "" card-2.png)</div></main>"
    write_page "$input/index.html" "" "$home_main"
    write_page "$input/page.html" "" "$(single_main)"
    local pages=2 folders="" landing=""
    for ((s = 1; s <= sections; s++)); do
        mkdir -p "$input/s$s"
        write_page "$input/s$s/list.html" "../" "$(list_main "s$s")"
        write_page "$input/s$s/single.html" "../" "$(single_main)"
        local layouts=""
        for v in 1 2 3; do
            write_page "$input/s$s/single-v$v.html" "../" "$(single_main)"
            layouts+="${layouts:+,}{\"path\": \"s$s/single-v$v.html\", \"name\": \"Variant $v\"}"
        done
        folders+="${folders:+,}{\"path\": \"s$s\", \"role\": \"section\", \"singleLayouts\": [$layouts]}"
        pages=$((pages + 5))
    done
    local l=0
    while ((pages < n)); do
        l=$((l + 1))
        if ((l <= LARGE_PAGES)); then
            write_page "$input/landing-$l.html" "" "$(large_landing_main)"
        else
            write_page "$input/landing-$l.html" "" "$(landing_main "$l")"
        fi
        landing+=",{\"path\": \"landing-$l.html\", \"role\": \"landing_page\", \"slug\": \"landing-$l\"}"
        pages=$((pages + 1))
    done
    cat >"$dir/manifest.json" <<JSON
{"engine": "hugo.v0_146_plus", "staticFolders": [{"path": "assets"}],
 "folders": [$folders],
 "pages": [{"path": "index.html", "role": "home", "scaffold": true}$landing]}
JSON
    echo '{"name": "Bench", "inputPath": "input", "outputPath": "output", "generatorType": "hugo"}' \
        >"$dir/project.json"
    echo "$pages"
}

# --- Timing -------------------------------------------------------------------
# Best of RUNS runs of a command: "<wall seconds> <cpu seconds>", the CPU time
# (user + system) taken from the fastest run. On a busy machine the wall time
# also counts waiting for a core; the CPU time shows the work itself.
# With SETUP set, that command runs untimed before each run.
best_time() {
    local best="" best_cpu="" line real cpu
    local TIMEFORMAT="%R %U %S"
    for ((r = 0; r < RUNS; r++)); do
        [ -z "${SETUP:-}" ] || eval "$SETUP"
        line="$({ time "$@" >/dev/null 2>&1; } 2>&1)"
        real="$(echo "$line" | awk '{ print $1 }')"
        cpu="$(echo "$line" | awk '{ printf "%.3f", $2 + $3 }')"
        if [ -z "$best" ] || awk -v d="$real" -v b="$best" 'BEGIN { exit !(d < b) }'; then
            best="$real"
            best_cpu="$cpu"
        fi
    done
    echo "$best $best_cpu"
}

copy_tree() { rm -rf "$2" && cp -r "$1" "$2"; }

div() { awk -v a="$1" -v b="$2" -v k="${3:-1}" 'BEGIN { printf "%.3f", (b > 0 ? k * a / b : 0) }'; }

# convert_s replaces the theme of the previous run, as a user's second convert
# does; fresh_s converts into an empty output folder (the old theme deleted
# beforehand, untimed). cp_r_s likewise replaces the previous copy.
if [ -n "${GENERATE_ONLY:-}" ]; then
    mkdir -p "$GENERATE_ONLY"
    generate "$GENERATE_ONLY" "${sizes[0]}" >/dev/null
    exit 0
fi

echo "engine: $ENGINE"
printf '%6s %6s %6s %8s | %9s %8s %8s | %9s %8s | %9s %9s | %8s\n' \
    N pages files size_kb convert_s cpu_s fresh_s cp_r_s cpu_s ratio cpu_ratio ms/page
for n in "${sizes[@]}"; do
    project="$work/p$n"
    pages="$(generate "$project" "$n")"
    files="$(find "$project/input" -type f | wc -l)"
    size_kb="$(du -sk "$project/input" | cut -f1)"
    "$cli" convert "$project" "${convert_args[@]}" >/dev/null || { echo "convert failed for N=$n" >&2; exit 1; }
    read -r conv conv_cpu < <(best_time "$cli" convert "$project" "${convert_args[@]}")
    read -r fresh _ < <(SETUP="rm -rf '$project/output/bench'" \
        best_time "$cli" convert "$project" "${convert_args[@]}")
    read -r copy copy_cpu < <(best_time copy_tree "$project/input" "$work/copy$n")
    printf '%6d %6d %6d %8d | %9.3f %8.3f %8.3f | %9.3f %8.3f | %9.2f %9.2f | %8.3f\n' \
        "$n" "$pages" "$files" "$size_kb" "$conv" "$conv_cpu" "$fresh" "$copy" "$copy_cpu" \
        "$(div "$conv" "$copy")" "$(div "$conv_cpu" "$copy_cpu")" "$(div "$conv" "$pages" 1000)"
done
