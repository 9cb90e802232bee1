// Eleventy: the theme inside the project's themes folder (where its
// eleventy.config.js looks for it), pages and entries as Markdown with the
// theme's layouts.
#include <regex>

#include "core/util/fs_utils.h"
#include "core/verify/engine_availability.h"
#include "core/verify/site_builder.h"

namespace moxal::verify {

namespace fs = std::filesystem;

namespace {

// The folder named for `key` in the theme's eleventy.config.js ("data",
// "layouts"), relative to the project.
std::string config_dir(const std::string& config, const std::string& key,
                       const std::string& fallback) {
    // The first match wins and the value must be in double quotes: with data: "_data" the key
    // "data" gives _data. Otherwise the fallback is returned.
    std::smatch m;
    if (std::regex_search(config, m, std::regex(key + R"re(\s*:\s*"([^"]*)")re"))) {
        return m[1].str();
    }
    return fallback;
}

// Section "posts" uses the layout posts_section_single.liquid, so the theme must supply a layout
// of that name. The tag puts the entry into the Eleventy collection called after the section.
std::string entry_text(const SampleSection& s, const SampleEntry& e) {
    std::string text = "---\nlayout: " + s.name + "_section_single.liquid\ntags: " + s.name +
                       "\ntitle: " + yaml_string(e.title) + "\ndate: " + e.date +
                       "\nauthor: " + yaml_string(e.author) +
                       "\ncategory: " + yaml_string(e.category) +
                       "\nsummary: " + yaml_string(e.summary) + "\n";
    if (!e.image.empty()) {
        text += "featured_image: " + yaml_string(e.image) + "\n";
    }
    return text + "---\n" + e.body + "\n";
}

}  // namespace

// The site folder is taken from theme_dir, not work_dir, so the theme must already sit exactly two
// levels below it. A missing engine or an unreadable theme configuration ends the build before
// anything is written.
SiteBuild build_eleventy_site(const SiteRequest& request) {
    SiteBuild build;
    const fs::path modules = engines_dir() / "eleventy" / "node_modules";
    std::error_code ec;
    // True for an Eleventy installed by npm in the engines folder. When it is false but the engine
    // counts as installed, the plain command is run instead.
    const bool local = fs::exists(modules / ".bin" / "eleventy", ec);
    if (!engine_installed("eleventy")) {
        build.installed = false;
        build.install_hint = install_hint("eleventy");
        return build;
    }
    const SampleContent& content = *request.content;
    // The theme was converted into <work>/site/themes/<name>.
    const fs::path site = request.theme_dir.parent_path().parent_path();
    std::string config;
    try {
        config = fs_utils::read_utf8_file(request.theme_dir / "eleventy.config.js");
    } catch (const std::exception& e) {
        build.problems.push_back(std::string("the theme has no eleventy.config.js: ") + e.what());
        return build;
    }
    // Eleventy reads its configuration from the project root, so the theme's copy is placed there.
    write_site_file(site / "eleventy.config.js", config);
    // Eleventy names global data after its file, so templates read this value as site.title.
    write_site_file(site / config_dir(config, "data", "_data") / "site.json",
                    "{ \"title\": " + yaml_string(content.site_title) + " }\n");
    write_site_file(site / "index.md", "---\nlayout: home.liquid\n---\n");
    for (const SampleSection& s : content.sections) {
        // The list page shares the folder with its entries: posts/index.md lies beside
        // posts/<slug>.md.
        write_site_file(site / s.name / "index.md",
                        "---\nlayout: " + s.name +
                            "_section_list.liquid\ntitle: " + yaml_string(s.title) + "\n---\n");
        for (const SampleEntry& e : s.entries) {
            write_site_file(site / s.name / (e.slug + ".md"), entry_text(s, e));
        }
    }
    std::vector<SamplePage> pages = content.pages;
    if (content.has_search) {
        pages.push_back({"search", "Search"});
    }
    for (const SamplePage& p : pages) {
        // The permalink fixes the address at /about/ for the slug "about", matching the site path
        // that the template links to.
        write_site_file(site / (p.slug + ".md"),
                        "---\nlayout: single.liquid\ntitle: " + yaml_string(p.title) +
                            "\npermalink: /" + p.slug + "/\n---\nA page of the sample site.\n");
    }
    for (const std::string& slug : content.landing_slugs) {
        // A landing page uses a layout named after its own slug and has no body, so its content
        // comes from that layout.
        write_site_file(site / (slug + ".md"),
                        "---\nlayout: " + slug + ".liquid\npermalink: /" + slug + "/\n---\n");
    }
    std::vector<std::string> command{"eleventy"};
    if (local) {
        // The link lets npx, which may not download anything here, find Eleventy from within the
        // site.
        fs::create_directory_symlink(modules, site / "node_modules", ec);
        command = {"npx", "--no-install", "eleventy"};
    }
    std::vector<std::string> version_command = command;
    version_command.push_back("--version");
    build.engine_version =
        "eleventy " +
        first_line(run_process({version_command, site, {}, std::chrono::seconds(60)}).output);
    // Eleventy's default output folder. A theme configuration that sets another one would leave
    // the page checks without files.
    build.output_dir = site / "_site";
    run_engine(build, {command, site, {}, std::chrono::seconds(300)}, "error|warn|problem");
    return build;
}

}  // namespace moxal::verify
