/*
 * Runs a whole lint and holds what its checks share. The manifest is read first, and a failure
 * there ends the run with that single finding. Otherwise the manifest, each page and finally the
 * stylesheets are checked, all adding findings to one LintContext, which is emptied by take and
 * sorted at the end. The URL and sample-only helpers below decide which links and elements those
 * checks look at.
 */
#include "core/lint/linter.h"

#include <regex>

#include "core/engines/sample_only.h"
#include "core/lint/lint_context.h"
#include "core/util/error.h"
#include "core/util/fs_utils.h"
#include "core/util/text.h"

namespace moxal::lint {

namespace fs = std::filesystem;

namespace {

// Line and column (from 1, in characters) of a byte offset.
std::pair<std::uint32_t, std::uint32_t> position_of(std::string_view text, std::size_t offset) {
    // UTF-8 continuation bytes (10xxxxxx) do not advance the column: in "éa" the a is at byte 2
    // but column 2. An offset past the end stops at the end.
    std::uint32_t line = 1;
    std::uint32_t column = 1;
    for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte == '\n') {
            ++line;
            column = 1;
        } else if ((byte & 0xC0) != 0x80) {
            ++column;
        }
    }
    return {line, column};
}

// Makes text match literally inside a pattern: a.b becomes a\.b.
std::string regex_escape(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (std::string_view("\\^$.|?*+()[]{}").find(c) != std::string_view::npos) {
            out += '\\';
        }
        out += c;
    }
    return out;
}

}  // namespace

// source_root_ reads the member manifest_, as the parameter has been moved from by then; this
// relies on manifest_ being declared first. The request is kept by reference and must outlive the
// context.
LintContext::LintContext(const LintRequest& request, Manifest manifest, std::string manifest_text)
    : request_(request),
      manifest_(std::move(manifest)),
      manifest_text_(std::move(manifest_text)),
      source_root_(moxal::source_root(request.input_dir, manifest_.inputRoot).lexically_normal()) {}

std::string LintContext::display_name(const fs::path& file) const {
    fs::path relative =
        file.lexically_normal().lexically_relative(request_.project_dir.lexically_normal());
    // A file outside the project folder keeps its own path instead of a chain of "..".
    if (relative.empty() || *relative.begin() == "..") {
        return file.generic_string();
    }
    return relative.generic_string();
}

void LintContext::report(const fs::path& file, std::uint32_t line, std::uint32_t column,
                         Severity severity, std::string message) {
    // Positions count from 1, so a 0 is raised to 1.
    diagnostics_.push_back({display_name(file), std::max(line, 1u), std::max(column, 1u), severity,
                            std::move(message)});
}

void LintContext::report(const fs::path& file, const html::Node& element, Severity severity,
                         std::string message) {
    report(file, element.source_line(), element.source_column(), severity, std::move(message));
}

void LintContext::report_manifest(const std::string& key, const std::string& value,
                                  Severity severity, std::string message) {
    // Counts the calls for this key and value from 0; the newline keeps the two apart in the map
    // key.
    int wanted = manifest_occurrences_[key + '\n' + value]++;
    std::size_t offset = 0;
    try {
        const std::regex pattern("\"" + regex_escape(key) + "\"\\s*:\\s*(" +
                                 regex_escape(Json(value).dump()) + ")");
        // The n-th finding for one key and value points at its n-th
        // occurrence, or at its last when there are fewer.
        auto it = std::sregex_iterator(manifest_text_.begin(), manifest_text_.end(), pattern);
        for (int n = 0; it != std::sregex_iterator() && n <= wanted; ++it, ++n) {
            offset = static_cast<std::size_t>(it->position(1));
        }
    } catch (const std::regex_error&) {
        offset = 0;
    }
    auto [line, column] = position_of(manifest_text_, offset);
    report(request_.manifest_file, line, column, severity, std::move(message));
}

std::vector<Diagnostic> lint_project(const LintRequest& request) {
    std::string text;
    Manifest manifest;
    try {
        text = fs_utils::read_utf8_file(request.manifest_file);
        manifest = Manifest::from_json(parse_json(text));
    } catch (const std::exception& e) {
        // The empty manifest only serves to build a context that can report.
        LintContext context(request, Manifest{}, text);
        context.report(request.manifest_file, 1, 1, Severity::Error,
                       std::string("manifest cannot be read: ") + e.what());
        return context.take();
    }
    LintContext context(request, std::move(manifest), text);
    check_manifest_paths(context);
    // Must come before the page and stylesheet checks, which read context.pages().
    context.set_pages(template_pages(context.manifest(), context.source_root(), request.engine));
    PartialTable partials;
    for (const TemplatePage& page : context.pages()) {
        std::unique_ptr<html::Document> doc;
        try {
            doc = html::Document::parse(fs_utils::read_utf8_file(page.file));
        } catch (const std::exception& e) {
            context.report(page.file, 1, 1, Severity::Error, e.what());
            // One unreadable page costs only its own checks; the others go on.
            continue;
        }
        check_page(context, page, *doc);
        check_links_and_assets(context, page, *doc);
        partials.add(context, page, *doc);
    }
    check_stylesheets(context);
    std::vector<Diagnostic> found = context.take();
    sort_diagnostics(found);
    return found;
}

bool has_sample_only_marker(const html::Node& element) {
    return is_sample_only_element(element);  // the rule the conversion removes by
}

bool is_sample_only(const html::Node& element) {
    for (const html::Node* n = &element; n != nullptr && n->is_element(); n = n->parent()) {
        if (has_sample_only_marker(*n)) {
            return true;
        }
    }
    return false;
}

// True for whatever cannot be looked up in the template: other schemes, fragments, blank values
// and URLs with template or PHP markers, whose final text is unknown here. "//" catches
// //host/a.js, which would otherwise pass for a site path.
bool is_external_url(std::string_view url) {
    const std::string lower = text::to_lower(text::trim(url));
    for (std::string_view prefix :
         {"http://", "https://", "//", "data:", "mailto:", "tel:", "#", "javascript:", "blob:"}) {
        if (lower.starts_with(prefix)) {
            return true;
        }
    }
    return lower.empty() || text::contains(lower, "{{") || text::contains(lower, "}}") ||
           text::contains(lower, "<?");
}

std::string url_path(std::string_view url) {
    std::string_view v = text::trim_view(url);
    // Cut before decoding, so that an encoded ? or # stays part of the name: a%23b.png?v=2 gives
    // a#b.png.
    v = v.substr(0, v.find_first_of("?#"));
    std::string out;
    for (std::size_t i = 0; i < v.size(); ++i) {
        auto hex = [](char c) -> int {
            if (c >= '0' && c <= '9')
                return c - '0';
            if (c >= 'a' && c <= 'f')
                return c - 'a' + 10;
            if (c >= 'A' && c <= 'F')
                return c - 'A' + 10;
            return -1;
        };
        // Needs two hex digits after the %, otherwise the % is copied as it is. For %20 the result
        // is 2 * 16 + 0 = 32, a space.
        if (v[i] == '%' && i + 2 < v.size() && hex(v[i + 1]) >= 0 && hex(v[i + 2]) >= 0) {
            out += static_cast<char>(hex(v[i + 1]) * 16 + hex(v[i + 2]));
            i += 2;
        } else {
            out += v[i];
        }
    }
    return out;
}

}  // namespace moxal::lint
