// Wrapping a page: the frontmatter that a page's loops, bound fields and
// conditions need, then the page's markup inside the base layout.
#include <algorithm>
#include <iterator>
#include <string_view>

#include "core/engines/astro/astro_adapter.h"
#include "core/engines/astro/astro_frontmatter.h"
#include "core/engines/astro/astro_names.h"
#include "core/util/regex.h"
#include "core/util/text.h"

namespace moxal {

namespace {

// Names a condition must not declare: JavaScript's own words and globals, and
// what generated frontmatter and routes declare themselves.
constexpr std::string_view kReservedNames[] = {
    "Astro",      "item",          "true",    "false",   "null",       "undefined",     "NaN",
    "Infinity",   "this",          "new",     "typeof",  "void",       "delete",        "in",
    "instanceof", "await",         "yield",   "let",     "const",      "var",           "function",
    "class",      "return",        "if",      "else",    "for",        "while",         "do",
    "switch",     "case",          "default", "break",   "continue",   "try",           "catch",
    "finally",    "throw",         "import",  "export",  "BaseLayout", "getCollection", "render",
    "formatDate", "taxonomyValue", "entry",   "entries", "Content",    "globalThis"};

bool is_reserved(std::string_view name) {
    return std::find(std::begin(kReservedNames), std::end(kReservedNames), name) !=
           std::end(kReservedNames);
}

}  // namespace

// A condition such as "announcement" or "user.loggedIn" reads a name that no
// generated page defines; without a declaration the page would fail to render
// with a ReferenceError. Its root is taken from the page's properties (empty
// on static pages, so the element stays hidden until the site defines it).
void AstroAdapter::record_condition_root(const std::string& condition) {
    static const Regex path(R"(^([A-Za-z_$][A-Za-z0-9_$]*)((?:\.[A-Za-z_$][A-Za-z0-9_$]*)*)$)");
    RegexMatch match;
    if (!path.search(condition, &match) || is_reserved(match.group(1))) {
        return;
    }
    std::string root = match.str(1);
    bool dotted = match.matched(2) && !match.group(2).empty();
    for (auto& [name, has_property] : _condition_roots) {
        if (name == root) {
            has_property = has_property || dotted;
            return;
        }
    }
    _condition_roots.emplace_back(root, dotted);
}

std::vector<std::string> AstroAdapter::condition_declarations() const {
    std::vector<std::string> lines;
    for (const auto& [root, has_property] : _condition_roots) {
        // clang 14 cannot capture a structured binding in a lambda.
        const std::string& name = root;
        bool collection = std::any_of(
            _loop_collections.begin(), _loop_collections.end(),
            [&](const std::string& c) { return astro::collection_variable(c) == name; });
        if (collection) {
            continue;
        }
        // A root whose properties are read must be an object, or the read throws.
        lines.push_back("const " + root + " = Astro.props." + root +
                        (has_property ? " ?? {};" : ";"));
    }
    return lines;
}

std::vector<std::string> AstroAdapter::frontmatter_lines(const std::string& main_html) const {
    std::vector<std::string> lines{std::string("import BaseLayout from \"") + kBaseLayoutToken +
                                   "\";"};
    bool paginated = _paginated_collection.has_value();
    if (paginated || !_loop_collections.empty()) {
        lines.emplace_back("import { getCollection } from \"astro:content\";");
    }
    if (paginated || text::contains(main_html, "formatDate(") ||
        text::contains(main_html, "taxonomyValue(")) {
        lines.emplace_back(astro::kFormatDateLine);
        lines.emplace_back(astro::kTaxonomyValueLine);
    }
    if (paginated) {
        lines.emplace_back("export async function getStaticPaths({ paginate }) {");
        lines.push_back(
            "  const entries = " +
            astro::published_entries_call(astro::collection_key(*_paginated_collection)) + ";");
        lines.push_back("  return paginate(entries, { pageSize: " +
                        std::to_string(std::max(1, _pagination_page_size)) + " });");
        lines.emplace_back("}");
    }
    for (const std::string& collection : _loop_collections) {
        lines.push_back(astro::collection_declaration(astro::collection_variable(collection),
                                                      astro::collection_key(collection)));
    }
    for (std::string& line : condition_declarations()) {
        lines.push_back(std::move(line));
    }
    return lines;
}

std::string AstroAdapter::wrap_main(const std::string& main_html) {
    std::vector<std::string> lines = frontmatter_lines(main_html);
    reset_page_state();
    return "---\n" + text::join(lines, "\n") + "\n---\n<BaseLayout title={Astro.props.title}>\n" +
           text::trim(main_html) + "\n</BaseLayout>\n";
}

void AstroAdapter::reset_page_state() {
    _paginated_collection.reset();
    _pagination_page_size = kDefaultPageSize;
    _loop_collections.clear();
    _condition_roots.clear();
}

}  // namespace moxal
