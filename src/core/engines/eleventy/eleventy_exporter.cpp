/*
 * Builds the theme bundle on disk, with each configured folder name applied as a path under the
 * theme root. Clearing and copying the skeleton comes first, because files written before it would
 * be cleared away. Partials and layouts are reshaped for Eleventy as they are written, while
 * templates go out as given. The later steps work on the base layout already on disk: one adds
 * missing includes to it, the other supplies it when absent. The free functions at the end hold
 * the naming and text rules for layouts and touch no files.
 */
#include "core/engines/eleventy/eleventy_exporter.h"

#include <system_error>

#include "core/engines/eleventy/eleventy_adapter.h"
#include "core/engines/eleventy/eleventy_page_links.h"
#include "core/engines/eleventy/eleventy_theme_files.h"
#include "core/engines/liquid/liquid_theme_text.h"
#include "core/engines/static_assets/theme_skeleton.h"
#include "core/util/error.h"
#include "core/util/fs_utils.h"
#include "core/util/text.h"

namespace moxal {

namespace fs = std::filesystem;

namespace {

// Holds `{{ content }}`, without which layouts based on `base.liquid` would have nowhere to
// appear. It is written as it stands, without passing through eleventy_layout_text.
constexpr std::string_view kFallbackBaseLayout =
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

// A list holding only empty names becomes an empty list, which the configuration answers with its
// "blog" default.
std::vector<std::string> without_empty(std::vector<std::string> names) {
    std::erase_if(names, [](const std::string& n) { return n.empty(); });
    return names;
}

}  // namespace

// The copier's paths are built from the member theme_root_, since the parameter has already been
// moved from. This relies on theme_root_ being declared before static_copier_ in the class.
EleventyExporter::EleventyExporter(fs::path theme_root, fs::path templates_root,
                                   EleventyFolders folders, std::vector<std::string> section_names)
    : theme_root_(std::move(theme_root)),
      templates_root_(std::move(templates_root)),
      folders_(std::move(folders)),
      section_names_(without_empty(std::move(section_names))),
      static_copier_(
          {theme_root_ / "assets", "assets", static_assets::public_prefix_under("/assets")}) {}

// Normalising keeps a trailing separator, so "out/mytheme/" has an empty file name; its parent
// "out/mytheme" then gives "mytheme".
std::string EleventyExporter::theme_folder_name() const {
    fs::path clean = theme_root_.lexically_normal();
    if (!clean.has_filename()) {
        clean = clean.parent_path();  // a trailing separator
    }
    return clean.filename().string();
}

// The skeleton is looked up before the folder is cleared, so a lookup that throws leaves the
// earlier output untouched.
void EleventyExporter::init_from_skeleton() {
    fs::path skeleton = find_theme_skeleton(templates_root_, "Eleventy");
    clear_theme_folder(theme_root_);
    copy_skeleton(skeleton);
}

// The skeleton's own `_layouts` and `_includes` land in the configured
// folders, so that its base layout is the theme's base layout whatever the
// layouts folder is called and no unused copy is left where Eleventy would
// render it as a page.
void EleventyExporter::copy_skeleton(const fs::path& skeleton) const {
    fs::create_directories(theme_root_);
    std::error_code ec;
    for (auto it = fs::directory_iterator(skeleton, ec); !ec && it != fs::directory_iterator();
         it.increment(ec)) {
        std::string name = it->path().filename().string();
        std::string target = name == "_layouts"    ? folders_.layouts
                             : name == "_includes" ? folders_.includes
                                                   : name;
        // Only top-level entries are renamed. With layouts set to "src/layouts", the skeleton's
        // `_layouts/base.liquid` lands in `src/layouts/base.liquid`, where base_layout_path looks
        // for it.
        fs::path dest = fs_utils::contained_path(theme_root_, target);
        // A separate error code keeps a failed type query from ending the loop through `ec`. Such
        // an entry counts as a file and goes to the file copy.
        std::error_code type_ec;
        if (fs::is_directory(it->path(), type_ec)) {
            fs_utils::copy_tree(it->path(), dest);
        } else {
            fs_utils::copy_file_with_times(it->path(), dest);
        }
    }
    // A failure to open or advance the listing merely ends the loop, so it is reported here;
    // entries copied before it stay in place.
    if (ec) {
        throw FileError("Cannot list folder " + skeleton.string() + ": " + ec.message());
    }
}

void EleventyExporter::copy_static_folder(const fs::path& source) {
    static_copier_.copy_static_folder(source);
}

// The template's pagination partial becomes page links over `pagination`.
void EleventyExporter::write_partial(const std::string& name, const std::string& content) {
    // Case and outer spaces are ignored for this test only; the file keeps the name as given, so
    // "Pagination" is written as "Pagination.liquid".
    const std::string text =
        text::to_lower(text::trim(name)) == "pagination" ? eleventy_page_links(content) : content;
    fs_utils::write_text_file(
        fs_utils::contained_path(theme_root_, folders_.includes + "/" + name + ".liquid"), text,
        fs_utils::LineEnds::Native);
}

// The path is relative to the theme root, not to the layouts folder, and the content gets no front
// matter here. Raw text keeps LF line ends.
void EleventyExporter::write_template(const std::string& path, const std::string& content,
                                      bool raw) {
    fs_utils::write_text_file(fs_utils::contained_path(theme_root_, path), content,
                              raw ? fs_utils::LineEnds::LF : fs_utils::LineEnds::Native);
}

void EleventyExporter::write_layout(const std::string& name, const std::string& content) {
    fs::path file =
        fs_utils::contained_path(theme_root_, folders_.layouts + "/" + eleventy_layout_file(name));
    fs_utils::write_text_file(file, eleventy_layout_text(name, content),
                              fs_utils::LineEnds::Native);
}

fs::path EleventyExporter::base_layout_path() const {
    return fs_utils::contained_path(theme_root_, folders_.layouts + "/base.liquid");
}

void EleventyExporter::ensure_default_includes(const std::vector<std::string>& partial_names) {
    fs::path layout = base_layout_path();
    std::error_code ec;
    // A missing base layout is left to ensure_fallbacks. Because that step adds no includes
    // itself, a fallback written after this call has none.
    if (!fs::is_regular_file(layout, ec)) {
        return;
    }
    std::string updated =
        eleventy_add_default_includes(liquid::read_generated_text(layout), partial_names);
    fs_utils::write_text_file(layout, updated, fs_utils::LineEnds::Native);
}

void EleventyExporter::ensure_fallbacks() {
    fs::path layout = base_layout_path();
    std::error_code ec;
    // Anything already at that path is kept, so a base layout from the skeleton or the template
    // wins over the fallback.
    if (!fs::exists(layout, ec)) {
        fs_utils::write_text_file(layout, kFallbackBaseLayout, fs_utils::LineEnds::Native);
    }
}

void EleventyExporter::write_theme_metadata(const std::string& theme_name) {
    std::string folder = theme_folder_name();
    // The configuration uses the folder's name on disk for its paths; the display name passed in
    // reaches only the read-me.
    fs_utils::write_text_file(theme_root_ / "eleventy.config.js",
                              eleventy_config_js(folder, folders_, section_names_),
                              fs_utils::LineEnds::Native);
    fs_utils::write_text_file(theme_root_ / "README.md",
                              eleventy_readme(theme_name, folder, folders_),
                              fs_utils::LineEnds::Native);
}

// "page" and "single" share one file, so whichever is written last stays. Other names, such as
// "post", simply gain the extension.
std::string eleventy_layout_file(const std::string& name) {
    if (name == "base") {
        return "base.liquid";
    }
    if (name == "page" || name == "single") {
        return "single.liquid";
    }
    return name + ".liquid";
}

std::string eleventy_layout_text(const std::string& name, const std::string& content) {
    // The shared front matter would make `base.liquid` name itself as its own layout, so the base
    // takes a separate path.
    if (name == "base") {
        return liquid::strip_front_matter(content);
    }
    return liquid::finish_child_layout(content, kEleventyBaseFrontMatter);
}

std::string eleventy_add_default_includes(std::string layout,
                                          const std::vector<std::string>& partial_names) {
    // The tags use the quoted form with the extension, matching the files write_partial creates
    // for "nav", "footer" and "scripts".
    return liquid::add_default_includes(
        std::move(layout), partial_names,
        {"{% include \"nav.liquid\" %}", "{% include \"footer.liquid\" %}",
         "{% include \"scripts.liquid\" %}"});
}

}  // namespace moxal
