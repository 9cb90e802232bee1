/*
 * Edits Liquid layout text by plain string search: front matter is taken off or put on, the
 * content placeholder is ensured, and includes are inserted around the body tags.
 * `finish_child_layout` builds on `strip_front_matter`, which hands back its input unchanged when
 * it finds no complete block. Inserts happen only where the exact text is absent, so repeating
 * them adds nothing.
 */
#include "core/engines/liquid/liquid_theme_text.h"

#include <algorithm>

#include "core/util/error.h"
#include "core/util/fs_utils.h"
#include "core/util/text.h"

namespace moxal::liquid {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kContent = "{{ content }}";

bool has_name(const std::vector<std::string>& names, std::string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Where the line that starts at `pos` ends, and where the next one starts
// (both equal to the text's size for the last line). A line ends at "\n",
// "\r\n" or a lone "\r".
std::pair<size_t, size_t> line_bounds(std::string_view s, size_t pos) {
    size_t end = s.find_first_of("\r\n", pos);
    if (end == std::string_view::npos) {
        return {s.size(), s.size()};
    }
    size_t next = end + 1;
    if (s[end] == '\r' && next < s.size() && s[next] == '\n') {
        ++next;
    }
    return {end, next};
}

// Lines counted the way a line splitter does: a final line end adds no line.
size_t count_lines(std::string_view s) {
    size_t count = 0;
    // "a\n\nb\n" counts as 3: the blank line counts, and the position after the last "\n" equals
    // the size, which ends the loop.
    for (size_t pos = 0; pos < s.size(); pos = line_bounds(s, pos).second) {
        ++count;
    }
    return count;
}

// Puts `insertion` before the first `anchor`, or appends `fallback` without one.
void insert_before_first_or_append(std::string& s, std::string_view anchor,
                                   std::string_view insertion, std::string_view fallback) {
    if (size_t pos = s.find(anchor); pos != std::string::npos) {
        s.insert(pos, insertion);
    } else {
        s += fallback;
    }
}

}  // namespace

std::string strip_front_matter(const std::string& text) {
    // Text under three lines is returned whole, so "---\n---\n" keeps both of its fences.
    if (!text::starts_with(text, "---") || count_lines(text) < 3) {
        return text;
    }
    auto [first_end, pos] = line_bounds(text, 0);
    // The prefix test above also lets "----" or "--- x" through; the whole first line has to be
    // the fence, apart from outer blanks.
    if (text::trim(std::string_view(text).substr(0, first_end)) != "---") {
        return text;
    }
    while (pos < text.size()) {
        auto [end, next] = line_bounds(text, pos);
        if (text::trim(std::string_view(text).substr(pos, end - pos)) == "---") {
            // Blank lines and indentation after the closing fence go too, so the body starts at
            // its first visible character.
            size_t body = next;
            while (body < text.size() && text::is_ascii_space(text[body])) {
                ++body;
            }
            return text.substr(body);
        }
        pos = next;
    }
    // No closing fence was found, so the opening "---" is taken as ordinary text and nothing is
    // cut.
    return text;
}

std::string finish_child_layout(const std::string& text, std::string_view front_matter) {
    std::string out = strip_front_matter(text);
    // Text that still begins with "---" after stripping, such as an unclosed block, gets no second
    // front matter on top.
    if (!text::starts_with(text::trim_view(out), "---")) {
        out.insert(0, front_matter);
    }
    if (text::contains(out, kContent)) {
        return out;
    }
    if (!text::contains(out, "</body>")) {
        return out + "\n" + std::string(kContent) + "\n";
    }
    return text::replace_all(out, "</body>", "  " + std::string(kContent) + "\n</body>");
}

std::string add_default_includes(std::string s, const std::vector<std::string>& names,
                                 const DefaultIncludeTexts& includes) {
    if (has_name(names, "nav") && !text::contains(s, includes.nav)) {
        if (size_t pos = s.find("<body>"); pos != std::string::npos) {
            // The 6 is the length of `<body>`, which places the include right after the tag.
            // Without that exact tag nav is left out; it has no append fallback.
            s.insert(pos + 6, "\n  " + includes.nav);
        }
    }
    // Footer comes before scripts on purpose: each goes directly before the first `</body>`, so
    // the one inserted later ends up below the earlier one.
    for (const auto& [name, include] :
         {std::pair<std::string_view, const std::string&>{"footer", includes.footer},
          {"scripts", includes.scripts}}) {
        if (has_name(names, name) && !text::contains(s, include)) {
            insert_before_first_or_append(s, "</body>", "  " + include + "\n",
                                          "\n" + include + "\n");
        }
    }
    return s;
}

std::string liquid_content_placeholders(std::string_view html) {
    // Just these two spellings are recognized, with one blank on each side or none.
    std::string out = text::replace_all(html, "{{ .Content }}", kContent);
    return text::replace_all(out, "{{.Content}}", kContent);
}

std::string read_generated_text(const fs::path& path) {
    return text::replace_all(fs_utils::read_utf8_file(path), "\r\n", "\n");
}

}  // namespace moxal::liquid
