// WordPress: every PHP file of the theme must pass `php -l`; then, when
// WordPress is installed, the theme renders its pages through it
// (wordpress_render.h). Without WordPress the report says that the pages
// were not rendered, and how to install it.
#include "core/util/text.h"
#include "core/verify/engine_availability.h"
#include "core/verify/site_builder.h"
#include "core/verify/wordpress_render.h"

namespace moxal::verify {

namespace fs = std::filesystem;

// Works in two stages: a syntax check with one report per PHP file, then rendering, which is tried
// only when the first stage found nothing.
SiteBuild build_wordpress_site(const SiteRequest& request) {
    SiteBuild build;
    if (!engine_installed("wordpress")) {
        build.installed = false;
        build.install_hint = install_hint("wordpress");
        return build;
    }
    build.engine_version = first_line(
        run_process({{"php", "--version"}, request.work_dir, {}, std::chrono::seconds(30)}).output);
    std::vector<fs::path> files;
    std::error_code ec;
    // increment(ec) is used because ++ would throw on a folder that cannot be read; here the walk
    // ends and keeps the files found so far. Extensions are compared in lower case, so header.PHP
    // is included.
    for (auto it = fs::recursive_directory_iterator(request.theme_dir, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (it->is_regular_file(ec) && text::to_lower(it->path().extension().string()) == ".php") {
            files.push_back(it->path());
        }
    }
    // Directory order is unspecified, and sorting keeps the reports in the same order between
    // runs.
    std::sort(files.begin(), files.end());
    // verify_theme does not pass a build whose ran is false. It is set here because the syntax
    // check does not go through run_engine and rendering may be skipped.
    build.ran = true;
    for (const fs::path& file : files) {
        ProcessResult r = run_process(
            {{"php", "-l", file.string()}, request.work_dir, {}, std::chrono::seconds(60)});
        // The name is relative to the theme and uses forward slashes on each platform, such as
        // parts/header.php.
        PageReport report{file.lexically_relative(request.theme_dir).generic_string(), {}};
        if (r.exit_code != 0) {
            for (const std::string& line : text::split(r.output, '\n')) {
                // PHP's closing "Errors parsing" line only repeats the file name, so it is dropped
                // along with blank lines.
                if (!text::trim(line).empty() && !text::contains(line, "Errors parsing")) {
                    report.problems.push_back(text::trim(line));
                }
            }
            // An empty problem list counts as a pass, so a failed run without usable output needs
            // an entry of its own.
            if (report.problems.empty()) {
                report.problems.push_back("php -l failed");
            }
        }
        build.file_reports.push_back(std::move(report));
    }
    bool lint_ok = true;
    for (const PageReport& report : build.file_reports) {
        lint_ok = lint_ok && report.problems.empty();
    }
    // A missing renderer adds a note, not a problem, so the theme can still pass on the syntax
    // check alone. It is tested first, so its note is the one given even when a file also failed.
    if (const std::string missing = wordpress_render_missing(); !missing.empty()) {
        build.notes.push_back("pages were not rendered: " + missing + " is not installed (" +
                              install_hint("wordpress") +
                              "); every PHP file was checked with php -l");
    } else if (!lint_ok) {
        build.notes.push_back("pages were not rendered: a PHP file does not pass php -l");
    } else {
        render_wordpress_site(request, build);
    }
    return build;
}

}  // namespace moxal::verify
