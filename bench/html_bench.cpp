// Throughput of the HTML document tree on a template-like page of about
// 300 KB (see html_bench_page.h): parse, serialise, and both together as
// `reserialize` does it. "MB/s" counts decimal megabytes of input.
#include <benchmark/benchmark.h>

#include <string>

#include "core/html/node.h"
#include "core/html/tokenizer.h"
#include "html_bench_page.h"

namespace {

// Built on the first call and kept for the life of the program, so the benchmarks here run on the
// same bytes.
const std::string& page() {
    static const std::string p = moxal::bench::make_template_page(std::size_t{300} * 1024);
    return p;
}

void report(benchmark::State& state) {
    const double bytes = static_cast<double>(page().size()) * state.iterations();
    state.SetBytesProcessed(static_cast<int64_t>(bytes));
    state.counters["MB/s"] = benchmark::Counter(bytes / 1e6, benchmark::Counter::kIsRate);
    state.counters["page_KB"] = static_cast<double>(page().size()) / 1024.0;
}

void BM_HtmlParseAndSerialise(benchmark::State& state) {
    for (auto _ : state) {
        std::string out = moxal::html::reserialize(page());
        benchmark::DoNotOptimize(out.data());
    }
    report(state);
}
BENCHMARK(BM_HtmlParseAndSerialise)->Unit(benchmark::kMillisecond);

void BM_HtmlParse(benchmark::State& state) {
    for (auto _ : state) {
        auto doc = moxal::html::Document::parse(page());
        benchmark::DoNotOptimize(doc.get());
    }
    report(state);
}
BENCHMARK(BM_HtmlParse)->Unit(benchmark::kMillisecond);

void BM_HtmlSerialise(benchmark::State& state) {
    // Parsed before the loop, so the timing covers html() without the cost of building the tree.
    auto doc = moxal::html::Document::parse(page());
    for (auto _ : state) {
        std::string out = doc->html();
        benchmark::DoNotOptimize(out.data());
    }
    report(state);
}
BENCHMARK(BM_HtmlSerialise)->Unit(benchmark::kMillisecond);

// The tokenizer alone, its tokens dropped.
class NullSink final : public moxal::html::TokenSink {
  public:
    // The return value sets how the tokenizer reads the text after the tag. With script left in
    // Data, the quoted div inside the page's last script would be read as markup.
    moxal::html::TextMode on_tag(moxal::html::TagToken& tag) override {
        ++tokens;
        if (tag.is_end) {
            return moxal::html::TextMode::Data;
        }
        return tag.name == "script"                            ? moxal::html::TextMode::ScriptData
               : tag.name == "style"                           ? moxal::html::TextMode::RawText
               : tag.name == "title" || tag.name == "textarea" ? moxal::html::TextMode::RcData
                                                               : moxal::html::TextMode::Data;
    }
    void on_text(std::string_view) override { ++tokens; }
    void on_comment(std::string_view) override { ++tokens; }
    void on_doctype(std::string_view) override { ++tokens; }
    // No open elements are tracked here, so the answer is the same inside the page's inline SVG.
    bool in_foreign_content() const override { return false; }
    long tokens = 0;
};

void BM_HtmlTokenize(benchmark::State& state) {
    for (auto _ : state) {
        // A new sink for each pass starts the count at zero.
        NullSink sink;
        moxal::html::Tokenizer tokenizer(page(), sink);
        tokenizer.run();
        benchmark::DoNotOptimize(sink.tokens);
    }
    report(state);
}
BENCHMARK(BM_HtmlTokenize)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
