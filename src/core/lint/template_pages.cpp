/*
 * Resolves manifest entries and conventional file names to files on disk and gathers them in one
 * ordered list. Lookups return nothing for a missing file, and PageList::add() drops that as well
 * as any file already listed, so callers add candidates without testing them. A file therefore
 * keeps the kind and section of its first use, which makes the order of the add() calls in
 * template_pages() part of the result.
 */
#include "core/lint/template_pages.h"

#include <algorithm>
#include <optional>

#include "core/util/json_io.h"
#include "core/util/text.h"

namespace moxal::lint {

namespace fs = std::filesystem;

namespace {

// The candidates are in order of preference and the first regular file wins. A directory of that
// name, or a path that cannot be examined, is passed over.
std::optional<fs::path> first_existing(const fs::path& root,
                                       std::initializer_list<std::string> candidates) {
    for (const std::string& candidate : candidates) {
        std::error_code ec;
        fs::path path = root / fs::path(candidate);
        if (fs::is_regular_file(path, ec)) {
            return path;
        }
    }
    return std::nullopt;
}

class PageList {
  public:
    void add(PageKind kind, const std::optional<fs::path>& file, const std::string& section = {}) {
        if (!file) {
            return;
        }
        // Paths are normalised before the comparison, so "blog/../page.html" and "page.html" are
        // one page. This works on the text alone; symbolic links are not followed.
        fs::path normal = file->lexically_normal();
        bool seen = std::any_of(pages_.begin(), pages_.end(),
                                [&](const TemplatePage& p) { return p.file == normal; });
        if (!seen) {
            pages_.push_back({kind, normal, section});
        }
    }
    // Empties the list, so it is called once, after the last add().
    std::vector<TemplatePage> take() { return std::move(pages_); }

  private:
    std::vector<TemplatePage> pages_;
};

// Uses the same slash and trim rules as the manifest checks. An absolute path works too, since
// joining it to the root replaces the root.
std::optional<fs::path> existing_file(const fs::path& root, const std::string& relative) {
    std::string value = text::trim(text::replace_all(relative, "\\", "/"));
    if (value.empty()) {
        return std::nullopt;
    }
    return first_existing(root, {value});
}

// A section without a single template falls back to the shared page.html. For "blog" with only
// blog/list.html, the list page is added, while page.html is dropped as a duplicate because
// template_pages() has already listed it.
void add_section(PageList& pages, const fs::path& root, const Json& entry) {
    const std::string s = section_name(json_string(entry, "path"));
    if (s.empty()) {
        return;
    }
    pages.add(PageKind::SectionList,
              first_existing(root, {s + "/list/index.html", s + "/list.html", s + "/index.html"}),
              s);
    pages.add(PageKind::SectionSingle,
              first_existing(root, {s + "/single/index.html", s + "/single.html", "page.html"}), s);
    auto layouts = entry.find("singleLayouts");
    if (layouts == entry.end() || !layouts->is_array()) {
        return;
    }
    for (const Json& layout : *layouts) {
        if (layout.is_object()) {
            pages.add(PageKind::ExtraLayout, existing_file(root, json_string(layout, "path")), s);
        }
    }
}

}  // namespace

std::vector<TemplatePage> template_pages(const Manifest& manifest, const fs::path& root,
                                         const std::string& engine) {
    PageList pages;
    if (const PageSpec* home = manifest.home_page()) {
        pages.add(PageKind::Home, existing_file(root, home->path));
    }
    pages.add(PageKind::DefaultLayout, first_existing(root, {"page.html", "single.html"}));
    for (const Json& entry : manifest.folders) {
        std::string role = text::to_lower(text::trim(json_string(entry, "role")));
        if (role == "section" || role == "posts") {
            add_section(pages, root, entry);
        }
    }
    for (const Json& entry : manifest.postTypes) {
        add_section(pages, root, entry);
    }
    // Runs after the sections, so a file that a section already uses keeps its section kind.
    // Folders with the role "posts" were handled above as sections; this loop takes the role
    // "post".
    if (engine == "jekyll") {
        for (const Json& entry : manifest.folders) {
            const std::string s = section_name(json_string(entry, "path"));
            if (json_string(entry, "role") != "post" || s.empty()) {
                continue;
            }
            auto index = entry.find("index");
            // The type is tested before the value is read, so only a real true adds the index
            // page; the string "true" does not.
            if (index != entry.end() && index->is_boolean() && index->get<bool>()) {
                pages.add(PageKind::PostIndex,
                          first_existing(root, {s + "/list.html", s + "/list/index.html"}), s);
            }
            pages.add(PageKind::PostLayout,
                      first_existing(root, {s + "/single/index.html", s + "/single.html",
                                            "page.html", "single.html"}),
                      s);
        }
    }
    // Three passes instead of one, so that landing pages come before search pages and those before
    // plain pages, whatever their order in the manifest. Merging the loops could change which page
    // is the first to define a partial.
    for (const PageSpec& page : manifest.pages) {
        if (page.is_landing()) {
            pages.add(PageKind::Landing, existing_file(root, page.path));
        }
    }
    for (const PageSpec& page : manifest.pages) {
        if (page.is_search()) {
            pages.add(PageKind::Search, existing_file(root, page.path));
        }
    }
    for (const PageSpec& page : manifest.pages) {
        if (page.is_plain_page()) {
            pages.add(PageKind::PlainPage, existing_file(root, page.path));
        }
    }
    return pages.take();
}

// check_bind() relies on this to decide whether a bind such as "date" needs a loop. A kind not
// listed here counts as having no entry, and such binds are reported on it.
bool shows_one_entry(PageKind kind) {
    switch (kind) {
        case PageKind::DefaultLayout:
        case PageKind::SectionSingle:
        case PageKind::ExtraLayout:
        case PageKind::PostLayout:
        case PageKind::PlainPage:
            return true;
        default:
            return false;
    }
}

}  // namespace moxal::lint
