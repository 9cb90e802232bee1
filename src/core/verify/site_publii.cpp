// Publii: a desktop application without a command-line build. Every template
// is compiled and every root template rendered with Handlebars through node
// (data/verify/publii_render.js), with the sample entries as posts.
#include "core/util/fs_utils.h"
#include "core/util/json_io.h"
#include "core/verify/engine_availability.h"
#include "core/verify/site_builder.h"

namespace moxal::verify {

namespace fs = std::filesystem;

SiteBuild build_publii_site(const SiteRequest& request) {
    SiteBuild build;
    const fs::path handlebars = engines_dir() / "publii";
    std::error_code ec;
    if (!engine_installed("publii")) {
        build.installed = false;
        build.install_hint = install_hint("publii");
        return build;
    }
    const SampleContent& content = *request.content;
    Json entries = Json::array();
    int page_size = 1;
    for (const SampleSection& s : content.sections) {
        page_size = std::max(page_size, s.page_size);
        for (const SampleEntry& e : s.entries) {
            entries.push_back({{"slug", e.slug},
                               {"title", e.title},
                               {"summary", e.summary},
                               {"date", e.date},
                               {"image", e.image},
                               {"author", e.author},
                               {"category", e.category},
                               {"body", e.body}});
        }
        if (!entries.empty()) {
            break;  // the posts of one section, as Publii has one blog
        }
    }
    const fs::path data_file = request.work_dir / "content.json";
    write_site_file(
        data_file,
        Json{{"siteTitle", content.site_title}, {"entries", entries}, {"pageSize", page_size}}.dump(
            2));
    build.output_dir = request.work_dir / "site";
    if (fs::is_directory(request.theme_dir / "assets", ec)) {
        fs_utils::copy_tree(request.theme_dir / "assets", build.output_dir / "assets");
    }
    build.engine_version =
        "node " +
        first_line(
            run_process({{"node", "--version"}, request.work_dir, {}, std::chrono::seconds(30)})
                .output);
    run_engine(
        build,
        {{"node", (request.data_dir / "verify" / "publii_render.js").string(), handlebars.string(),
          request.theme_dir.string(), build.output_dir.string(), data_file.string()},
         request.work_dir,
         {},
         std::chrono::seconds(300)},
        "error|warn");
    // Rendered pages link to posts and tags that only Publii generates; the
    // theme's own files are what the pages must reach.
    build.check_options.resolved_prefixes = {"/assets/", "assets/"};
    build.notes.push_back(
        "Publii renders the site itself: links to posts and tags were not "
        "followed; the theme's own asset URLs were checked");
    return build;
}

}  // namespace moxal::verify
