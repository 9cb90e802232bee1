/*
 * Supplies the content side of an Astro theme: it copies Markdown files on disk, rewrites single
 * pages as text and generates the source of the collection configuration. Sections are stored
 * under their trimmed folder name, while routes look entries up under the key that collection_key
 * gives. A single page needs both replace_content_slot and add_entry_route, because the `<Content
 * />` tag put in by the first is declared in the frontmatter written by the second. The page
 * functions take and return strings, giving the input back when they have nothing to change, and
 * no results are kept between calls.
 */
#include "core/engines/astro/astro_collections.h"

#include <algorithm>
#include <iterator>
#include <system_error>

#include "core/engines/astro/astro_frontmatter.h"
#include "core/engines/astro/astro_names.h"
#include "core/util/error.h"
#include "core/util/fs_utils.h"
#include "core/util/json_io.h"
#include "core/util/regex.h"
#include "core/util/text.h"

namespace moxal::astro {

namespace fs = std::filesystem;

namespace {

bool is_markdown(const fs::path& file) {
    std::string name = file.filename().string();
    return text::iends_with(name, ".md") || text::iends_with(name, ".mdx");
}

// The sample pages' own folders are no content.
bool in_sample_folder(const fs::path& relative) {
    // Tests for fewer than two path components: "list.md" has one and is kept, while "list/a.md"
    // has two and goes on to the name test.
    if (relative.begin() == relative.end() || std::next(relative.begin()) == relative.end()) {
        return false;  // a file directly in the section folder
    }
    // Only the outermost folder decides, in any letter case: "List/a.md" is left out, but
    // "guides/list/a.md" is copied.
    std::string first = text::to_lower(relative.begin()->string());
    return first == "list" || first == "single";
}

}  // namespace

std::string copy_section_markdown(const fs::path& src_root, const std::string& section,
                                  const fs::path& content_dir) {
    std::string name = trim_slashes(section);
    std::error_code ec;
    fs::path source = src_root / name;
    // An empty name has to stop here, because src_root / "" still means src_root and the whole
    // tree would be copied as one section. A missing folder is no error; the empty result reports
    // it.
    if (name.empty() || !fs::is_directory(source, ec)) {
        return {};
    }
    // Paths are gathered before the first copy, so a listing that fails throws while the content
    // folder is still untouched.
    std::vector<fs::path> files;
    for (auto it = fs::recursive_directory_iterator(source, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (it->is_regular_file(ec) && is_markdown(it->path())) {
            files.push_back(it->path());
        }
    }
    if (ec) {
        throw FileError("Cannot list folder " + source.string() + ": " + ec.message());
    }
    for (const fs::path& file : files) {
        fs::path relative = file.lexically_relative(source);
        if (!in_sample_folder(relative)) {
            fs_utils::copy_file_with_times(file, content_dir / name / relative);
        }
    }
    // The name comes back even when the folder held no Markdown, and in the letter case it was
    // given in.
    return name;
}

std::string replace_content_slot(const std::string& text) {
    // Neither pattern allows attributes, so a named slot such as `<slot name="aside" />` keeps its
    // place.
    static const Regex self_closing(R"(<slot\s*/>)");
    static const Regex empty_pair(R"(<slot\s*>\s*</slot\s*>)", Regex::IgnoreCase);
    std::string out = self_closing.replace(text, "<Content />", 1);
    return empty_pair.replace(out, "<Content />", 1);
}

bool is_entry_route(const fs::path& target) {
    return target.filename() == "[...slug].astro";
}

namespace {

// The first folder below src/pages that holds `target`, or empty.
std::string route_collection(const fs::path& target) {
    // "src/pages/blog/[...slug].astro" splits into four parts and gives "blog";
    // "src/pages/index.astro" has three and gives an empty result, which add_entry_route takes as
    // "no collection". Normalising first keeps a leading "./" from shifting the positions.
    std::vector<std::string> parts;
    for (const fs::path& part : target.lexically_normal()) {
        parts.push_back(part.string());
    }
    if (parts.size() < 4 || parts[0] != "src" || parts[1] != "pages") {
        return {};
    }
    return parts[2];
}

// The `slug` parameter fills the `[...slug]` part of the route's file name. `entry` stands after
// the spread data, so a front matter field of the same name cannot replace the object that the
// page reads back from Astro.props and passes to render.
std::vector<std::string> route_block(const std::string& collection) {
    return {
        "import { getCollection, render } from \"astro:content\";",
        "export async function getStaticPaths() {",
        "  const entries = " + published_entries_call(collection) + ";",
        "  return entries.map((entry) => ({",
        "    params: { slug: entry.slug ?? entry.id },",
        "    props: { ...entry.data, entry }",
        "  }));",
        "}",
        "const { entry } = Astro.props;",
        "const { Content } = await render(entry);",
    };
}

}  // namespace

std::string add_entry_route(const std::string& text, const fs::path& target) {
    std::string folder = route_collection(target);
    // Text that already has getStaticPaths is returned as it is, so a second call does not declare
    // the route twice.
    if (text::contains(text, "getStaticPaths") || folder.empty()) {
        return text;
    }
    const std::string block = text::join(route_block(collection_key(folder)), "\n");
    Frontmatter fm = split_frontmatter(text);
    if (!fm.present) {
        return join_frontmatter({block}, fm.body);
    }
    // The route imports getCollection itself; a page loop's import of the same
    // name would declare it twice.
    std::vector<std::string> kept;
    // Compares whole trimmed lines: the import is dropped only in exactly this spelling, and an
    // import that names anything more stays.
    for (std::string& line : text::split(text::trim(fm.content), '\n')) {
        if (text::trim(line) != "import { getCollection } from \"astro:content\";") {
            kept.push_back(std::move(line));
        }
    }
    // The page's own lines come before the route block. With nothing kept, the joined text starts
    // with a line break, which the trim removes.
    return join_frontmatter({text::trim(text::join(kept, "\n") + "\n" + block)}, fm.body);
}

// Replaces the value after the first matching label and keeps the label: "Category: Design</span>"
// becomes "Category: {taxonomyValue(Astro.props)}</span>". The value ends at a tag, a brace or a
// line break, so markup and existing expressions stay out of it. A call already in the text means
// that the work is done.
std::string bind_taxonomy_text(const std::string& text) {
    if (text::contains(text, "taxonomyValue(")) {
        return text;
    }
    static const Regex label(R"(((?:Category|Categories|Tags?)\s*:\s*)([^<{}\n]+))",
                             Regex::IgnoreCase);
    RegexMatch match;
    // For "Tags: <a>" the pattern gives the space back to the second group in order to match, so
    // the value is blank. The text is then left alone, even if a later label has a value.
    if (!label.search(text, &match) || text::trim_view(match.group(2)).empty()) {
        return text;
    }
    std::string out =
        text.substr(0, match.start(2)) + "{taxonomyValue(Astro.props)}" + text.substr(match.end(2));
    Frontmatter fm = split_frontmatter(out);
    std::vector<std::string> lines = nonblank_lines(fm.content);
    // The helper may be defined without being called yet; then only the call is added, since a
    // second `const` of that name would not compile.
    bool defined = std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
        return line_starts_with(line, "const taxonomyValue =");
    });
    if (defined) {
        return out;
    }
    lines.emplace_back(kFormatDateLine);
    lines.emplace_back(kTaxonomyValueLine);
    return join_frontmatter(lines, fm.body);
}

namespace {

// Each field is optional, so an entry that lacks one still validates. A field that is present must
// fit its type: `tags: news` fails because a list is expected. Zod drops keys that the object does
// not name, so a front matter field has to be listed here to reach entry.data. The strings carry
// their own commas, and the last one has none.
constexpr const char* kSchemaFields[] = {
    "title: z.string().optional(),",
    "summary: z.string().optional(),",
    "description: z.string().optional(),",
    "date: z.coerce.date().optional(),",
    "pubDate: z.coerce.date().optional(),",
    "author: z.string().optional(),",
    "category: z.string().optional(),",
    "status: z.string().optional(),",
    "categories: z.array(z.string()).optional(),",
    "featured_image: z.string().optional(),",
    "image: z.string().optional(),",
    "heroImage: z.string().optional(),",
    "tags: z.array(z.string()).optional(),",
    "draft: z.boolean().optional()",
};

// The loader reads from content_dir, not from the collection's name, because the two can differ in
// letter case: key "blog", folder "./src/content/Blog". Json::dump quotes and escapes the path for
// the generated source.
std::string collection_definition(const std::string& constant,
                                  const ContentCollection& collection) {
    std::string out = "const " + constant + " = defineCollection({\n";
    out += "  loader: glob({ pattern: \"**/*.{md,mdx}\", base: " +
           Json(std::string("./src/content/") + collection.content_dir).dump() + " }),\n";
    out += "  schema: z.object({\n";
    for (const char* field : kSchemaFields) {
        out += std::string("    ") + field + "\n";
    }
    return out + "  })\n});\n";
}

}  // namespace

std::string content_config(const std::vector<ContentCollection>& requested) {
    std::vector<ContentCollection> unique;
    for (const ContentCollection& collection : requested) {
        // The first of several collections with one name wins, and its content_dir with it.
        bool seen = std::any_of(unique.begin(), unique.end(), [&](const ContentCollection& c) {
            return c.name == collection.name;
        });
        if (!collection.name.empty() && !seen) {
            unique.push_back(collection);  // a repeated name would define its constant twice
        }
    }
    if (unique.empty()) {
        // A template without sections reads no collection; a declared one
        // without its folder makes Astro warn on every build.
        return "export const collections = {};\n";
    }
    std::string out =
        "import { defineCollection, z } from \"astro:content\";\n"
        "import { glob } from \"astro/loaders\";\n";
    std::vector<std::string> constants;
    std::vector<std::string> entries;
    for (const ContentCollection& collection : unique) {
        std::string constant = collection_constant(collection.name);
        // Different names can give one constant ("case-studies", "case_studies").
        for (int n = 2; std::find(constants.begin(), constants.end(), constant) != constants.end();
             ++n) {
            // The number is added to the plain constant on each round, so a third clash ends in
            // "3" and not in "23".
            constant = collection_constant(collection.name) + std::to_string(n);
        }
        constants.push_back(constant);
        out += "\n" + collection_definition(constant, collection);
        // The key is written as a quoted string because a name such as "case-studies" is no valid
        // bare key in JavaScript.
        entries.push_back(Json(collection.name).dump() + ": " + constant);
    }
    return out + "\nexport const collections = { " + text::join(entries, ", ") + " };\n";
}

}  // namespace moxal::astro
