// Jekyll: the theme's files copied into the site, posts under each section's
// _posts folder, plain pages with permalinks.
#include "core/util/fs_utils.h"
#include "core/verify/engine_availability.h"
#include "core/verify/site_builder.h"

namespace moxal::verify {

namespace fs = std::filesystem;

// request.content must not be null. A missing engine is reported through installed and
// install_hint, with nothing copied or written.
SiteBuild build_jekyll_site(const SiteRequest& request) {
    SiteBuild build;
    if (!engine_installed("jekyll")) {
        build.installed = false;
        build.install_hint = install_hint("jekyll");
        return build;
    }
    const SampleContent& content = *request.content;
    const fs::path site = request.work_dir / "site";
    // A theme that carries a jekyll-theme folder is built from that folder, any other from its top
    // folder. The error_code form yields false for a missing folder instead of throwing, which
    // selects the second case.
    fs::path bundle = request.theme_dir / "jekyll-theme";
    std::error_code ec;
    // The theme is copied first. Done later, a _config.yml or page of its own could replace the
    // ones written below.
    fs_utils::copy_tree(fs::is_directory(bundle, ec) ? bundle : request.theme_dir, site);
    // Strict mode makes Liquid report syntax errors that its lax mode would pass over. README.md
    // is excluded because the copied theme may bring one along.
    write_site_file(site / "_config.yml",
                    "title: " + yaml_string(content.site_title) +
                        "\nexclude: [README.md]\nliquid:\n  error_mode: strict\n");
    for (const SampleSection& s : content.sections) {
        // A posts folder's entries use the post layout; a section's entries
        // the layout named after the section.
        const std::string layout = s.role == "post" ? "post" : s.name;
        for (const SampleEntry& e : s.entries) {
            std::string text = "---\nlayout: " + layout + "\ntitle: " + yaml_string(e.title) +
                               "\nauthor: " + yaml_string(e.author) +
                               "\ncategory: " + yaml_string(e.category) + "\n";
            if (!e.image.empty()) {
                text += "featured_image: " + yaml_string(e.image) + "\n";
            }
            // The blank line after the summary matters: Jekyll takes the text before it as the
            // post's excerpt.
            text += "---\n" + e.summary + "\n\nBody text of the entry called " + e.title + ".\n";
            // Jekyll reads a post's date and slug from its file name, so the front matter has no
            // date. The date 2024-01-05 and slug first give 2024-01-05-first.md.
            write_site_file(site / s.name / "_posts" / (e.date + "-" + e.slug + ".md"), text);
        }
    }
    // The content is shared and const, so the search page is added to a copy.
    std::vector<SamplePage> pages = content.pages;
    if (content.has_search) {
        pages.push_back({"search", "Search"});
    }
    for (const SamplePage& p : pages) {
        // The permalink ends in a slash, so the slug about is written to about/index.html and
        // reached at /about/.
        write_site_file(site / (p.slug + ".md"),
                        "---\nlayout: page\ntitle: " + yaml_string(p.title) + "\npermalink: /" +
                            p.slug + "/\n---\nA page of the sample site.\n");
    }
    ProcessResult version =
        run_process({{"jekyll", "--version"}, site, {}, std::chrono::seconds(60)});
    build.engine_version = first_line(version.output);
    build.output_dir = site / "_site";
    // Both relative paths are resolved against the working directory, so _site here and output_dir
    // above must name the same folder.
    run_engine(build,
               {{"jekyll", "build", "--source", ".", "--destination", "_site"},
                site,
                {},
                std::chrono::seconds(300)},
               "error|liquid exception|conflict|deprecat|warning");
    return build;
}

}  // namespace moxal::verify
