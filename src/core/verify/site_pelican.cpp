// Pelican: a settings module that reads the theme's themeconf.py, articles
// and pages as Markdown, built with warnings made fatal.
#include "core/verify/engine_availability.h"
#include "core/verify/site_builder.h"

namespace moxal::verify {

namespace fs = std::filesystem;

namespace {

// Makes a single-quoted Python literal. Quotes and backslashes get a backslash in front, so it's
// becomes 'it\'s', and a Windows path keeps its separators. A newline turns into a space because
// such a literal cannot run over a line end.
std::string python_string(const std::string& value) {
    std::string out = "'";
    for (char c : value) {
        if (c == '\'' || c == '\\') {
            out += '\\';
        }
        out += c == '\n' ? ' ' : c;
    }
    return out + "'";
}

}  // namespace

// request.content must be set. The paths given to Pelican below are partly relative and depend on
// the site folder being the working directory.
SiteBuild build_pelican_site(const SiteRequest& request) {
    SiteBuild build;
    if (!engine_installed("pelican")) {
        build.installed = false;
        build.install_hint = install_hint("pelican");
        return build;
    }
    const SampleContent& content = *request.content;
    const fs::path site = request.work_dir / "site";
    // DEFAULT_PAGINATION is one number for all lists, so the smallest section size is used, held
    // between 1 and 10: sizes 8 and 3 give 3, and no sections give 10.
    int page_size = 10;
    for (const SampleSection& s : content.sections) {
        page_size = std::min(page_size, std::max(1, s.page_size));
    }
    // The order of the generated lines matters. THEME has to be on sys.path before themeconf can
    // be imported, and the star import comes before the site's own settings so that these win over
    // equal names in the theme. The feeds are switched off, so the build writes none of those
    // listed. Pages and categories share the /<slug>/ form, so a page and a section must not have
    // the same slug.
    write_site_file(
        site / "pelicanconf.py",
        "import sys\nTHEME = " + python_string(request.theme_dir.string()) +
            "\nsys.path.insert(0, THEME)\nfrom themeconf import *\n\n"
            "SITENAME = " +
            python_string(content.site_title) +
            "\nSITEURL = ''\nPATH = 'content'\nTIMEZONE = 'UTC'\nDEFAULT_LANG = 'en'\n"
            "THEME_STATIC_DIR = 'assets'\n"
            "FEED_ALL_ATOM = None\nCATEGORY_FEED_ATOM = None\nTRANSLATION_FEED_ATOM = None\n"
            "AUTHOR_FEED_ATOM = None\nAUTHOR_FEED_RSS = None\n"
            "PAGE_URL = '{slug}/'\nPAGE_SAVE_AS = '{slug}/index.html'\n"
            // A section is published as a category of that name, at /<section>/.
            "CATEGORY_URL = '{slug}/'\nCATEGORY_SAVE_AS = '{slug}/index.html'\n"
            "YEAR_ARCHIVE_SAVE_AS = '{date:%Y}/index.html'\n"
            "DEFAULT_PAGINATION = " +
            std::to_string(page_size) + "\n");
    for (const SampleSection& s : content.sections) {
        for (const SampleEntry& e : s.entries) {
            // Pelican's Markdown metadata is one "Key: value" per line and is not YAML, so the
            // values are written without quotes and must not contain a line break. The category is
            // the section's name, not the entry's own category, since the category page stands in
            // for the section's list.
            std::string text = "Title: " + e.title + "\nDate: " + e.date + "\nSlug: " + e.slug +
                               "\nAuthor: " + e.author + "\nCategory: " + s.name +
                               "\nTags: " + s.name + "\nSummary: " + e.summary + "\n";
            if (!e.image.empty()) {
                text += "Featured_image: " + e.image + "\n";
            }
            // The header already ends in a newline, so the extra one makes the blank line that
            // separates metadata from body. Articles of all sections land in one folder, so slugs
            // have to be unique across sections.
            write_site_file(site / "content" / (e.slug + ".md"), text + "\n" + e.body + "\n");
        }
    }
    std::vector<SamplePage> pages = content.pages;
    if (content.has_search) {
        pages.push_back({"search", "Search"});
    }
    for (const SamplePage& p : pages) {
        // Pelican by default reads the pages folder as pages and the rest of the content folder as
        // articles.
        write_site_file(
            site / "content" / "pages" / (p.slug + ".md"),
            "Title: " + p.title + "\nSlug: " + p.slug + "\n\nA page of the sample site.\n");
    }
    for (const std::string& slug : content.landing_slugs) {
        // The Template key selects the theme template of that name in place of the default page
        // template. The single dot gives the page a body that is not empty.
        write_site_file(site / "content" / "pages" / (slug + ".md"),
                        "Title: " + slug + "\nSlug: " + slug + "\nTemplate: " + slug + "\n\n.\n");
    }
    // Pelican refuses to run without its content folder, and a template
    // without sections, pages or landing pages gives it nothing to write.
    std::error_code ec;
    fs::create_directories(site / "content", ec);
    build.engine_version =
        "pelican " +
        first_line(
            run_process({{"pelican", "--version"}, site, {}, std::chrono::seconds(60)}).output);
    build.output_dir = site / "output";
    // Pelican reads content and pelicanconf.py relative to the site folder, and writes to the same
    // folder that output_dir records for the later page checks.
    run_engine(build,
               {{"pelican", "content", "-s", "pelicanconf.py", "-o", build.output_dir.string(),
                 "--fatal", "warnings"},
                site,
                {},
                std::chrono::seconds(300)},
               "ERROR|CRITICAL|WARNING");
    return build;
}

}  // namespace moxal::verify
