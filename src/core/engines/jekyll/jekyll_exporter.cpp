/*
 * Turns converted pieces into files of a Jekyll theme, choosing each one's folder, file name and
 * final text. `init_from_skeleton` has to run before the writers, because it empties the bundle
 * they write into. The base layout becomes `default.html`, which the other layouts name in their
 * front matter; `ensure_default_includes` later reads that file back from disk to add partials, so
 * the base layout must be written by then. The free functions at the end compute names and texts
 * without touching the disk.
 */
#include "core/engines/jekyll/jekyll_exporter.h"

#include <system_error>

#include "core/engines/jekyll/jekyll_adapter.h"
#include "core/engines/jekyll/jekyll_page_links.h"
#include "core/engines/liquid/liquid_theme_text.h"
#include "core/engines/static_assets/theme_skeleton.h"
#include "core/util/error.h"
#include "core/util/fs_utils.h"
#include "core/util/text.h"

namespace moxal {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kFallbackDefaultLayout =
    "<!doctype html>\n"
    "<html lang=\"en\">\n"
    "<head>\n"
    "  <meta charset=\"utf-8\" />\n"
    "  <title>{{ site.title }}</title>\n"
    "</head>\n"
    "<body>\n"
    "  {{ content }}\n"
    "</body>\n"
    "</html>\n";

}  // namespace

// The initializers read members set before them: `theme_root_` needs `bundle_root_`, and the
// copier needs `assets_dir_`. Members are initialized in the order the class declares them, so
// reordering the declarations would build paths from empty ones.
JekyllExporter::JekyllExporter(fs::path bundle_root, fs::path templates_root)
    : bundle_root_(std::move(bundle_root)),
      theme_root_(bundle_root_ / "jekyll-theme"),
      templates_root_(std::move(templates_root)),
      layouts_dir_(theme_root_ / "_layouts"),
      includes_dir_(theme_root_ / "_includes"),
      assets_dir_(theme_root_ / "assets"),
      static_copier_({assets_dir_, "assets", static_assets::public_prefix_under("/assets")}) {}

void JekyllExporter::init_from_skeleton() {
    // The skeleton is looked up before anything is cleared, so a lookup that throws leaves the
    // existing bundle as it was.
    fs::path skeleton = find_theme_skeleton(templates_root_, "Jekyll");
    clear_theme_folder(bundle_root_);  // the theme folder sits inside the bundle
    fs_utils::copy_tree(skeleton, theme_root_);
}

void JekyllExporter::copy_static_folder(const fs::path& source) {
    static_copier_.copy_static_folder(source);
}

// The template's pagination partial becomes page links over the paginator.
void JekyllExporter::write_partial(const std::string& name, const std::string& content) {
    // Case and outer blanks are ignored for the comparison alone; the file name below uses `name`
    // as given, so "Pagination" is converted and written to `Pagination.html`.
    const std::string text =
        text::to_lower(text::trim(name)) == "pagination" ? jekyll_page_links(content) : content;
    fs_utils::write_text_file(fs_utils::contained_path(includes_dir_, name + ".html"), text,
                              fs_utils::LineEnds::Native);
}

// jekyll-paginate pages site.posts only: a posts list gets its settings, any
// other collection keeps its whole list.
bool JekyllExporter::record_paginated_list(const std::string& section,
                                           const std::string& collection, int page_size) {
    const std::string name = text::trim(collection);
    if (name != "posts" && name != "_posts") {
        // False tells the caller that no paging was set up for this list, and no file is written.
        return false;
    }
    fs_utils::write_text_file(theme_root_ / "_config.yml",
                              jekyll_pagination_config(section, page_size),
                              fs_utils::LineEnds::Native);
    return true;
}

void JekyllExporter::write_template(const std::string& path, const std::string& content, bool raw) {
    // Raw content keeps LF line ends on every platform; other templates get the platform's own.
    fs_utils::write_text_file(fs_utils::contained_path(theme_root_, path), content,
                              raw ? fs_utils::LineEnds::LF : fs_utils::LineEnds::Native);
}

void JekyllExporter::write_layout(const std::string& name, const std::string& content) {
    fs_utils::write_text_file(fs_utils::contained_path(layouts_dir_, jekyll_layout_file(name)),
                              jekyll_layout_text(name, content), fs_utils::LineEnds::Native);
}

void JekyllExporter::ensure_default_includes(const std::vector<std::string>& partial_names) {
    fs::path layout = layouts_dir_ / "default.html";
    std::error_code ec;
    // With the error code overload a missing or unreadable path counts as no layout instead of
    // throwing, and the includes are then skipped.
    if (!fs::is_regular_file(layout, ec)) {
        return;
    }
    std::string updated =
        jekyll_add_default_includes(liquid::read_generated_text(layout), partial_names);
    fs_utils::write_text_file(layout, updated, fs_utils::LineEnds::Native);
}

void JekyllExporter::ensure_fallbacks() {
    fs::path layout = layouts_dir_ / "default.html";
    std::error_code ec;
    // An existing layout is never overwritten. A fallback written before `ensure_default_includes`
    // runs can still receive the partials; one written after it has none.
    if (!fs::exists(layout, ec)) {
        fs_utils::write_text_file(layout, kFallbackDefaultLayout, fs_utils::LineEnds::Native);
    }
}

void JekyllExporter::write_theme_metadata(const std::string& theme_name) {
    fs_utils::write_text_file(theme_root_ / "README.md", jekyll_readme(theme_name),
                              fs_utils::LineEnds::Native);
}

std::string jekyll_layout_file(const std::string& name) {
    // "base" must map to `default.html`, since the shared front matter says `layout: default`.
    // "page" and "single" share one file, so the later write of the two wins.
    if (name == "base") {
        return "default.html";
    }
    if (name == "page" || name == "single") {
        return "page.html";
    }
    return name + ".html";  // "post", a section name, a section's extra layout
}

std::string jekyll_layout_text(const std::string& name, const std::string& content) {
    // The base layout is the outermost one: with `layout: default` in its front matter it would
    // name itself as its own parent.
    if (name == "base") {
        return liquid::strip_front_matter(content);
    }
    return liquid::finish_child_layout(content, kJekyllDefaultFrontMatter);
}

std::string jekyll_add_default_includes(std::string layout,
                                        const std::vector<std::string>& partial_names) {
    // These strings are both the text inserted and the text searched for, so a layout that already
    // holds the exact tag gets no second one.
    return liquid::add_default_includes(
        std::move(layout), partial_names,
        {"{% include nav.html %}", "{% include footer.html %}", "{% include scripts.html %}"});
}

std::string jekyll_readme(const std::string& theme_name) {
    std::string name = text::trim(theme_name);
    if (name.empty()) {
        name = "Moxal Theme";
    }
    return "# Moxal Jekyll Theme Bundle\n\nTheme: " + name + "\n\nGenerated by Moxal.\n";
}

}  // namespace moxal
