#include "core/engines/publii/publii_exporter.h"

#include <algorithm>
#include <system_error>

#include "core/engines/publii/publii_fallbacks.h"
#include "core/engines/publii/publii_frame.h"
#include "core/engines/publii/publii_page_frame.h"
#include "core/engines/publii/publii_text.h"
#include "core/engines/static_assets/static_folder_copy.h"
#include "core/engines/static_assets/theme_skeleton.h"
#include "core/html/node.h"
#include "core/util/error.h"
#include "core/util/fs_utils.h"
#include "core/util/text.h"

namespace moxal {

namespace fs = std::filesystem;

using fs_utils::contained_path;

namespace {

bool is_reserved_partial(const std::string& name) {
    return name == "menu" || name == "header" || name == "sidebar" || name == "pagination";
}

// A container of bare script elements gives the script elements alone, so a
// source that wraps its scripts in a div yields a partial of script tags.
std::string unwrap_scripts(const std::string& content) {
    publii::TagHandlebarsGuard guard;
    auto doc = html::Document::parse(guard.protect(content));
    std::vector<html::Node*> top = doc->root()->element_children();
    if (top.size() != 1 || top[0]->is("script")) {
        return content;
    }
    int scripts = 0;
    for (html::Node* child : top[0]->children()) {
        if (child->is("script")) {
            ++scripts;
        } else if (!child->is_text() || !text::trim(child->data()).empty()) {
            return content;
        }
    }
    return scripts > 0 ? guard.restore(text::trim(top[0]->inner_html())) : content;
}

}  // namespace

PubliiExporter::PubliiExporter(fs::path theme_root, fs::path templates_root)
    : theme_root_(std::move(theme_root)),
      templates_root_(std::move(templates_root)),
      partials_dir_(theme_root_ / "partials"),
      assets_dir_(theme_root_ / "assets") {}

void PubliiExporter::init_from_skeleton() {
    reset_theme_from_skeleton(theme_root_, find_theme_skeleton(templates_root_, "Publii"));
}

bool PubliiExporter::set_project_name(const std::string& name) {
    std::string slug = publii::slugify(name);
    project_slug_ = slug.empty() ? "moxal" : slug;
    return true;
}

void PubliiExporter::write_partial(const std::string& name, const std::string& content) {
    const std::string file = publii::partial_file_name(name);
    std::string partial = text::to_lower(file);
    if (is_reserved_partial(partial)) {
        conversion_warnings_.push_back("Source partial '" + partial +
                                       "' uses a Publii reserved partial name; Moxal normalized "
                                       "or augmented it for Publii.");
    }
    written_partials_.insert(partial);
    std::string text = partial == "scripts" ? unwrap_scripts(content) : content;
    publii::write_text(contained_path(partials_dir_, file + ".hbs"), text);
}

std::string PubliiExporter::footer_partial_for(const std::string& template_path) const {
    auto it = template_partial_overrides_.find(template_path);
    if (it != template_partial_overrides_.end()) {
        auto footer = it->second.find("footer");
        if (footer != it->second.end()) {
            return footer->second;
        }
    }
    return "footer";
}

std::string PubliiExporter::framed(const std::string& template_path,
                                   const std::string& content) const {
    std::string start = text::to_lower(text::trim(content));
    if (start.starts_with("<!doctype") || start.starts_with("<html")) {
        return content;  // a complete document is written as it is
    }
    std::string out = content;
    // A blank text gets no frame here (the fallback step frames it later) but
    // its context block all the same.
    if (!start.empty() && !publii::is_framed_or_document(content)) {
        publii::FrameIncludes includes = publii::frame_includes(partials_dir_, written_partials_);
        out =
            publii::page_frame(content, template_path, includes, footer_partial_for(template_path),
                               base_frame_ ? &*base_frame_ : nullptr);
    }
    return publii::context_block(out, template_path);
}

void PubliiExporter::write_template(const std::string& path, const std::string& content, bool raw) {
    fs::path target = contained_path(theme_root_, path);
    if (raw) {
        fs_utils::write_text_file(target, content, fs_utils::LineEnds::LF);
        return;
    }
    bool handlebars = target.extension() == ".hbs";
    if (!handlebars) {
        publii::write_text(target, content);
        return;
    }
    // A page that closes with a footer of its own shows that one: it becomes
    // the page's footer partial in place of the site's (completed with the
    // document's end like every footer partial).
    std::string page = content;
    if (footer_partial_for(path) == "footer") {
        if (auto split = publii::split_own_footer(content)) {
            std::string name = "footer-" + publii::slugify(target.stem().string());
            write_partial(name, split->second);
            template_partial_overrides_[path]["footer"] = name;
            page = split->first;
        }
    }
    if (!base_frame_) {
        written_before_frame_[path] = page;
    }
    publii::write_text(target, framed(path, page));
}

// The base layout gives no file: the head and footer partials carry the
// document, and its body around the main content becomes the frame of every
// root template, those written before it included.
void PubliiExporter::write_layout(const std::string& name, const std::string& content) {
    if (name == "base") {
        base_frame_ = publii::base_frame(content, publii::kLayoutPlaceholder);
        if (base_frame_) {
            for (const auto& [path, text] : written_before_frame_) {
                publii::write_text(contained_path(theme_root_, path), framed(path, text));
            }
            written_before_frame_.clear();
        }
        return;
    }
    std::string file = name == "page" || name == "single" ? "page.hbs"
                       : name == "post"                   ? "post.hbs"
                                                          : name + ".hbs";
    if (!base_frame_) {
        written_before_frame_[file] = content;
    }
    publii::write_text(contained_path(theme_root_, file), framed(file, content));
}

bool PubliiExporter::set_template_partial_override(const std::string& template_path,
                                                   const std::string& partial_type,
                                                   const std::string& partial_name) {
    std::string path = text::trim(template_path);
    std::string type = text::to_lower(text::trim(partial_type));
    std::string partial = text::trim(partial_name);
    if (!path.empty() && !type.empty() && !partial.empty()) {
        template_partial_overrides_[path][type] = partial;
    }
    return true;
}

void PubliiExporter::copy_static_folder(const fs::path& source) {
    std::error_code ec;
    if (!fs::is_directory(source, ec)) {
        return;
    }
    fs::create_directories(assets_dir_, ec);
    std::string name = static_assets::static_folder_name(source);
    auto destination_of = [this](const std::string& folder) {
        return text::iequals(folder, "assets") ? assets_dir_ : assets_dir_ / folder;
    };
    copy_assets_entry(source, destination_of(name));
    // References into a sibling folder follow it wherever it was copied
    // ("../assets/img/x.jpg" from css/ once assets/ is merged).
    static_assets::rewrite_sibling_references(source, destination_of(name), destination_of);
}

// Merges `source` into `destination` entry by entry; files already there and
// not overwritten stay (the skeleton's stylesheets, earlier static folders).
void PubliiExporter::copy_assets_entry(const fs::path& source, const fs::path& destination) {
    std::error_code ec;
    if (fs::is_directory(source, ec)) {
        fs::create_directories(destination, ec);
        std::vector<fs::path> entries;
        for (const auto& entry : fs::directory_iterator(source, ec)) {
            entries.push_back(entry.path());
        }
        std::sort(entries.begin(), entries.end());
        for (const fs::path& entry : entries) {
            copy_assets_entry(entry, destination / entry.filename());
        }
        return;
    }
    if (!fs::is_regular_file(source, ec)) {
        return;  // dangling links and special files
    }
    std::string relative = destination.lexically_relative(assets_dir_).generic_string();
    if (relative == "css/style.css") {
        // The source's main stylesheet sits beside the skeleton's instead of
        // replacing it; asset URLs follow the new name.
        asset_renames_[relative] = "css/" + project_slug_ + "-style.css";
    }
    auto renamed = asset_renames_.find(relative);
    fs::path target = renamed == asset_renames_.end() ? destination : assets_dir_ / renamed->second;
    fs_utils::copy_file_with_times(source, target);
}

bool PubliiExporter::record_source_html(const std::string& html) {
    auto doc = html::Document::parse(html);
    for (html::Node* link : doc->root()->find_all_tag("link")) {
        bool stylesheet = false;
        for (const std::string& rel : text::split_whitespace(link->attr_or("rel"))) {
            stylesheet = stylesheet || text::iequals(rel, "stylesheet");
        }
        if (!stylesheet) {
            continue;
        }
        std::optional<std::string> name =
            publii::stylesheet_name(text::trim(link->attr_or("href")), asset_renames_);
        if (name && !name->empty() &&
            std::find(source_stylesheet_order_.begin(), source_stylesheet_order_.end(), *name) ==
                source_stylesheet_order_.end()) {
            source_stylesheet_order_.push_back(*name);
        }
    }
    return true;
}

void PubliiExporter::ensure_default_includes(const std::vector<std::string>& partial_names) {
    for (const char* file : {"index.hbs", "post.hbs", "page.hbs"}) {
        fs::path path = theme_root_ / file;
        std::error_code ec;
        if (fs::is_regular_file(path, ec)) {
            publii::write_text(
                path, publii::with_default_includes(publii::read_text(path), partial_names));
        }
    }
}

}  // namespace moxal
