// The exporter's late steps: fallbacks and the completion of the converted
// templates and partials (ensure_fallbacks), then the theme's description,
// thumbnail and final check.
#include <system_error>

#include "core/engines/publii/publii_config.h"
#include "core/engines/publii/publii_exporter.h"
#include "core/engines/publii/publii_fallbacks.h"
#include "core/engines/publii/publii_frame.h"
#include "core/engines/publii/publii_menus.h"
#include "core/engines/publii/publii_metadata.h"
#include "core/engines/publii/publii_page_frame.h"
#include "core/engines/publii/publii_pagination.h"
#include "core/engines/publii/publii_search.h"
#include "core/engines/publii/publii_text.h"
#include "core/engines/publii/publii_validator.h"
#include "core/util/error.h"
#include "core/util/fs_utils.h"
#include "core/util/text.h"

namespace moxal {

namespace fs = std::filesystem;

// The steps build on each other. Fallbacks are written as bare fragments so that
// frame_root_templates can wrap them, and the partials are completed before it runs. The tag and
// author listings are derived only after posts.hbs is framed, so they copy a whole page and not a
// fragment.
void PubliiExporter::ensure_fallbacks() {
    publii::write_missing_fallbacks(theme_root_);
    std::error_code ec;
    fs::path style = assets_dir_ / "css" / "style.css";
    fs::path skeleton_style = fs::absolute(templates_root_ / "theme_skeleton/assets/css/style.css");
    // This must come before the head partial is completed, because that step links the stylesheets
    // it finds in assets/css. The error code makes a missing file read as false instead of
    // throwing.
    if (!fs::is_regular_file(style, ec) && fs::is_regular_file(skeleton_style, ec)) {
        fs_utils::copy_file_with_times(skeleton_style, style);
    }
    publii::complete_head_partial(theme_root_, source_stylesheet_order_,
                                  base_frame_ ? base_frame_->body_tag : std::string("<body>"));
    publii::wire_navigation(partials_dir_, menu_locations_);
    publii::replace_search_forms_in_partials(partials_dir_);
    publii::wire_footer_menus(partials_dir_, menu_locations_);
    publii::complete_footer_partials(theme_root_, base_frame_ ? base_frame_->tail : std::string());
    publii::complete_pagination_partial(partials_dir_);
    // The framing step takes every .hbs file in the theme root, so base.hbs has to be gone first
    // or it would be considered as a page too. A file that is already absent is no error.
    fs::remove(theme_root_ / "base.hbs", ec);
    frame_root_templates();
    add_context_blocks();
    // The order of these two matters: a listing copied from posts.hbs brings the plain
    // featuredImage blocks with it, and the next step points those above the loop at the tag or
    // the author.
    publii::update_taxonomy_listings(theme_root_);
    publii::localize_taxonomy_featured_images(theme_root_);
    publii::use_feed_image_sizes(theme_root_);
    publii::complete_search_template(theme_root_);
}

// Every root template that is still a fragment becomes a whole page; the
// navigation and search decisions are taken once, before the first file.
void PubliiExporter::frame_root_templates() const {
    publii::FrameIncludes includes = publii::frame_includes(partials_dir_, written_partials_);
    for (const fs::path& file : publii::sorted_files(theme_root_)) {
        std::string name = file.filename().string();
        if (!name.ends_with(".hbs")) {
            continue;
        }
        std::optional<std::string> content = publii::try_read_text(file);
        // Pages that are already complete are left alone, so a second run does not wrap them
        // twice. Unreadable files are skipped as well.
        if (!content || publii::is_framed_or_document(*content)) {
            continue;
        }
        publii::write_text(file,
                           publii::page_frame(*content, name, includes, footer_partial_for(name),
                                              base_frame_ ? &*base_frame_ : nullptr));
    }
}

void PubliiExporter::add_context_blocks() const {
    for (const fs::path& file : publii::sorted_files(theme_root_)) {
        std::string name = file.filename().string();
        // An empty context means the template needs no context block.
        if (!name.ends_with(".hbs") || publii::context_of(name).empty()) {
            continue;
        }
        std::string content = publii::read_text(file);
        std::string changed = publii::context_block(content, name);
        if (changed != content) {
            publii::write_text(file, changed);
        }
    }
}

// The review lists are gathered now: every template and partial is complete
// and the markers are still in place.
void PubliiExporter::write_theme_metadata(const std::string& theme_name) {
    // A name of nothing but whitespace trims to empty and gets the default name too.
    std::string name = text::trim(theme_name);
    if (name.empty()) {
        name = "Moxal Publii Theme";
    }
    publii::write_theme_name(theme_root_, name);
    std::string readme = publii::readme_text(
        name, publii::conversion_notes(conversion_warnings_, written_partials_),
        publii::external_urls(theme_root_), publii::internal_routes(theme_root_));
    publii::write_text(theme_root_ / "README.md", readme);
}

bool PubliiExporter::ensure_theme_screenshot(const Manifest& manifest,
                                             const fs::path& source_root) {
    publii::copy_screenshot(theme_root_, manifest, source_root);
    return true;
}

// Publii pages its post lists itself: the list's sample count becomes the
// default page size.
bool PubliiExporter::record_paginated_list(const std::string& /*section*/,
                                           const std::string& /*collection*/, int page_size) {
    // Only one size is kept, so a later call replaces an earlier one: 6 followed by 9 leaves 9.
    posts_per_page_ = page_size;
    return true;
}

// Uses the page size and menu locations gathered by the earlier steps. write_theme_metadata has to
// run before this, since its lists need the markers removed here. The check comes last so that it
// sees the files as they will be delivered.
bool PubliiExporter::finalize_project(const Manifest& manifest) {
    publii::set_posts_per_page(theme_root_, posts_per_page_);
    publii::register_menus(theme_root_, menu_locations_);
    publii::register_page_templates(theme_root_, manifest);
    publii::strip_markers(theme_root_);
    assert_valid_publii_theme(theme_root_);
    return true;
}

}  // namespace moxal
