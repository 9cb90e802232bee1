/*
 * Takes .astro text apart at its "---" fences, puts it back together and generates the code that
 * reads a collection. The functions work on plain strings and keep no state. split_frontmatter is
 * the base for unique_frontmatter_functions, while join_frontmatter builds a new block from a list
 * of lines.
 */
#include "core/engines/astro/astro_frontmatter.h"

#include "core/util/text.h"

namespace moxal::astro {

namespace {

// Compares two entries newest first by their date (date, pubDate or
// publishDate); entries without one come last, in the collection's order.
constexpr std::string_view kNewestFirst =
    "(a, b) => new Date(b.data.date ?? b.data.pubDate ?? b.data.publishDate ?? 0).valueOf() - "
    "new Date(a.data.date ?? a.data.pubDate ?? a.data.publishDate ?? 0).valueOf()";

}  // namespace

// The name goes between the quotes unescaped, so it must hold no quote or backslash. An entry is
// left out if either its `draft` flag is set or its `status` is "draft". The expression uses
// await, so it needs a place where that is allowed, such as the frontmatter's top level.
std::string published_entries_call(std::string_view collection) {
    return "(await getCollection(\"" + std::string(collection) +
           "\", (entry) => !entry.data.draft && entry.data.status !== \"draft\")).sort(" +
           std::string(kNewestFirst) + ")";
}

std::string collection_declaration(std::string_view variable, std::string_view collection) {
    return "const " + std::string(variable) + " = " + published_entries_call(collection) + ";";
}

// The text must start with the fence, with no white space before it. The next "---" closes the
// block wherever it stands, even inside a string or comment. For "---\na\n---\nb" the content is
// "\na\n" and the body "\nb".
Frontmatter split_frontmatter(std::string_view text) {
    Frontmatter parts;
    if (text.starts_with("---")) {
        size_t close = text.find("---", 3);
        if (close != std::string_view::npos) {
            parts.present = true;
            parts.content = std::string(text.substr(3, close - 3));
            parts.body = std::string(text.substr(close + 3));
            return parts;
        }
    }
    parts.body = std::string(text);
    return parts;
}

std::string join_frontmatter(const std::vector<std::string>& lines, std::string_view body) {
    size_t start = 0;
    while (start < body.size() && text::is_ascii_space(body[start])) {
        ++start;
    }
    return "---\n" + text::join(lines, "\n") + "\n---\n" + std::string(body.substr(start));
}

// Kept lines retain their indentation; only the line ends are normalized.
std::vector<std::string> nonblank_lines(std::string_view content) {
    std::vector<std::string> lines;
    for (std::string& line : text::split(text::replace_all(content, "\r\n", "\n"), '\n')) {
        if (!text::trim_view(line).empty()) {
            lines.push_back(std::move(line));
        }
    }
    return lines;
}

bool line_starts_with(std::string_view line, std::string_view prefix) {
    size_t start = 0;
    while (start < line.size() && text::is_ascii_space(line[start])) {
        ++start;
    }
    return line.substr(start).starts_with(prefix);
}

std::string unique_frontmatter_functions(const std::string& text) {
    Frontmatter fm = split_frontmatter(text);
    if (!fm.present) {
        return text;
    }
    bool seen_date = false;
    bool seen_taxonomy = false;
    std::vector<std::string> kept;
    // Just the matching line is dropped, so each helper must be declared on a single line, as
    // kFormatDateLine and kTaxonomyValueLine are.
    for (std::string& line : text::split(fm.content, '\n')) {
        bool* seen = line_starts_with(line, "const formatDate =")      ? &seen_date
                     : line_starts_with(line, "const taxonomyValue =") ? &seen_taxonomy
                                                                       : nullptr;
        if (seen != nullptr && *seen) {
            continue;
        }
        if (seen != nullptr) {
            *seen = true;
        }
        kept.push_back(std::move(line));
    }
    // The content is trimmed and gets fresh line breaks around it, while the body still starts
    // with its own line break and needs none added.
    return "---\n" + text::trim(text::join(kept, "\n")) + "\n---" + fm.body;
}

}  // namespace moxal::astro
