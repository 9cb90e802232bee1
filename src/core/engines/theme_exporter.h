// How an engine's theme folder is created and written.
//
// Optional capabilities return "not provided" (std::nullopt, or false for
// operations without a result) by default; the pipeline then skips the step.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/engines/engine_adapter.h"

namespace moxal {

struct Manifest;
class PartialRegister;

class ThemeExporter {
  public:
    virtual ~ThemeExporter() = default;

    // --- Required --------------------------------------------------------
    // Deletes any existing theme folder and creates it anew from the engine's
    // skeleton; throws when the skeleton is missing.
    virtual void init_from_skeleton() = 0;
    // Copies one static folder into the theme; a missing folder is skipped.
    virtual void copy_static_folder(const std::filesystem::path& source) = 0;
    virtual void write_partial(const std::string& name, const std::string& content) = 0;
    // `path` is relative to the engine's template root. Raw content is written
    // verbatim with LF line ends.
    virtual void write_template(const std::string& path, const std::string& content,
                                bool raw = false) = 0;
    virtual void write_layout(const std::string& name, const std::string& content) = 0;
    virtual void ensure_default_includes(const std::vector<std::string>& partial_names) = 0;
    virtual void ensure_fallbacks() = 0;
    virtual void write_theme_metadata(const std::string& theme_name) = 0;

    // --- Optional --------------------------------------------------------
    virtual bool set_project_name(const std::string& /*name*/) { return false; }
    virtual std::optional<AssetRenames> asset_renames() { return std::nullopt; }
    virtual bool record_source_html(const std::string& /*html*/) { return false; }
    // True when record_source_html reads what it is given: only then is a page
    // written out as text for it.
    virtual bool wants_source_html() const { return false; }
    // False when neither the texts handed to the exporter nor the files it
    // wrote are searched for data-moxal-* markers (menus, pagination, blocks):
    // it is then given its texts without them.
    virtual bool reads_markers() const { return true; }
    virtual bool set_template_partial_override(const std::string& /*template_path*/,
                                               const std::string& /*partial_type*/,
                                               const std::string& /*partial_name*/) {
        return false;
    }
    virtual bool copy_section_content(const std::filesystem::path& /*source_root*/,
                                      const std::string& /*section*/) {
        return false;
    }
    virtual bool ensure_theme_screenshot(const Manifest& /*manifest*/,
                                         const std::filesystem::path& /*source_root*/) {
        return false;
    }
    virtual bool finalize_project(const Manifest& /*manifest*/) { return false; }
    // The list page of `section` pages through the loop over `collection`,
    // `page_size` entries a page (the template's number of sample items): the
    // theme's settings follow. Returns false when the exporter keeps no such
    // setting.
    virtual bool record_paginated_list(const std::string& /*section*/,
                                       const std::string& /*collection*/, int /*page_size*/) {
        return false;
    }
    // True when set_template_partial_override takes overrides: only then are
    // data-moxal-partial-override elements taken out of the pages.
    virtual bool takes_partial_overrides() const { return false; }
    // The partials the scaffold layout's includes name, given the `standard`
    // ones (nav, footer and scripts where registered, in register order);
    // absent: the standard ones.
    virtual std::optional<std::vector<std::string>> scaffold_includes(
        const std::vector<std::string>& /*standard*/, const Manifest& /*manifest*/,
        const PartialRegister& /*partials*/) {
        return std::nullopt;
    }
    // Partials included once more after the fallbacks; absent: none.
    virtual std::optional<std::vector<std::string>> late_includes(
        const Manifest& /*manifest*/, const PartialRegister& /*partials*/) {
        return std::nullopt;
    }
};

}  // namespace moxal
