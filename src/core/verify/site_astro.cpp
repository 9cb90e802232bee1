// Astro: a fresh project holding the bundle's src/ and public/, sample
// entries in its content collections, built with the Astro that
// scripts/install-engines.sh installed (its node_modules linked in).
#include "core/util/fs_utils.h"
#include "core/util/text.h"
#include "core/verify/engine_availability.h"
#include "core/verify/site_builder.h"

namespace moxal::verify {

namespace fs = std::filesystem;

// When Astro is missing this returns with just the install hint and writes nothing to disk.
// Otherwise the steps build on one another: theme files, linked modules, configuration, entries,
// filler pages, then the build itself. request.content must be set, since it is dereferenced
// without a check.
SiteBuild build_astro_site(const SiteRequest& request) {
    SiteBuild build;
    const fs::path modules = engines_dir() / "astro" / "node_modules";
    std::error_code ec;
    if (!engine_installed("astro")) {
        build.installed = false;
        build.install_hint = install_hint("astro");
        return build;
    }
    const SampleContent& content = *request.content;
    const fs::path site = request.work_dir / "site";
    // The theme goes in first, so that the page loop further down can see which routes it already
    // brings. A theme lacking either folder is accepted.
    for (const char* part : {"src", "public"}) {
        if (fs::is_directory(request.theme_dir / part, ec)) {
            fs_utils::copy_tree(request.theme_dir / part, site / part);
        }
    }
    // A theme with neither folder leaves the site folder uncreated, and the symlink needs its
    // parent to exist.
    fs::create_directories(site, ec);
    fs::create_directory_symlink(modules, site / "node_modules", ec);
    write_site_file(site / "package.json",
                    "{ \"name\": \"moxal-verify\", \"private\": true, \"type\": \"module\" }\n");
    // Each build keeps its own cache: builds sharing one race on its data store.
    write_site_file(site / "astro.config.mjs",
                    "import { defineConfig } from \"astro/config\";\n"
                    "export default defineConfig({ cacheDir: \"./.astro-cache\" });\n");
    // Text values are quoted because a title may hold a colon or a quote; the date stays bare so
    // that YAML reads it as a date. Section "News" with slug "first" becomes
    // src/content/news/first.md.
    for (const SampleSection& s : content.sections) {
        for (const SampleEntry& e : s.entries) {
            std::string text = "---\ntitle: " + yaml_string(e.title) + "\ndate: " + e.date +
                               "\nauthor: " + yaml_string(e.author) +
                               "\ncategory: " + yaml_string(e.category) +
                               "\nsummary: " + yaml_string(e.summary) + "\n";
            if (!e.image.empty()) {
                text += "featured_image: " + yaml_string(e.image) + "\n";
            }
            write_site_file(site / "src" / "content" / text::to_lower(s.name) / (e.slug + ".md"),
                            text + "---\n" + e.body + "\n");
        }
    }
    std::vector<SamplePage> pages = content.pages;
    if (content.has_search) {
        pages.push_back({"search", "Search"});
    }
    for (const SamplePage& p : pages) {
        fs::path page = site / "src" / "pages" / (p.slug + ".astro");
        // The route /about/ can come from about.astro or from a folder about/, so finding either
        // one in the theme keeps the filler page out.
        if (!fs::exists(page, ec) && !fs::exists(site / "src" / "pages" / p.slug, ec)) {
            write_site_file(page, "<html><head><title>" + p.title + "</title></head><body><h1>" +
                                      p.title + "</h1></body></html>\n");
        }
    }
    const std::map<std::string, std::string> env{{"ASTRO_TELEMETRY_DISABLED", "1"}};
    build.engine_version = first_line(
        run_process(
            {{"npx", "--no-install", "astro", "--version"}, site, env, std::chrono::seconds(60)})
            .output);
    // Astro's default output folder, as the configuration written above names no other.
    build.output_dir = site / "dist";
    run_engine(build,
               {{"npx", "--no-install", "astro", "build"}, site, env, std::chrono::seconds(400)},
               "error|warn");
    return build;
}

}  // namespace moxal::verify
