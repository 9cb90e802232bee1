/*
 * Turns converted template text into the files of an Astro theme folder. Each writer prepares its
 * text for the place it will have in the theme and hands it to write_text, which drops the literal
 * marks last. Partials must be written before the layouts and pages that use them, since
 * preparation sees just the component names and pagination template registered so far.
 * ensure_default_includes then edits the base layout and pages already on disk. finalize_project
 * comes last, because the content config depends on the folders that copy_section_content
 * recorded.
 */
#include "core/engines/astro/astro_exporter.h"

#include <algorithm>
#include <system_error>

#include "core/engines/astro/astro_collections.h"
#include "core/engines/astro/astro_frontmatter.h"
#include "core/engines/astro/astro_literal.h"
#include "core/engines/astro/astro_names.h"
#include "core/engines/astro/astro_navigation.h"
#include "core/engines/astro/astro_pagination.h"
#include "core/engines/astro/astro_static_assets.h"
#include "core/engines/static_assets/theme_skeleton.h"
#include "core/html/node.h"
#include "core/project/manifest.h"
#include "core/util/error.h"
#include "core/util/fs_utils.h"
#include "core/util/regex.h"
#include "core/util/text.h"

namespace moxal {

namespace fs = std::filesystem;

namespace {

// These paths are relative to the theme root. They are joined to theme_root_ for disk access and
// also passed unjoined as the ends of relative imports, so they must stay relative.
const fs::path kBaseLayout = "src/layouts/BaseLayout.astro";
const fs::path kComponents = "src/components";
const fs::path kPages = "src/pages";
const fs::path kContent = "src/content";
const fs::path kNavComponent = "src/components/Nav.astro";
const fs::path kNavigationData = "src/config/navigation.ts";
const fs::path kContentConfig = "src/content.config.ts";

// The slot is what lets a page wrapped in this layout show its own content.
constexpr std::string_view kFallbackBaseLayout =
    "---\n"
    "---\n"
    "<!doctype html>\n"
    "<html lang=\"en\">\n"
    "  <head><meta charset=\"utf-8\" /></head>\n"
    "  <body><slot /></body>\n"
    "</html>\n";

// Every text file this class writes itself goes through here. The marks must last until all
// preparation steps have run, so they are dropped only at this point; text read back from disk
// therefore no longer shows which parts were literal.
void write_text(const fs::path& path, const std::string& text) {
    fs_utils::write_text_file(path, astro::drop_literal_marks(text), fs_utils::LineEnds::LF);
}

// Line ends are normalized on reading so that the text edits and the before/after comparison in
// clean_pages deal with "\n" alone.
std::string read_text(const fs::path& path) {
    return text::replace_all(fs_utils::read_utf8_file(path), "\r\n", "\n");
}

// With the error_code overload, a missing or unreadable path counts as "no file" instead of
// throwing.
bool is_file(const fs::path& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

}  // namespace

AstroExporter::AstroExporter(fs::path theme_root, fs::path templates_root, AstroAdapter& adapter,
                             std::vector<std::string> section_names)
    : theme_root_(std::move(theme_root)),
      templates_root_(std::move(templates_root)),
      adapter_(adapter) {
    // An empty name would later become a collection with an empty key in the content config.
    for (std::string& name : section_names) {
        if (!name.empty()) {
            section_names_.push_back(std::move(name));
        }
    }
}

// Names and paths come from the template and the manifest; none may lead the
// write out of the theme folder.
fs::path AstroExporter::inside_theme(const std::string& relative) const {
    return fs_utils::contained_path(theme_root_, relative);
}

void AstroExporter::init_from_skeleton() {
    reset_theme_from_skeleton(theme_root_, find_theme_skeleton(templates_root_, "Astro", false));
    // The bundle goes into a project that has its own project files.
    for (const char* project_file : {"package.json", "astro.config.mjs"}) {
        fs_utils::remove_tree(theme_root_ / project_file);
    }
}

void AstroExporter::copy_static_folder(const fs::path& source) {
    astro::copy_static_folder(source, theme_root_ / "public" / "assets");
}

// Takes a snapshot of the partials registered so far. A partial written later is absent from it,
// and texts prepared earlier are not revisited to add it.
astro::ComponentContext AstroExporter::context_for(const fs::path& owner) const {
    astro::ComponentContext context{owner, {}, _pagination_template};
    for (const auto& [partial, component] : _component_names) {
        context.components.push_back(component);
    }
    return context;
}

// Returns true whether or not a title was found; without one the adapter's site title is left as
// it was.
bool AstroExporter::record_source_html(const std::string& html) {
    auto doc = html::Document::parse(html);
    if (const html::Node* title = doc->root()->find_first_tag("title")) {
        adapter_.set_site_title(title->text());
    }
    return true;
}

void AstroExporter::write_partial(const std::string& name, const std::string& content) {
    // The match ignores case and outer white space, so " Pagination " counts too. No component is
    // registered and no file is written for it, and a later pagination partial replaces the stored
    // template.
    if (text::to_lower(text::trim(name)) == "pagination") {
        _pagination_template = content;  // rendered into each paginated list instead
        return;
    }
    std::string component = adapter_.component_name(name);
    // Writing the same partial name again updates its entry in place, which keeps the list in
    // first-written order and free of repeated names. The comparison is exact here, unlike the one
    // in component_for.
    auto known = std::find_if(_component_names.begin(), _component_names.end(),
                              [&](const auto& entry) { return entry.first == name; });
    if (known != _component_names.end()) {
        known->second = component;
    } else {
        _component_names.emplace_back(name, component);
    }
    // The name is registered before this point, so the component's own name is part of its
    // context.
    fs::path rel = kComponents / (component + ".astro");
    write_text(inside_theme(rel.generic_string()),
               astro::prepare_component(content, context_for(rel)));
}

// Builds the page text without writing it. The result can still hold literal marks, which
// write_text removes. With `raw` set, the layout token, the added route code and the component
// preparation are skipped, but the pagination, taxonomy and helper steps still run.
std::string AstroExporter::prepare_page(const std::string& rel_path, const std::string& content,
                                        bool raw) const {
    // Backslashes become slashes first, so "src\pages\index.astro" is split into the same folders
    // on every platform; the route test and the relative imports both depend on that.
    fs::path rel = fs::path(text::replace_all(rel_path, "\\", "/")).lexically_normal();
    bool entry_route = astro::is_entry_route(rel);
    std::string text = content;
    if (!raw) {
        // The import depends on the page's depth: "src/pages/index.astro" gets
        // "../layouts/BaseLayout.astro", while "src/pages/blog/index.astro" gets
        // "../../layouts/BaseLayout.astro".
        text = text::replace_all(text, AstroAdapter::kBaseLayoutToken,
                                 astro::relative_import_path(rel, kBaseLayout));
        if (entry_route) {
            text = astro::add_entry_route(astro::replace_content_slot(text), rel);
        }
        text = astro::prepare_component(text, context_for(rel));
    }
    // The template is empty when no pagination partial has been written yet.
    text = astro::replace_pagination_marker(text, _pagination_template);
    if (entry_route) {
        // For a raw page this is the first slot replacement. For other entry routes it is a second
        // pass, over the text as preparation and pagination left it.
        text = astro::bind_taxonomy_text(astro::replace_content_slot(text));
    }
    // This has to follow all the steps that can add frontmatter: the same `const` declared twice
    // in one script block is a syntax error.
    return astro::unique_frontmatter_functions(text);
}

void AstroExporter::write_template(const std::string& path, const std::string& content, bool raw) {
    write_text(inside_theme(path), prepare_page(path, content, raw));
}

std::string AstroExporter::prepare_layout(const std::string& name, const std::string& content,
                                          const fs::path& owner) const {
    // The base layout is the page frame itself, so it is not unwrapped and gets no added slot.
    if (name == "base") {
        return astro::prepare_component(content, context_for(owner));
    }
    std::string text = astro::prepare_component(astro_unwrap_layout(content), context_for(owner));
    // Astro renders a layout's children only where a default slot stands. A named slot such as
    // `<slot name="side" />` matches neither spelling, so the default one is still added.
    if (!text::contains(text, "<slot />") && !text::contains(text, "<slot/>")) {
        // Trailing white space goes first, so "<main></main>\n\n" ends as "<main></main>\n<slot
        // />\n" without a blank line between.
        while (!text.empty() && text::is_ascii_space(text.back())) {
            text.pop_back();
        }
        text += "\n<slot />\n";
    }
    return text;
}

void AstroExporter::write_layout(const std::string& name, const std::string& content) {
    // "page" and "single" share one file, so whichever is written later replaces the other. Any
    // other name is kept as it is, case included: "archive" gives "archive.astro".
    std::string file = name == "base"                       ? "BaseLayout.astro"
                       : name == "page" || name == "single" ? "SingleLayout.astro"
                                                            : name + ".astro";
    fs::path rel = fs::path("src/layouts") / file;
    write_text(inside_theme(rel.generic_string()), prepare_layout(name, content, rel));
}

// `partial_name` must already be trimmed and lower-cased, as only the stored names are normalized
// here. The first match in written order wins, and the adapter's name is used when no such partial
// was registered.
std::string AstroExporter::component_for(const std::string& partial_name) const {
    for (const auto& [partial, component] : _component_names) {
        if (text::to_lower(text::trim(partial)) == partial_name) {
            return component;
        }
    }
    return adapter_.component_name(partial_name);
}

// Needs the base layout on disk and does nothing without it. Pages should be written before this
// runs, since clean_pages visits just the ones that exist by then.
void AstroExporter::ensure_default_includes(const std::vector<std::string>& partial_names) {
    fs::path layout = theme_root_ / kBaseLayout;
    if (!is_file(layout)) {
        return;
    }
    std::vector<std::pair<std::string, std::string>> wanted;
    for (const std::string& raw : partial_names) {
        std::string name = text::to_lower(text::trim(raw));
        // Only these three partials are placed in the base layout; other names in the list are
        // ignored.
        if (name == "nav" || name == "footer" || name == "scripts") {
            wanted.emplace_back(name, component_for(name));
        }
    }
    // The layout on disk is already prepared: preparing it again would decode
    // the template's character references a second time ("&quot;" in a value
    // would close it) and turn its quoted "{x}" values into expressions. Only
    // the imports of the added components are new.
    std::string text = astro_add_default_includes(read_text(layout), wanted);
    write_text(layout, astro::add_component_imports(text, kBaseLayout,
                                                    context_for(kBaseLayout).components));
    std::vector<std::string> components;
    components.reserve(wanted.size());
    for (const auto& [name, component] : wanted) {
        components.push_back(component);
    }
    clean_pages(components);
}

// The base layout now renders these components on every page; pages that
// rendered them themselves would show them twice.
void AstroExporter::clean_pages(const std::vector<std::string>& components) const {
    fs::path pages = theme_root_ / kPages;
    std::error_code ec;
    if (components.empty() || !fs::is_directory(pages, ec)) {
        return;
    }
    // The paths are collected before any file is rewritten, so the directory does not change while
    // it is being walked.
    std::vector<fs::path> files;
    // A failed step sets `ec` and ends the walk without throwing; the pages found up to then are
    // still cleaned.
    for (auto it = fs::recursive_directory_iterator(pages, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (it->is_regular_file(ec) && it->path().extension() == ".astro") {
            files.push_back(it->path());
        }
    }
    // Directory order differs between file systems; sorting makes the order of the rewrites
    // repeatable.
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        std::string before = read_text(file);
        std::string after = astro_remove_components(before, components);
        if (after != before) {
            write_text(file, after);
        }
    }
}

// Anything that exists at the layout path is left alone. Run before ensure_default_includes, the
// fallback receives the default components as well; run after it, the fallback stays as plain as
// above.
void AstroExporter::ensure_fallbacks() {
    fs::path layout = theme_root_ / kBaseLayout;
    std::error_code ec;
    if (!fs::exists(layout, ec)) {
        write_text(layout, std::string(kFallbackBaseLayout));
    }
}

void AstroExporter::write_theme_metadata(const std::string& theme_name) {
    write_text(theme_root_ / "README.md", astro_readme(theme_name));
}

// Returns true for a blank section as well; a name that is not a single folder throws. Outer
// slashes are trimmed before that check, so "/blog/" is accepted as "blog" while "blog/news" is
// refused.
bool AstroExporter::copy_section_content(const fs::path& source_root, const std::string& section) {
    std::string name = astro::trim_slashes(section);
    if (name.empty()) {
        return true;
    }
    // The name is a folder of the template and of src/content, never a path.
    if (name == "." || name == ".." || name.find_first_of("/\\") != std::string::npos) {
        throw Error("Section name is not a folder name: '" + section + "'");
    }
    std::string copied = astro::copy_section_markdown(source_root, name, theme_root_ / kContent);
    std::error_code ec;
    // Only a folder that really exists below src/content is recorded, and only once, because
    // write_content_config builds collections from this list.
    if (!copied.empty() && fs::is_directory(theme_root_ / kContent / copied, ec) &&
        std::find(content_folders_.begin(), content_folders_.end(), copied) ==
            content_folders_.end()) {
        content_folders_.push_back(copied);
    }
    return true;
}

bool AstroExporter::finalize_project(const Manifest& manifest) {
    write_navigation(manifest);
    write_content_config();
    return true;
}

// The manifest supplies fallback items and an existing Nav.astro supplies its own items and
// actions. Both are merged into navigation.ts, and the component is then rewired to import that
// data.
void AstroExporter::write_navigation(const Manifest& manifest) const {
    std::vector<astro::NavItem> fallback =
        astro::fallback_nav_items(manifest, section_names_, theme_root_ / kContent);
    fs::path component_file = theme_root_ / kNavComponent;
    bool has_component = is_file(component_file);
    std::string component_text = has_component ? read_text(component_file) : std::string();
    // Without a component its items and actions are empty, so the data file rests on the fallback
    // items alone.
    astro::NavigationComponent component =
        has_component ? astro::read_navigation_component(component_text, fallback)
                      : astro::NavigationComponent{};
    write_text(
        theme_root_ / kNavigationData,
        astro::navigation_ts(astro::merge_nav_items(component.items, fallback), component.actions));
    if (!has_component) {
        return;
    }
    std::string module = astro::relative_import_path(kNavComponent, kNavigationData);
    // The path is "../config/navigation.ts", and cutting three characters leaves
    // "../config/navigation". The count fits only while kNavigationData ends in ".ts".
    module.erase(module.size() - 3);  // without ".ts"
    // An empty result means there is nothing to write back, and Nav.astro stays untouched.
    if (std::optional<std::string> wired =
            astro::wire_navigation_component(component_text, !component.actions.empty(), module)) {
        write_text(component_file, *wired);
    }
}

// A config already in the theme is kept. Otherwise copy_section_content must have run for all
// sections, or the real case of their folders is unknown here.
void AstroExporter::write_content_config() const {
    fs::path config = theme_root_ / kContentConfig;
    std::error_code ec;
    if (fs::exists(config, ec)) {
        return;
    }
    // Collections are named by the lower-cased section names; their content
    // keeps the folder's own case.
    auto folder_for = [this](const std::string& key) {
        // With "Blog" copied, the key "blog" yields "Blog". If no copied folder matches, the key
        // itself serves as the folder name.
        for (const std::string& folder : content_folders_) {
            if (astro::collection_key(folder) == key) {
                return folder;
            }
        }
        return key;
    };
    std::vector<astro::ContentCollection> collections;
    for (const std::string& name : section_names_) {
        collections.push_back(
            {astro::collection_key(name), folder_for(astro::collection_key(name))});
    }
    // Post types have pages that read their folder's collection as well.
    for (const std::string& folder : content_folders_) {
        // A folder that belongs to a section was already added above, so section "blog" with
        // folder "Blog" passes the pair "blog", "Blog" to content_config twice.
        collections.push_back({astro::collection_key(folder), folder});
    }
    write_text(config, astro::content_config(collections));
}

}  // namespace moxal
