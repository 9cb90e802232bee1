// The pages of a template that a conversion reads, in the order it reads
// them (home page, default page layout, sections with their list, single and
// extra layouts, posts folders, landing, search and plain pages), each with
// what it is. The order matters: the first page that defines a partial is
// the one whose partial is written.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "core/project/manifest.h"

namespace moxal::lint {

enum class PageKind {
    Home,
    DefaultLayout,  // page.html or single.html at the source root
    SectionList,
    SectionSingle,
    ExtraLayout,  // a singleLayouts entry
    PostLayout,   // Jekyll posts folder
    PostIndex,
    Landing,
    Search,
    PlainPage,  // role "page"
};

struct TemplatePage {
    PageKind kind;
    std::filesystem::path file;  // absolute
    std::string section;         // for section pages: the section name
};

// Pages that exist on disk, each file once (at its first use). `engine` is
// the engine key: only Jekyll reads posts folders.
std::vector<TemplatePage> template_pages(const Manifest& manifest,
                                         const std::filesystem::path& source_root,
                                         const std::string& engine);

// Whether a page's binds outside loops read one entry (a post or a page).
bool shows_one_entry(PageKind kind);

}  // namespace moxal::lint
