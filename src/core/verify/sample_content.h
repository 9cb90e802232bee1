// The content of the small site that a theme is verified with, made from the
// template's own sample items: each loop's samples give titles, summaries,
// dates, images, authors and categories, and every section gets one entry
// more than its largest loop shows, so that lists fill and paginate.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "core/project/manifest.h"

namespace moxal::verify {

struct SampleEntry {
    std::string slug;
    std::string title;
    std::string summary;
    std::string date;   // YYYY-MM-DD
    std::string image;  // a site path ("/assets/img/a.png") or empty
    std::string author;
    std::string category;
    std::string body;  // plain text paragraphs
};

struct SampleSection {
    std::string name;       // the section name (folder)
    std::string title;      // display title
    std::string role;       // "section", "posts", "post" or "post_type"
    std::string post_type;  // the registered post type of a "post_type" section
    int page_size = 1;      // the largest sample count of its loops
    std::vector<SampleEntry> entries;
};

struct SamplePage {
    std::string slug;
    std::string title;
};

struct SampleContent {
    std::string site_title;
    std::vector<SampleSection> sections;
    // Plain pages the template links to by site path ("/about/").
    std::vector<SamplePage> pages;
    // Landing pages by slug.
    std::vector<std::string> landing_slugs;
    bool has_search = false;
};

SampleContent make_sample_content(const Manifest& manifest,
                                  const std::filesystem::path& source_root,
                                  const std::string& engine);

}  // namespace moxal::verify
