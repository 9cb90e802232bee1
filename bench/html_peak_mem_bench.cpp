// Peak memory of `reserialize` on a generated 4 MB template page (or the size
// in MB given as the first argument): prints the process's maximum resident
// size before and after, as getrusage reports it. The figure includes the
// page itself, the output and the program's own baseline.
#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/html/node.h"
#include "html_bench_page.h"

namespace {

double max_rss_mb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // Linux: kilobytes
}

}  // namespace

int main(int argc, char** argv) {
    const double size_mb = argc > 1 ? std::atof(argv[1]) : 4.0;
    const auto target = static_cast<std::size_t>(size_mb * 1024 * 1024);
    const std::string page = moxal::bench::make_template_page(target);
    const double before = max_rss_mb();
    const std::string out = moxal::html::reserialize(page);
    const double after = max_rss_mb();
    const double page_mb = static_cast<double>(page.size()) / (1024.0 * 1024.0);
    std::printf("page size:            %8.2f MB (output %.2f MB)\n", page_mb,
                static_cast<double>(out.size()) / (1024.0 * 1024.0));
    std::printf("max RSS before parse: %8.2f MB (baseline and page)\n", before);
    std::printf("max RSS after:        %8.2f MB (%.1fx the page)\n", after, after / page_mb);
    std::printf("added by reserialize: %8.2f MB (%.1fx the page)\n", after - before,
                (after - before) / page_mb);
    return 0;
}
