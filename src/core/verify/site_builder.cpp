/*
 * Gives the engine builders their common steps: finding the engines, writing files, quoting
 * values, and running a command while turning its outcome into problems on a SiteBuild. A caller
 * picks a builder by engine key through site_builder; the builder lays out its site and then hands
 * its command to run_engine, which fills in the log, the ran flag and the problems.
 */
#include "core/verify/site_builder.h"

#include <cstdlib>
#include <regex>

#include "core/util/fs_utils.h"
#include "core/util/text.h"

namespace moxal::verify {

namespace fs = std::filesystem;

fs::path engines_dir() {
    const char* env = std::getenv("MOXAL_ENGINES_DIR");
    // A variable that is set but empty counts as unset.
    return env != nullptr && *env != '\0' ? fs::path(env) : fs::path("/opt/moxal-engines");
}

std::string install_hint(const std::string& engine) {
    return "install it with: scripts/install-engines.sh " + engine;
}

// A run that did not start, was cancelled or timed out adds one problem and leaves `ran` false;
// its log is kept but not scanned.
void run_engine(SiteBuild& build, const ProcessRequest& request,
                const std::string& problem_pattern) {
    ProcessResult result = run_process(request);
    build.log = result.output;
    if (!result.started) {
        build.problems.push_back("could not run " + request.argv[0]);
        return;
    }
    if (result.cancelled) {
        build.problems.push_back(request.argv[0] + " was stopped: the check was cancelled");
        return;
    }
    if (result.timed_out) {
        build.problems.push_back(request.argv[0] + " did not finish in time");
        return;
    }
    build.ran = result.exit_code == 0;
    if (!build.ran) {
        build.problems.push_back(request.argv[0] + " exited with status " +
                                 std::to_string(result.exit_code));
    }
    // The scan happens on success too, so warnings of a passing build are reported. A failing
    // build gets its exit status first, then the matching lines.
    const std::regex problem(problem_pattern, std::regex::icase);
    for (const std::string& line : text::split(result.output, '\n')) {
        if (std::regex_search(line, problem)) {
            build.problems.push_back(text::trim(line));
        }
    }
}

void write_site_file(const fs::path& path, const std::string& text) {
    fs_utils::write_text_file(path, text);
}

std::string first_line(const std::string& text) {
    // Without a newline, find gives npos and substr takes the whole text.
    return text::trim(text.substr(0, text.find('\n')));
}

std::string yaml_string(const std::string& value) {
    std::string out = "\"";
    for (char c : value) {
        if (c == '"' || c == '\\') {
            out += '\\';
        }
        // A line break becomes a space, keeping the value on one line: say "hi" turns into "say
        // \"hi\"".
        out += c == '\n' ? ' ' : c;
    }
    return out + "\"";
}

SiteBuilderFn site_builder(const std::string& engine) {
    if (engine == "hugo")
        return build_hugo_site;
    if (engine == "jekyll")
        return build_jekyll_site;
    if (engine == "eleventy")
        return build_eleventy_site;
    if (engine == "astro")
        return build_astro_site;
    if (engine == "pelican")
        return build_pelican_site;
    if (engine == "publii")
        return build_publii_site;
    if (engine == "wordpress")
        return build_wordpress_site;
    return nullptr;
}

}  // namespace moxal::verify
