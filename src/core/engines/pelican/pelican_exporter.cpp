#include "core/engines/pelican/pelican_exporter.h"

#include <algorithm>
#include <system_error>

#include "core/engines/pelican/pelican_adapter.h"
#include "core/engines/pelican/pelican_page_links.h"
#include "core/engines/pelican/pelican_theme_files.h"
#include "core/engines/static_assets/static_folder_copy.h"
#include "core/engines/static_assets/theme_skeleton.h"
#include "core/util/error.h"
#include "core/util/fs_utils.h"
#include "core/util/text.h"

namespace moxal {

namespace fs = std::filesystem;

using fs_utils::contained_path;

namespace {

std::vector<std::string> without_empty(std::vector<std::string> slugs) {
    std::vector<std::string> kept;
    for (std::string& slug : slugs) {
        if (!slug.empty()) {
            kept.push_back(std::move(slug));
        }
    }
    return kept;
}

}  // namespace

PelicanExporter::PelicanExporter(fs::path theme_root, fs::path templates_root,
                                 std::vector<std::string> landing_page_slugs,
                                 const std::string& static_root)
    : theme_root_(std::move(theme_root)),
      templates_root_(std::move(templates_root)),
      templates_dir_(theme_root_ / "templates"),
      static_dir_(theme_root_ / "static"),
      landing_page_slugs_(without_empty(std::move(landing_page_slugs))),
      static_root_(pelican_clean_root(static_root)) {
    if (static_root_.empty()) {
        static_root_ = "assets";
    }
}

void PelicanExporter::init_from_skeleton() {
    reset_theme_from_skeleton(theme_root_, find_theme_skeleton(templates_root_, "Pelican"));
}

// Stylesheets are copied as they are: the theme's pages address assets by
// root-relative URLs under the public root, and Pelican serves the theme's
// static folder as one tree. Only references into a sibling static folder
// are re-addressed, relative to where that folder was copied.
void PelicanExporter::copy_static_folder(const fs::path& source) {
    std::error_code ec;
    if (!fs::is_directory(source, ec)) {
        return;
    }
    fs::create_directories(static_dir_, ec);
    if (ec) {
        throw FileError("Cannot create folder " + static_dir_.string() + ": " + ec.message());
    }
    std::string name = static_assets::static_folder_name(source);
    fs::path dest = static_dir_ / name;
    if (name == static_root_) {
        // The entries go into `static/` itself.
        static_assets::merge_folder_into(source, static_dir_);
        dest = static_dir_;
    } else {
        fs_utils::remove_tree(dest);
        fs_utils::copy_tree(source, dest);
    }
    // References into a sibling folder follow it wherever it was copied
    // ("../assets/img/x.jpg" from css/ once assets/ is merged into static/).
    static_assets::rewrite_sibling_references(source, dest, [this](const std::string& folder) {
        return folder == static_root_ ? static_dir_ : static_dir_ / folder;
    });
}

// The template's pagination partial becomes page links over the paginator.
void PelicanExporter::write_partial(const std::string& name, const std::string& content) {
    const std::string text =
        text::to_lower(text::trim(name)) == "pagination" ? pelican_page_links(content) : content;
    fs_utils::write_text_file(contained_path(templates_dir_, name + ".html"), text,
                              fs_utils::LineEnds::Native);
}

bool PelicanExporter::record_paginated_list(const std::string& /*section*/,
                                            const std::string& /*collection*/, int page_size) {
    page_size_ = std::max(page_size, 1);
    return true;
}

// A template whose loop walks articles_page pages through its list: Pelican
// paginates it when PAGINATED_TEMPLATES names it.
void PelicanExporter::write_template(const std::string& path, const std::string& content,
                                     bool raw) {
    if (text::contains(content, "articles_page.object_list")) {
        std::string name = fs::path(path).stem().string();
        if (std::find(paginated_templates_.begin(), paginated_templates_.end(), name) ==
            paginated_templates_.end()) {
            paginated_templates_.push_back(name);
        }
    }
    fs_utils::write_text_file(contained_path(templates_dir_, path), content,
                              raw ? fs_utils::LineEnds::LF : fs_utils::LineEnds::Native);
}

void PelicanExporter::write_layout(const std::string& name, const std::string& content) {
    if (name == "base") {
        // The scaffold's main element holds the generic placeholder when the
        // adapter's own was not used.
        write_template("base.html", text::replace_all(content, "{{ content }}",
                                                      "{% block content %}{% endblock %}"));
    } else if (name == "single") {
        write_template("page.html", content);
    } else if (name == "post") {
        write_template("article.html", content);
    } else {
        write_template(name + ".html", content);
    }
}

void PelicanExporter::ensure_default_includes(const std::vector<std::string>& partial_names) {
    fs::path base = templates_dir_ / "base.html";
    std::error_code ec;
    if (!fs::is_regular_file(base, ec)) {
        return;
    }
    std::string text = text::replace_all(fs_utils::read_utf8_file(base), "\r\n", "\n");
    fs_utils::write_text_file(base, pelican_add_default_includes(text, partial_names),
                              fs_utils::LineEnds::Native);
}

void PelicanExporter::ensure_fallbacks() {
    for (const auto& [file, content] : pelican_fallback_templates()) {
        std::error_code ec;
        if (!fs::exists(templates_dir_ / file, ec)) {
            write_template(file, content);
        }
    }
}

void PelicanExporter::write_theme_metadata(const std::string& theme_name) {
    fs_utils::write_text_file(
        theme_root_ / "themeconf.py",
        pelican_themeconf(landing_page_slugs_, page_size_, paginated_templates_),
        fs_utils::LineEnds::Native);
    fs_utils::write_text_file(theme_root_ / "README.md", pelican_readme(theme_name),
                              fs_utils::LineEnds::Native);
}

}  // namespace moxal
