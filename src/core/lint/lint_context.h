// What the checks of one lint run share: the request, the manifest, the
// template's pages and the findings collected so far.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "core/html/node.h"
#include "core/lint/diagnostic.h"
#include "core/lint/linter.h"
#include "core/lint/template_pages.h"
#include "core/project/manifest.h"

namespace moxal::lint {

class LintContext {
  public:
    LintContext(const LintRequest& request, Manifest manifest, std::string manifest_text);

    const LintRequest& request() const { return request_; }
    const Manifest& manifest() const { return manifest_; }
    const std::filesystem::path& source_root() const { return source_root_; }
    const std::vector<TemplatePage>& pages() const { return pages_; }
    void set_pages(std::vector<TemplatePage> pages) { pages_ = std::move(pages); }

    // A file's name in diagnostics: relative to the project folder.
    std::string display_name(const std::filesystem::path& file) const;
    void report(const std::filesystem::path& file, std::uint32_t line, std::uint32_t column,
                Severity severity, std::string message);
    void report(const std::filesystem::path& file, const html::Node& element, Severity severity,
                std::string message);
    // A finding about the manifest entry whose `key` holds `value`; the n-th
    // call for one key and value points at its n-th occurrence in the file.
    void report_manifest(const std::string& key, const std::string& value, Severity severity,
                         std::string message);

    std::vector<Diagnostic> take() { return std::move(diagnostics_); }

  private:
    const LintRequest& request_;
    Manifest manifest_;
    std::string manifest_text_;
    std::filesystem::path source_root_;
    std::vector<TemplatePage> pages_;
    std::map<std::string, int> manifest_occurrences_;
    std::vector<Diagnostic> diagnostics_;
};

// The individual checks (one file each).
void check_manifest_paths(LintContext& context);
void check_page(LintContext& context, const TemplatePage& page, html::Document& doc);
void check_links_and_assets(LintContext& context, const TemplatePage& page, html::Document& doc);
void check_stylesheets(LintContext& context);

// Partials seen so far, by name, with their first definition.
class PartialTable {
  public:
    void add(LintContext& context, const TemplatePage& page, html::Document& doc);

  private:
    struct First {
        std::string where;  // "FILE:LINE:COL"
        std::string content;
    };
    std::map<std::string, First> first_;
};

// True for an element removed before conversion (is_sample_only_element:
// block "ignore", or class "d-none" with nothing that shows it), or one
// inside such an element.
bool is_sample_only(const html::Node& element);
bool has_sample_only_marker(const html::Node& element);

// URL helpers shared by the link, asset and partial checks.
bool is_external_url(std::string_view url);
// The path part of a URL: without query and fragment, percent-decoded.
std::string url_path(std::string_view url);

}  // namespace moxal::lint
