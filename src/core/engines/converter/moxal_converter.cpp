// convert_project: the fixed order in which a template becomes a theme.
#include "core/engines/converter/moxal_converter.h"

#include "core/engines/converter/marker_removal.h"

#include "core/log/logger.h"
#include "core/util/error.h"
#include "core/util/text.h"
#include "core/util/written_files.h"

namespace moxal {

namespace fs = std::filesystem;

// Runs a whole conversion in one fixed sequence: load the manifest, check the folders, lay down
// the skeleton, copy static folders, convert the templates, finish the theme and strip the
// markers. The steps pass their results on through members, chiefly manifest_, partials_,
// exporter_ and the rewriter, which is built on the same adapter and exporter. That is why their
// order matters. Optional parts follow the manifest's entries, and one of them also needs the
// adapter's consent.
MoxalConverter::MoxalConverter(fs::path templates_root, EngineAdapter& adapter,
                               ThemeExporter& exporter, Logger* logger, ConversionControl* control)
    : templates_root_(std::move(templates_root)),
      adapter_(adapter),
      exporter_(exporter),
      logger_(logger),
      control_(control),
      rewriter_(adapter, exporter) {}

void MoxalConverter::_log(std::string_view message) const {
    if (logger_ != nullptr) {
        logger_->logInfo(message);
    }
}

void MoxalConverter::convert_project(const fs::path& input_path, const fs::path& output_theme_path,
                                     const fs::path& manifest_path,
                                     const std::string& project_name) {
    // Loaded first because the input root, the steps and the exporter's finishing calls all draw
    // on manifest_. Both checks stand ahead of the first write to the theme.
    manifest_ = Manifest::load(manifest_path);
    _check_theme_folder(input_path, output_theme_path, manifest_path);
    fs::path src_root =
        manifest_.inputRoot.empty() ? input_path : _path_inside(input_path, manifest_.inputRoot);
    _check_sources(src_root);
    step_index_ = 0;
    // Set before the first _step call, which comes from the static folders or, if there are none,
    // from the template pass.
    step_total_ = _count_steps();

    // Every file written from here on is noted with whether it still holds a
    // marker, so the last pass reads back only those (and copied files).
    fs_utils::WrittenFiles written(holds_marker);
    _log("Init theme from skeleton at: " + templates_root_.string());
    exporter_.init_from_skeleton();
    // Without a project name the last part of the output path is used, so "out/my-theme" gives
    // "my-theme".
    std::string theme_name =
        project_name.empty() ? output_theme_path.filename().string() : project_name;
    exporter_.set_project_name(theme_name);

    _copy_static_folders(src_root);
    _hand_over_asset_renames();
    _convert_templates(src_root);
    _step("Finishing theme");
    _finish_theme(src_root, theme_name);
    // Has to stay last, as the finishing step may still write files or read markers. An exception
    // in an earlier step leaves this pass undone.
    remove_markers_from_files(output_theme_path, written.to_revisit());
    _log("Conversion complete.");
}

// The default page layout is converted even when the manifest names no pages. Landing pages all
// come before search pages, whatever their order in the manifest, hence the two loops.
void MoxalConverter::_convert_templates(const fs::path& src_root) {
    if (const PageSpec* home = manifest_.home_page()) {
        _step("Home page");
        _convert_home_page(*home, src_root);
    }
    _step("Default page layout");
    _convert_default_page_layout(src_root);
    _convert_folders(src_root);
    for (const PageSpec& page : manifest_.pages) {
        if (page.is_landing()) {
            _step("Landing page '" + page.path + "'");
            _convert_landing_page(page, src_root);
        }
    }
    for (const PageSpec& page : manifest_.pages) {
        if (page.is_search()) {
            _step("Search page '" + page.path + "'");
            _convert_search_page(page, src_root);
        }
    }
}

// Makes up to three passes: section folders, post types, then single-post layouts if the adapter
// converts them. Entries whose path yields no section name are skipped in each.
void MoxalConverter::_convert_folders(const fs::path& src_root) {
    for (const Json& entry : manifest_.folders) {
        // Case and outer blanks do not matter here: " Section " counts as "section".
        std::string role = text::to_lower(text::trim(json_string(entry, "role")));
        std::string section = section_name(json_string(entry, "path"));
        if ((role == "section" || role == "posts") && !section.empty()) {
            _step("Section '" + section + "'");
            _convert_section(section, src_root, partials_, &entry);
        }
    }
    for (const Json& entry : manifest_.postTypes) {
        std::string section = section_name(json_string(entry, "path"));
        if (!section.empty()) {
            _step("Post type '" + section + "'");
            _convert_section(section, src_root, partials_, &entry);
        }
    }
    if (!adapter_.converts_post_folders()) {
        return;
    }
    for (const Json& entry : manifest_.folders) {
        std::string section = section_name(json_string(entry, "path"));
        if (json_string(entry, "role") != "post" || section.empty()) {
            continue;
        }
        _step("Posts '" + section + "'");
        auto index = entry.find("index");
        // Only a JSON true asks for an index; a missing key, the string "true" or the number 1
        // does not.
        if (index != entry.end() && index->is_boolean() && index->get<bool>()) {
            _convert_post_index(entry, src_root, partials_);
        }
        _convert_post_layout(section, src_root, partials_);
    }
}

// Fallbacks come first and finalize_project last, so the exporter closes the project with
// includes, metadata and screenshot already dealt with.
void MoxalConverter::_finish_theme(const fs::path& src_root, const std::string& theme_name) {
    exporter_.ensure_fallbacks();
    std::vector<std::string> late = _late_includes();
    if (!late.empty()) {
        exporter_.ensure_default_includes(late);
    }
    exporter_.write_theme_metadata(theme_name);
    exporter_.ensure_theme_screenshot(manifest_, src_root);
    exporter_.finalize_project(manifest_);
}

// Copies each static folder and then tells the rewriter about them, which must happen before
// templates are converted. Entries are checked one at a time, so a malformed third entry throws
// after the first two were copied.
void MoxalConverter::_copy_static_folders(const fs::path& src_root) {
    std::vector<std::string> folders;
    for (const Json& entry : manifest_.staticFolders) {
        if (!entry.is_object()) {
            throw Error("Static folder entry must be an object");
        }
        auto path = entry.find("path");
        if (path == entry.end()) {
            throw Error("Static folder entry is missing required key: path");
        }
        if (!path->is_string()) {
            throw Error("Static folder entry key must be a string: path");
        }
        fs::path folder = _path_inside(src_root, path->get<std::string>());
        _step("Static folder '" + path->get<std::string>() + "'");
        _log("Copy static folder: " + folder.string());
        exporter_.copy_static_folder(folder);
        // Recorded relative to the source root with forward slashes: "site/assets/img" under
        // "site" becomes "assets/img". The computation is purely lexical and does not touch the
        // disk.
        folders.push_back(folder.lexically_relative(src_root).generic_string());
    }
    // Called even with an empty list, so the rewriter always learns the source root.
    rewriter_.use_static_folders(src_root, folders);
}

}  // namespace moxal
