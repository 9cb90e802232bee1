// Content collections: a section's Markdown copied into `src/content/`, the
// dynamic route that renders one entry on a section's single page, the
// category text of single pages, and `src/content.config.ts`.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace moxal::astro {

// Copies the .md and .mdx files below `src_root/section` (the list and single
// sample folders left out) to `content_dir/section`. Returns the section name
// used (trimmed, without "/"), empty when nothing was there to copy from.
std::string copy_section_markdown(const std::filesystem::path& src_root, const std::string& section,
                                  const std::filesystem::path& content_dir);

// The entry's body where the page had its content slot.
std::string replace_content_slot(const std::string& text);

// The route code of a single page at `target` (relative to the theme root):
// getStaticPaths over the section's collection, the entry as properties and
// its rendered Content. Text that already has getStaticPaths, and targets
// that are not inside a folder of `src/pages`, come back unchanged.
std::string add_entry_route(const std::string& text, const std::filesystem::path& target);

// A static "Category: Design" of a single page shows each entry's category.
std::string bind_taxonomy_text(const std::string& text);

// True when `target` is a single-entry route (`[...slug].astro`).
bool is_entry_route(const std::filesystem::path& target);

// One collection of the content configuration.
struct ContentCollection {
    std::string name;         // the collection key (lower-cased section name)
    std::string content_dir;  // its folder below src/content, as copied
};

// `src/content.config.ts` for the collections ("blog" when there are none).
std::string content_config(const std::vector<ContentCollection>& collections);

}  // namespace moxal::astro
