/*
 * Gives the Publii back-end its shared text and file operations: names and slugs, Handlebars that
 * must survive an HTML tree, escaping, class editing, and theme file access. The usual round trip
 * is protect, parse, edit, write out, undo the tree's escapes, then restore with the same guard.
 * File text is handled with plain "\n" in memory; read_text and write_text convert at the edges.
 * Apart from the guard, which collects attributes between its two calls, the functions keep no
 * changing state.
 */
#include "core/engines/publii/publii_text.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <system_error>

#include "core/util/error.h"
#include "core/util/fs_utils.h"
#include "core/util/regex.h"
#include "core/util/text.h"

namespace moxal::publii {

namespace fs = std::filesystem;

// The size test comes first, so a shorter `s` is never taken for a match; an empty prefix matches
// any text.
bool istarts_with(std::string_view s, std::string_view prefix) {
    return s.size() >= prefix.size() && text::iequals(s.substr(0, prefix.size()), prefix);
}

std::string partial_file_name(std::string_view name) {
    std::string trimmed = text::trim(name);
    return text::iequals(trimmed, "nav") ? std::string("navbar") : trimmed;
}

std::string slugify(std::string_view input) {
    std::string lowered = text::to_lower(text::trim(input));
    std::string out;
    for (char c : lowered) {
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
            out += c;
        } else if (!out.empty() && out.back() != '-') {
            out += '-';
        }
    }
    while (!out.empty() && out.back() == '-') {
        out.pop_back();
    }
    return out;
}

namespace {

// The pattern in TagHandlebarsGuard::restore spells this name out again, so both have to change
// together.
constexpr std::string_view kGuardAttr = "data-moxal-hbs";

bool is_tag_name_char(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == ':';
}

}  // namespace

// Copies the text tag by tag; all input before `i` is already in `out`. An img tag with the
// attributes {{#if a}}src="x"{{/if}} comes out with data-moxal-hbs="0" in their place, and the
// saved string keeps its leading blank. While protected, such a tag shows the tree none of its own
// attributes, plain ones included.
std::string TagHandlebarsGuard::protect(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        size_t open = text.find('<', i);
        // End tags, comments, the doctype and a lone "<" do not open a start tag, so the text up
        // to and including this "<" is copied and the search goes on behind it.
        if (open == std::string_view::npos || open + 1 >= text.size() ||
            !is_tag_name_char(text[open + 1])) {
            size_t next = open == std::string_view::npos ? text.size() : open + 1;
            out.append(text.substr(i, next - i));
            i = next;
            continue;
        }
        size_t name_end = open + 1;
        while (name_end < text.size() && is_tag_name_char(text[name_end])) {
            ++name_end;
        }
        size_t j = name_end;
        bool handlebars = false;
        while (j < text.size() && text[j] != '>') {
            // A mustache is skipped as one unit, so a ">" or a quote inside it cannot end the tag
            // or open a value.
            if (text.substr(j, 2) == "{{") {
                handlebars = true;
                size_t close = text.find("}}", j + 2);
                j = close == std::string_view::npos ? text.size() : close + 2;
            } else if (text[j] == '"' || text[j] == '\'') {
                size_t close = text.find(text[j], j + 1);
                j = close == std::string_view::npos ? text.size() : close + 1;
            } else {
                ++j;
            }
        }
        // The tag, a quoted value or a mustache is never closed, so the rest is passed on as
        // written instead of being cut at a guessed place.
        if (j >= text.size()) {
            out.append(text.substr(i));
            break;
        }
        // A closing "/" stays outside the saved attributes and remains in the text as part of the
        // tag's end.
        size_t attrs_end = j > name_end && text[j - 1] == '/' ? j - 1 : j;
        out.append(text.substr(i, name_end - i));
        if (handlebars) {
            out +=
                " " + std::string(kGuardAttr) + "=\"" + std::to_string(attributes_.size()) + "\"";
            // The index was taken from the size before this insertion, so it names exactly this
            // entry, even after several protect() calls on one guard.
            attributes_.emplace_back(text.substr(name_end, attrs_end - name_end));
            out.append(text.substr(attrs_end, j + 1 - attrs_end));
        } else {
            out.append(text.substr(name_end, j + 1 - name_end));
        }
        i = j + 1;
    }
    return out;
}

std::string TagHandlebarsGuard::restore(std::string_view text) const {
    if (attributes_.empty()) {
        return std::string(text);
    }
    static const Regex marker(R"re( data-moxal-hbs="(\d+)")re");
    // The match includes the blank in front of the marker and the saved text brings its own, so
    // spacing is not doubled. A number this guard did not hand out is left standing.
    return marker.replace(text, [this](const RegexMatch& m) {
        size_t index = std::stoul(m.str(1));
        return index < attributes_.size() ? attributes_[index] : m.str();
    });
}

std::string restore_partial_syntax(std::string_view input) {
    return text::replace_all(input, "{{&gt;", "{{>");
}

std::string unescape_handlebars(std::string_view input) {
    std::string out = text::replace_all(input, "%7B%7B", "{{");
    out = text::replace_all(out, "%7D%7D", "}}");
    // This reaches the whole text, not just mustaches, so entities in ordinary prose are decoded
    // too; restore_partial_syntax is the narrower choice. "&amp;" is left as it is.
    out = text::replace_all(out, "&gt;", ">");
    return text::replace_all(out, "&lt;", "<");
}

std::string unique_placeholder(std::string_view input, std::string_view stem, int number) {
    std::string base = "MOXALPUBLII" + std::string(stem) + std::to_string(number);
    // The final "X" closes the number, so placeholder 1 is not found inside placeholder 10. Each
    // further "X" makes the candidate longer, so the loop ends at the latest when it outgrows the
    // input.
    std::string candidate = base + "X";
    while (text::contains(input, candidate)) {
        candidate += "X";
    }
    return candidate;
}

std::string rstrip(std::string_view input) {
    size_t end = input.size();
    while (end > 0 && text::is_ascii_space(input[end - 1])) {
        --end;
    }
    return std::string(input.substr(0, end));
}

namespace {

// One pass over the input, so the "&" of an inserted reference is not escaped again. Only the
// given quote is replaced: for a double-quoted value, an apostrophe stays.
std::string escape_with(std::string_view value, char quote, std::string_view quote_ref) {
    std::string out;
    out.reserve(value.size());
    for (char c : value) {
        if (c == '&') {
            out += "&amp;";
        } else if (c == quote) {
            out += quote_ref;
        } else if (c == '<') {
            out += "&lt;";
        } else if (c == '>') {
            out += "&gt;";
        } else {
            out += c;
        }
    }
    return out;
}

bool has_token(const std::vector<std::string>& tokens, const std::string& token) {
    return std::find(tokens.begin(), tokens.end(), token) != tokens.end();
}

// The tag with the classes added (see add_classes_to_first_tag).
std::string tag_with_classes(std::string_view tag, const std::vector<std::string>& classes,
                             bool normalize) {
    static const Regex class_re(R"(\bclass=(["'])(.*?)\1)", Regex::DotAll);
    RegexMatch m;
    if (!class_re.search(tag, &m)) {
        // Relies on the tag pattern matching up to and including ">"; an empty match would make
        // this index wrap around.
        size_t close = tag.size() - 1;  // the tag's closing ">"
        return std::string(tag.substr(0, close)) + " class=\"" + text::join(classes, " ") + "\"" +
               std::string(tag.substr(close));
    }
    std::vector<std::string> tokens = text::split_whitespace(m.group(2));
    std::string value = normalize ? text::join(tokens, " ") : m.str(2);
    bool changed = false;
    for (const std::string& cls : classes) {
        if (!has_token(tokens, cls)) {
            tokens.push_back(cls);
            // For an empty value, normalizing gives "a", while the other mode appends to what is
            // there and gives " a". Recording the token keeps a class listed twice from being
            // added twice.
            value += (value.empty() && normalize ? "" : " ") + cls;
            changed = true;
        }
    }
    // With `normalize` the tag is rebuilt even when no class was missing, since its blanks may
    // still need collapsing.
    if (!changed && !normalize) {
        return std::string(tag);
    }
    std::string quote = m.str(1);
    return std::string(tag.substr(0, m.start(0))) + "class=" + quote + value + quote +
           std::string(tag.substr(m.end(0)));
}

}  // namespace

std::string escape_double_quoted(std::string_view value) {
    return escape_with(value, '"', "&quot;");
}

std::string escape_single_quoted(std::string_view value) {
    return escape_with(value, '\'', "&#39;");
}

std::string add_classes_to_first_tag(std::string_view input, std::string_view tag_pattern,
                                     const std::vector<std::string>& classes, bool normalize) {
    Regex tag_re(tag_pattern, Regex::IgnoreCase);
    RegexMatch m;
    if (!tag_re.search(input, &m)) {
        return std::string(input);
    }
    return std::string(input.substr(0, m.start(0))) +
           tag_with_classes(m.group(0), classes, normalize) + std::string(input.substr(m.end(0)));
}

std::string read_text(const fs::path& path) {
    return text::replace_all(fs_utils::read_utf8_file(path), "\r\n", "\n");
}

std::optional<std::string> try_read_text(const fs::path& path) {
    try {
        return read_text(path);
    } catch (const Error&) {
        return std::nullopt;
    }
}

void write_text(const fs::path& path, std::string_view content) {
    fs_utils::write_text_file(path, content, fs_utils::LineEnds::Native);
}

std::vector<fs::path> sorted_files(const fs::path& folder, bool recursive) {
    std::vector<fs::path> files;
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        return files;
    }
    auto add = [&](const fs::directory_entry& entry) {
        // An entry whose type cannot be determined counts as not regular and is left out.
        std::error_code entry_ec;
        if (entry.is_regular_file(entry_ec)) {
            files.push_back(entry.path());
        }
    };
    if (recursive) {
        for (const auto& entry : fs::recursive_directory_iterator(folder, ec)) {
            add(entry);
        }
    } else {
        for (const auto& entry : fs::directory_iterator(folder, ec)) {
            add(entry);
        }
    }
    // Directory iteration has no defined order; sorting makes results repeatable from one machine
    // to the next.
    std::sort(files.begin(), files.end(), [&](const fs::path& a, const fs::path& b) {
        // Component by component, so "a/x" sorts before "a-b/x".
        return a.lexically_relative(folder).compare(b.lexically_relative(folder)) < 0;
    });
    return files;
}

std::optional<PngSize> read_png_size(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::array<unsigned char, 24> b{};
    // A file shorter than 24 bytes fails here, so the fixed indexes below always refer to bytes
    // that were read.
    if (!in || !in.read(reinterpret_cast<char*>(b.data()), b.size())) {
        return std::nullopt;
    }
    constexpr std::array<unsigned char, 8> kSignature{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    if (!std::equal(kSignature.begin(), kSignature.end(), b.begin()) || b[12] != 'I' ||
        b[13] != 'H' || b[14] != 'D' || b[15] != 'R') {
        return std::nullopt;
    }
    // PNG stores numbers with the highest byte first: 00 00 01 90 gives 256 + 144 = 400. Each byte
    // is widened before the shift, because shifting a promoted int by 24 could overflow.
    auto be32 = [&](size_t at) {
        return (static_cast<unsigned long>(b[at]) << 24) |
               (static_cast<unsigned long>(b[at + 1]) << 16) |
               (static_cast<unsigned long>(b[at + 2]) << 8) | static_cast<unsigned long>(b[at + 3]);
    };
    return PngSize{be32(16), be32(20)};
}

}  // namespace moxal::publii
