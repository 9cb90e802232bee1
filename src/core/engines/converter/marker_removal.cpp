// The last step of a conversion: no conversion marker (data-moxal-*) stays in
// a generated template. Markers are read by exporters until the theme is
// finished (menus, for one), so they go once every file is written, from the
// start tags of the theme's template files: every one of them, or those the
// conversion wrote with a marker still in or copied.
#include <algorithm>
#include <array>

#include "core/engines/converter/marker_removal.h"
#include "core/engines/converter/markers.h"
#include "core/html/node.h"
#include "core/html/walk.h"
#include "core/util/fs_utils.h"
#include "core/util/path_within.h"
#include "core/util/text.h"

namespace moxal {

namespace fs = std::filesystem;
using converter_detail::marker_prefix;

namespace {

constexpr std::array<std::string_view, 8> kTemplateExtensions{
    ".html", ".htm", ".php", ".hbs", ".liquid", ".astro", ".njk", ".jinja"};

bool is_name_char(char c) {
    return c != '\0' && !text::is_ascii_space(c) && c != '=' && c != '>' && c != '/' && c != '"' &&
           c != '\'' && c != '<';
}

// The end of a quoted value or a braced expression opening at `at`.
size_t skip_value(std::string_view text, size_t at) {
    char open = text[at];
    if (open == '{') {
        int depth = 0;
        for (size_t i = at; i < text.size(); ++i) {
            depth += text[i] == '{' ? 1 : text[i] == '}' ? -1 : 0;
            if (depth == 0) {
                return i + 1;
            }
        }
        return text.size();
    }
    // Template code inside the value may quote its own strings, as the engines'
    // literal forms do (`{{ "{{" }}` in a double-quoted value): a short
    // `{{ … }}` or `{% … %}` on one line is skipped whole.
    for (size_t i = at + 1; i < text.size(); ++i) {
        if (text[i] == open) {
            return i + 1;
        }
        if (text[i] == '{' && i + 1 < text.size() && (text[i + 1] == '{' || text[i + 1] == '%')) {
            std::string_view close = text[i + 1] == '{' ? "}}" : "%}";
            size_t end = text.find(close, i + 2);
            if (end != std::string_view::npos &&
                text.substr(i, end - i).find_first_of("\n<>") == std::string_view::npos) {
                i = end + 1;
            }
        }
    }
    return text.size();
}

// The start tag opening at `open` (a "<" and a letter), with its marker
// attributes left out; `end` gets the index past the tag.
std::string tag_without_markers(std::string_view text, size_t open, size_t& end) {
    std::string out;
    size_t i = open + 1;
    while (i < text.size() && is_name_char(text[i])) {
        ++i;
    }
    out.append(text.substr(open, i - open));
    while (i < text.size() && text[i] != '>') {
        size_t blank = i;
        while (i < text.size() && text::is_ascii_space(text[i])) {
            ++i;
        }
        size_t name = i;
        if (i < text.size() && (text[i] == '"' || text[i] == '\'' || text[i] == '{')) {
            i = skip_value(text, i);  // template code standing in the tag
        }
        while (i < text.size() && is_name_char(text[i])) {
            ++i;
        }
        if (i == name && i < text.size() && text[i] != '>') {
            ++i;  // a stray "/" or "="
        }
        size_t value_end = i;
        size_t j = i;
        while (j < text.size() && text::is_ascii_space(text[j])) {
            ++j;
        }
        if (j < text.size() && text[j] == '=') {
            ++j;
            while (j < text.size() && text::is_ascii_space(text[j])) {
                ++j;
            }
            if (j < text.size() && (text[j] == '"' || text[j] == '\'' || text[j] == '{')) {
                j = skip_value(text, j);
            } else {
                while (j < text.size() && !text::is_ascii_space(text[j]) && text[j] != '>') {
                    ++j;
                }
            }
            value_end = j;
        }
        std::string_view attribute_name = text.substr(name, i - name);
        if (!text::iequals(attribute_name.substr(0, marker_prefix.size()), marker_prefix)) {
            out.append(text.substr(blank, value_end - blank));
        }
        i = value_end;
    }
    end = std::min(text.size(), i + 1);
    out.append(text.substr(i, end - i));
    return out;
}

// Where `lower` (written in lower case) first stands in `text` at or after
// `from`, in any case; npos without one. Nothing is copied: templates can be
// large, and a page may hold many scripts.
size_t find_ignoring_case(std::string_view text, std::string_view lower, size_t from = 0) {
    const char first = lower[0];
    const char firsts[] = {
        first, first >= 'a' && first <= 'z' ? static_cast<char>(first - 32) : first, '\0'};
    for (size_t at = text.find_first_of(firsts, from);
         at != std::string_view::npos && at + lower.size() <= text.size();
         at = text.find_first_of(firsts, at + 1)) {
        if (text::iequals(text.substr(at, lower.size()), lower)) {
            return at;
        }
    }
    return std::string_view::npos;
}

bool is_ascii_letter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

}  // namespace

bool holds_marker(std::string_view text) {
    // Found by its first hyphen, which a vectorised search reaches much sooner
    // than a scan for either case of a letter: most templates hold no marker.
    constexpr size_t kHyphen = marker_prefix.find('-');
    for (size_t at = text.find('-', kHyphen); at != std::string_view::npos;
         at = text.find('-', at + 1)) {
        if (text::iequals(text.substr(at - kHyphen, marker_prefix.size()), marker_prefix)) {
            return true;
        }
    }
    return false;
}

std::string remove_marker_attributes(std::string_view text) {
    if (!holds_marker(text)) {
        return std::string(text);
    }
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        size_t open = text.find('<', i);
        if (open == std::string_view::npos || open + 1 >= text.size()) {
            break;
        }
        out.append(text.substr(i, open - i));
        if (!is_ascii_letter(text[open + 1])) {
            out += '<';
            i = open + 1;
            continue;
        }
        size_t end = open;
        std::string tag = tag_without_markers(text, open, end);
        out += tag;
        i = end;
        // Script and style bodies are not markup.
        std::string name = text::to_lower(text.substr(open + 1, 6));
        for (std::string_view raw : {"script", "style"}) {
            if (name.starts_with(raw)) {
                size_t close = find_ignoring_case(text, "</" + std::string(raw), i);
                size_t stop = close == std::string_view::npos ? text.size() : close;
                out.append(text.substr(i, stop - i));
                i = stop;
                break;
            }
        }
    }
    out.append(text.substr(std::min(i, text.size())));
    return out;
}

void remove_marker_attributes(html::Node& root) {
    html::walk_elements(root, [](html::Node& element) {
        remove_own_marker_attributes(element);
        return html::Walk::Into;
    });
}

void remove_own_marker_attributes(html::Node& element) {
    std::vector<std::string> names;  // allocates only for an element with markers
    for (const html::Attribute& attr : element.attributes()) {
        if (attr.name.starts_with(marker_prefix)) {  // names are read in lower case
            names.push_back(attr.name);
        }
    }
    for (const std::string& name : names) {
        element.remove_attr(name);
    }
}

namespace {

bool is_template_file(const fs::path& path) {
    std::string extension = text::to_lower(path.extension().string());
    return std::find(kTemplateExtensions.begin(), kTemplateExtensions.end(), extension) !=
           kTemplateExtensions.end();
}

void remove_markers_from_file(const fs::path& path) {
    std::string bytes = fs_utils::read_file_bytes(path);
    if (!holds_marker(bytes)) {
        return;
    }
    std::string cleaned = remove_marker_attributes(bytes);
    if (cleaned != bytes) {
        fs_utils::replace_own_file(path, cleaned);
    }
}

}  // namespace

void remove_markers_from_theme(const fs::path& theme_root) {
    std::error_code ec;
    if (!fs::is_directory(theme_root, ec)) {
        return;
    }
    for (auto it = fs::recursive_directory_iterator(theme_root, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file(ec) || it->is_symlink(ec) || !is_template_file(it->path())) {
            continue;
        }
        remove_markers_from_file(it->path());
    }
}

void remove_markers_from_files(const fs::path& theme_root, const std::vector<fs::path>& files) {
    for (const fs::path& path : files) {
        // Files since deleted, and anything outside the theme, are passed over.
        std::error_code ec;
        if (!is_template_file(path) || !fs::is_regular_file(fs::symlink_status(path, ec)) ||
            !fs_utils::is_within(path, theme_root)) {
            continue;
        }
        remove_markers_from_file(path);
    }
}

}  // namespace moxal
