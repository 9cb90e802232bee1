// Hugo: a site folder with hugo.toml and Markdown content, the theme in a
// themes folder beside it.
#include "core/verify/engine_availability.h"
#include "core/verify/site_builder.h"

namespace moxal::verify {

namespace fs = std::filesystem;

namespace {

// Title, author, category and summary go through yaml_string, so a colon or quote in them cannot
// break the header. The date is written as it stands and must therefore be valid YAML by itself.
std::string front_matter(const SampleEntry& e) {
    std::string out = "---\ntitle: " + yaml_string(e.title) + "\ndate: " + e.date +
                      "\nauthor: " + yaml_string(e.author) +
                      "\ncategory: " + yaml_string(e.category) +
                      "\nsummary: " + yaml_string(e.summary) + "\n";
    // An entry without an image gets no key at all, so a template can test whether one is set.
    if (!e.image.empty()) {
        out += "featured_image: " + yaml_string(e.image) + "\n";
    }
    return out + "---\n" + e.body + "\n";
}

}  // namespace

// request.content must be set, as it is dereferenced without a test. When Hugo is absent the
// function returns before it writes a file.
SiteBuild build_hugo_site(const SiteRequest& request) {
    SiteBuild build;
    if (!engine_installed("hugo")) {
        build.installed = false;
        build.install_hint = install_hint("hugo");
        return build;
    }
    const SampleContent& content = *request.content;
    const fs::path site = request.work_dir / "site";
    // Hugo takes one pager size for the whole site, so the smallest section decides, within 1 to
    // 10. Sizes 6 and 4 give 4, a size of 0 gives 1, and a single section of 20 stays at 10.
    int page_size = 10;
    for (const SampleSection& s : content.sections) {
        page_size = std::min(page_size, std::max(1, s.page_size));
    }
    write_site_file(site / "hugo.toml",
                    "baseURL = \"/\"\ntitle = " + yaml_string(content.site_title) +
                        "\ndisableKinds = [\"RSS\", \"sitemap\", \"robotsTXT\"]\n"
                        "[pagination]\n  pagerSize = " +
                        std::to_string(page_size) + "\n");
    for (const SampleSection& s : content.sections) {
        // The _index.md gives the section's list page its title; without it Hugo would derive one
        // from the folder name.
        write_site_file(site / "content" / s.name / "_index.md",
                        "---\ntitle: " + yaml_string(s.title) + "\n---\n");
        for (const SampleEntry& e : s.entries) {
            write_site_file(site / "content" / s.name / (e.slug + ".md"), front_matter(e));
        }
    }
    for (const SamplePage& p : content.pages) {
        write_site_file(
            site / "content" / (p.slug + ".md"),
            "---\ntitle: " + yaml_string(p.title) + "\n---\nA page of the sample site.\n");
    }
    for (const std::string& slug : content.landing_slugs) {
        // The type and layout keys make Hugo look for a page layout named after the slug, so each
        // landing template gets rendered once.
        write_site_file(
            site / "content" / (slug + ".md"),
            "---\ntitle: " + yaml_string(slug) + "\ntype: page\nlayout: " + slug + "\n---\n");
    }
    if (content.has_search) {
        write_site_file(site / "content" / "search.md",
                        "---\ntitle: Search\n---\nSearch results.\n");
    }
    // The site folder is the working directory here, so this has to come after the files are
    // written.
    ProcessResult version = run_process({{"hugo", "version"}, site, {}, std::chrono::seconds(30)});
    build.engine_version = first_line(version.output);
    build.output_dir = site / "public";
    // Hugo joins the themes folder and the theme name, so theme_name must be the last part of
    // theme_dir: /w/themes/foo is passed as /w/themes and foo. The cache is kept inside the work
    // folder. The word boundaries in the pattern keep WARN from matching within WARNING.
    run_engine(build,
               {{"hugo", "--source", site.string(), "--themesDir",
                 request.theme_dir.parent_path().string(), "--theme", request.theme_name,
                 "--destination", build.output_dir.string()},
                site,
                {{"HUGO_CACHEDIR", (request.work_dir / "hugo-cache").string()}},
                std::chrono::seconds(300)},
               "\\b(ERROR|WARN)\\b");
    return build;
}

}  // namespace moxal::verify
