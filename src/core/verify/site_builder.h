// Building a small site around a converted theme with the engine installed
// on this machine. One builder per engine writes the site's configuration and
// sample content the way that engine expects it, then runs the engine.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/project/manifest.h"
#include "core/verify/process.h"
#include "core/verify/sample_content.h"
#include "core/verify/site_checks.h"

namespace moxal::verify {

struct SiteRequest {
    std::filesystem::path theme_dir;  // the converted theme folder
    std::filesystem::path work_dir;   // a fresh folder for the site
    std::string theme_name;           // the theme folder's name
    const SampleContent* content = nullptr;
    const Manifest* manifest = nullptr;
    std::filesystem::path data_dir;  // the application's data folder
};

struct SiteBuild {
    bool installed = true;
    std::string install_hint;  // when not installed
    std::string engine_version;
    bool ran = false;                   // the engine ran to its end with exit status 0
    std::string log;                    // what the engine printed
    std::vector<std::string> problems;  // errors and warnings of the build
    std::filesystem::path output_dir;   // the built pages
    SiteCheckOptions check_options;
    // Per-file results of engines checked file by file (php -l).
    std::vector<PageReport> file_reports;
    // Problems seen while the engine rendered a page (a server's status, PHP
    // messages), joined to the reports of the built pages.
    std::vector<PageReport> render_problems;
    std::vector<std::string> notes;  // what was not checked, and why
};

// The folder where scripts/install-engines.sh puts npm-installed engines:
// $MOXAL_ENGINES_DIR, else /opt/moxal-engines.
std::filesystem::path engines_dir();

// "not installed" hint for an engine key.
std::string install_hint(const std::string& engine);

// Runs the engine and records its output; `problem_pattern` (ECMAScript,
// case-insensitive) picks the log lines that count as errors or warnings.
void run_engine(SiteBuild& build, const ProcessRequest& request,
                const std::string& problem_pattern);

// Writes text into the site, creating folders.
void write_site_file(const std::filesystem::path& path, const std::string& text);
// The first line of a text, trimmed.
std::string first_line(const std::string& text);
// A YAML or TOML double-quoted string.
std::string yaml_string(const std::string& value);

SiteBuild build_hugo_site(const SiteRequest& request);
SiteBuild build_jekyll_site(const SiteRequest& request);
SiteBuild build_eleventy_site(const SiteRequest& request);
SiteBuild build_astro_site(const SiteRequest& request);
SiteBuild build_pelican_site(const SiteRequest& request);
SiteBuild build_publii_site(const SiteRequest& request);
SiteBuild build_wordpress_site(const SiteRequest& request);

// The builder of an engine key, or nullptr.
using SiteBuilderFn = SiteBuild (*)(const SiteRequest&);
SiteBuilderFn site_builder(const std::string& engine);

}  // namespace moxal::verify
