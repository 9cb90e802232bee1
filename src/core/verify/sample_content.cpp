/*
 * Makes up the content of a sample site from a template, so that its lists and pages have
 * something to show. The sample items inside data-moxal-loop elements are read into entries,
 * grouped by collection name. For each section of the manifest, make_sample_content picks the best
 * matching samples, and entries_for repeats them, fills gaps and gives them dates and slugs.
 * Landing pages, the search flag and the pages that links point to are then added, in that order,
 * because each name taken earlier keeps a later page from using it. A template page that cannot be
 * read or parsed adds nothing and does not stop the rest.
 */
#include "core/verify/sample_content.h"

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <regex>
#include <set>

#include "core/html/node.h"
#include "core/lint/lint_context.h"
#include "core/lint/template_pages.h"
#include "core/util/fs_utils.h"
#include "core/util/text.h"

namespace moxal::verify {

namespace fs = std::filesystem;
using html::Node;

namespace {

std::string collapse(std::string_view text) {
    return text::join(text::split_whitespace(text), " ");
}

// The keys are alternatives without priority: the first node found that carries one of them wins.
// They must be given in lower case, because the attribute is lower-cased before it is compared.
const Node* bound(const Node& item, std::initializer_list<std::string_view> keys) {
    for (const Node* n : item.find_all_with_attr("data-moxal-bind")) {
        std::string key = text::to_lower(text::trim(n->attr_or("data-moxal-bind")));
        if (std::find(keys.begin(), keys.end(), key) != keys.end()) {
            return n;
        }
    }
    return nullptr;
}

// A missing node and a node without text both give an empty string, so callers need one test
// before they fall back.
std::string bound_text(const Node& item, std::initializer_list<std::string_view> keys) {
    const Node* n = bound(item, keys);
    return n ? collapse(n->text()) : std::string();
}

// "March 4, 2025", "4 March 2025", "2025-03-04": the date as YYYY-MM-DD.
std::string iso_date(const std::string& text) {
    // The position in this table gives the month's number: "mar" is at index 2, so it becomes 03.
    static const std::array<std::string_view, 12> months{"jan", "feb", "mar", "apr", "may", "jun",
                                                         "jul", "aug", "sep", "oct", "nov", "dec"};
    std::smatch m;
    // The numeric form is tried first. One-digit parts are padded, so "2025-3-4" becomes
    // "2025-03-04".
    static const std::regex iso(R"((\d{4})-(\d{1,2})-(\d{1,2}))");
    if (std::regex_search(text, m, iso)) {
        char out[16];
        std::snprintf(out, sizeof out, "%s-%02d-%02d", m[1].str().c_str(), std::stoi(m[2]),
                      std::stoi(m[3]));
        return out;
    }
    // Groups 1 to 3 hold month, day and year when the month leads, groups 4 to 6 hold day, month
    // and year when the day leads. Only three letters of the month are captured, so "Sept. 4,
    // 2025" is looked up as "sep" and gives "2025-09-04".
    static const std::regex words(
        R"(([A-Za-z]{3})[a-z]*\.?\s+(\d{1,2}),?\s+(\d{4})|(\d{1,2})\s+([A-Za-z]{3})[a-z]*\.?,?\s+(\d{4}))");
    if (std::regex_search(text, m, words)) {
        const bool month_first = m[1].matched;
        std::string month = text::to_lower(month_first ? m[1].str() : m[5].str());
        auto it = std::find(months.begin(), months.end(), month);
        if (it != months.end()) {
            char out[16];
            std::snprintf(out, sizeof out, "%s-%02d-%02d",
                          (month_first ? m[3] : m[6]).str().c_str(),
                          static_cast<int>(it - months.begin()) + 1,
                          std::stoi(month_first ? m[2].str() : m[4].str()));
            return out;
        }
    }
    return {};
}

// Each run of other characters becomes one hyphen, and none is left at the start: "Hello, World!"
// gives "hello-world". A title without Latin letters or digits gives an empty slug, which
// entries_for replaces.
std::string slugify(std::string_view title) {
    std::string slug;
    for (char c : text::to_lower(title)) {
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
            slug += c;
        } else if (!slug.empty() && slug.back() != '-') {
            slug += '-';
        }
    }
    while (!slug.empty() && slug.back() == '-') {
        slug.pop_back();
    }
    return slug.substr(0, 48);
}

// A site path for an image of the template, as the theme publishes it.
std::string site_image(const Node& img, const fs::path& page_dir, const fs::path& root) {
    std::string src = text::trim(img.attr_or("src"));
    if (src.empty() || lint::is_external_url(src)) {
        return {};
    }
    std::string path = lint::url_path(src);
    // A leading slash means the template's root, anything else is relative to the page's folder.
    // From a page in blog/, "../img/a.png" becomes "/img/a.png".
    fs::path file = path.starts_with('/') ? root / path.substr(1) : page_dir / path;
    fs::path rel = file.lexically_normal().lexically_relative(root);
    // A path that climbs out of the root, or has no relation to it, gives no image. The test works
    // on the path's text alone and does not look whether the file exists.
    if (rel.empty() || *rel.begin() == "..") {
        return {};
    }
    return "/" + rel.generic_string();
}

// For each field a data-moxal-bind element comes first; title, summary, date and image then fall
// back to a fitting tag. What is still empty is left to entries_for, except the image, which may
// stay empty.
SampleEntry entry_from_item(const Node& item, const fs::path& page_dir, const fs::path& root) {
    SampleEntry e;
    e.title = bound_text(item, {"title"});
    if (e.title.empty()) {
        // Goes by heading level, not by place in the item: an h2 is taken before an h3 that stands
        // above it. A heading without text is passed over.
        for (const char* h : {"h1", "h2", "h3", "h4", "h5", "h6"}) {
            if (const Node* n = item.find_first_tag(h); n && e.title.empty()) {
                e.title = collapse(n->text());
            }
        }
    }
    e.summary = bound_text(item, {"summary", "description"});
    if (e.summary.empty()) {
        if (const Node* p = item.find_first_tag("p")) {
            e.summary = collapse(p->text());
        }
    }
    e.date = iso_date(bound_text(item, {"date", "publish_date", "publishdate"}));
    if (e.date.empty()) {
        if (const Node* t = item.find_first_tag("time")) {
            // The attribute stands before the visible text, so a date there wins over one of the
            // same form in the text, and the text still serves when the attribute is missing.
            e.date = iso_date(t->attr_or("datetime") + " " + t->text());
        }
    }
    e.author = bound_text(item, {"author", "author.name", "author_name"});
    e.category = bound_text(item, {"category", "tag", "tags"});
    const Node* img = bound(item, {"image", "featured_image", "featuredimage"});
    // The binding may sit on a wrapper instead of the image itself; then the item, if it is an
    // img, or its first img is used.
    if (img == nullptr || !img->is("img")) {
        img = item.is("img") ? &item : item.find_first_tag("img");
    }
    if (img != nullptr) {
        e.image = site_image(*img, page_dir, root);
    }
    return e;
}

struct LoopSamples {
    std::string collection;
    std::vector<SampleEntry> entries;
};

std::vector<LoopSamples> loops_of(const lint::TemplatePage& page, const fs::path& root) {
    std::vector<LoopSamples> loops;
    std::unique_ptr<html::Document> doc;
    try {
        doc = html::Document::parse(fs_utils::read_utf8_file(page.file));
    } catch (const std::exception&) {
        return loops;
    }
    for (const Node* loop : doc->root()->find_all_with_attr("data-moxal-loop")) {
        const std::string name = text::trim(loop->attr_or("data-moxal-loop"));
        if (name.empty() || lint::is_sample_only(*loop)) {
            continue;
        }
        LoopSamples samples{name, {}};
        // Each direct child element counts as one sample item; deeper elements only supply its
        // fields.
        for (const Node* item : loop->element_children()) {
            if (!lint::has_sample_only_marker(*item)) {
                samples.entries.push_back(entry_from_item(*item, page.file.parent_path(), root));
            }
        }
        // Loops without items are dropped here, so a collection that make_sample_content finds has
        // at least one entry.
        if (!samples.entries.empty()) {
            loops.push_back(std::move(samples));
        }
    }
    return loops;
}

void fill_defaults(SampleEntry& e, int n) {
    static const std::array<std::string_view, 4> authors{"Ada Lind", "Tomas Berg", "Mira Holt",
                                                         "Jon Park"};
    // The title comes first because the default summary quotes it. `n` counts from zero, so the
    // first entry is called "Sample entry 1".
    if (e.title.empty()) {
        e.title = "Sample entry " + std::to_string(n + 1);
    }
    if (e.summary.empty()) {
        e.summary = "A short summary of " + e.title + ".";
    }
    if (e.author.empty()) {
        e.author = std::string(authors[static_cast<std::size_t>(n) % authors.size()]);
    }
    if (e.category.empty()) {
        e.category = "Notes";
    }
}

// Dates one week apart going back from the first sample's date (or a fixed
// day), newest first, so that every engine sorts them the same way.
std::string date_before(const std::string& first, int weeks) {
    int y = 2025, m = 3, d = 4;
    // Ten characters is the length iso_date produces; an empty date keeps the fixed day above.
    if (first.size() == 10) {
        y = std::stoi(first.substr(0, 4));
        m = std::stoi(first.substr(5, 2));
        d = std::stoi(first.substr(8, 2));
    }
    static const int days_in[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Steps back day by day, so month and year borders need no other arithmetic. One week before
    // 2025-03-04 passes March 1, goes on at February 28 and ends at "2025-02-25".
    for (int i = 0; i < weeks * 7; ++i) {
        if (--d == 0) {
            if (--m == 0) {
                m = 12;
                --y;
            }
            d = days_in[m - 1] + (m == 2 && y % 4 == 0 ? 1 : 0);
        }
    }
    char out[16];
    std::snprintf(out, sizeof out, "%04d-%02d-%02d", y, m, d);
    return out;
}

// Repeats the samples in turn until there are `count` entries. With three samples, the fourth
// entry is the first one again, in round 1, with " (2)" after its title, so that its slug differs
// too.
std::vector<SampleEntry> entries_for(const std::vector<SampleEntry>& samples, int count) {
    std::vector<SampleEntry> out;
    std::set<std::string> slugs;
    const std::string first_date = samples.empty() ? std::string() : samples[0].date;
    for (int i = 0; i < count; ++i) {
        SampleEntry e =
            samples.empty() ? SampleEntry{} : samples[static_cast<std::size_t>(i) % samples.size()];
        const int round = samples.empty() ? 0 : i / static_cast<int>(samples.size());
        if (round > 0) {
            e.title += " (" + std::to_string(round + 1) + ")";
        }
        fill_defaults(e, i);
        // Replaces the sample's own date. Only the first sample's date matters, as the start of
        // the weekly steps.
        e.date = date_before(first_date, i);
        e.slug = slugify(e.title);
        // An empty or already used slug gives way to one made from the position: the second of two
        // entries with the same title becomes "entry-2".
        if (e.slug.empty() || !slugs.insert(e.slug).second) {
            e.slug = "entry-" + std::to_string(i + 1);
            slugs.insert(e.slug);
        }
        e.body = e.summary + "\n\nBody text of the entry called " + e.title + ".";
        out.push_back(std::move(e));
    }
    return out;
}

// The site paths of data-moxal-link targets with one segment.
std::set<std::string> linked_slugs(const std::vector<lint::TemplatePage>& pages) {
    // A set, so a path linked from several pages counts once, and the result comes out in sorted
    // order.
    std::set<std::string> slugs;
    for (const lint::TemplatePage& page : pages) {
        std::unique_ptr<html::Document> doc;
        try {
            doc = html::Document::parse(fs_utils::read_utf8_file(page.file));
        } catch (const std::exception&) {
            continue;
        }
        for (const Node* n : doc->root()->find_all_with_attr("data-moxal-link")) {
            std::string path = lint::url_path(n->attr_or("data-moxal-link"));
            std::vector<std::string> parts;
            for (const std::string& p : text::split(path, '/')) {
                if (!p.empty()) {
                    parts.push_back(p);
                }
            }
            // "/about/" gives "about". "/blog/first/" has two segments, "/feed.xml" has an
            // extension and "about" lacks the leading slash, so none of these count.
            if (path.starts_with('/') && parts.size() == 1 && !fs::path(parts[0]).has_extension()) {
                slugs.insert(parts[0]);
            }
        }
    }
    return slugs;
}

// Without a home page, or when it cannot be read or has no title text, a fixed title is used.
std::string page_title(const lint::TemplatePage* home) {
    if (home != nullptr) {
        try {
            auto doc = html::Document::parse(fs_utils::read_utf8_file(home->file));
            if (const Node* title = doc->root()->find_first_tag("title")) {
                std::string t = collapse(title->text());
                if (!t.empty()) {
                    return t;
                }
            }
        } catch (const std::exception&) {
        }
    }
    return "Sample Site";
}

// A name that may stand as one file name in the sample site: slugs and
// linked paths come from the template, and must not reach other folders.
bool is_plain_name(const std::string& name) {
    // The whole name has to match. No slash is allowed, and the first character cannot be a dot,
    // so "..", hidden names and the empty name are refused.
    static const std::regex plain(R"([A-Za-z0-9_][A-Za-z0-9._-]*)");
    return std::regex_match(name, plain);
}

}  // namespace

SampleContent make_sample_content(const Manifest& manifest, const fs::path& root,
                                  const std::string& engine) {
    SampleContent content;
    std::vector<lint::TemplatePage> pages = lint::template_pages(manifest, root, engine);
    const lint::TemplatePage* home = nullptr;
    std::map<std::string, std::vector<LoopSamples>> loops;  // by collection name
    std::vector<SampleEntry> any_samples;
    for (const lint::TemplatePage& page : pages) {
        if (page.kind == lint::PageKind::Home) {
            // Points into `pages`, which must not grow or shrink while `home` is in use.
            home = &page;
        }
        for (LoopSamples& l : loops_of(page, root)) {
            // Keeps a copy of the first loop's entries, for sections without a loop of their own.
            // It has to be taken before the loop is moved into the map below.
            if (any_samples.empty()) {
                any_samples = l.entries;
            }
            loops[l.collection].push_back(std::move(l));
        }
    }
    content.site_title = page_title(home);
    std::set<std::string> taken;
    auto add_section = [&](const Json& entry, const std::string& role) {
        SampleSection s;
        s.name = section_name(json_string(entry, "path"));
        // The first entry with a name wins. Folders are added before post types, so a post type
        // with the same name as a folder's section is left out.
        if (!is_plain_name(s.name) || !taken.insert(s.name).second) {
            return;
        }
        s.role = role;
        if (role == "post_type") {
            s.post_type = text::to_lower(text::trim(json_string(entry, "postType")));
        }
        s.title = text::trim(json_string(entry, "name"));
        if (s.title.empty()) {
            s.title = s.name;
        }
        std::vector<SampleEntry> samples = any_samples;
        int largest = 0;
        // The section's own name is looked up first, then the general names. The first of them
        // that has loops decides, and among its loops the one with the most items supplies the
        // samples.
        for (const std::string& key : {s.name, std::string("posts"), std::string("_posts")}) {
            auto it = loops.find(key);
            if (it == loops.end()) {
                continue;
            }
            for (const LoopSamples& l : it->second) {
                if (static_cast<int>(l.entries.size()) > largest) {
                    largest = static_cast<int>(l.entries.size());
                    samples = l.entries;
                }
            }
            if (largest > 0) {
                break;
            }
        }
        // No loop fits: the first loop's samples serve, with a page size of at least two.
        if (largest == 0) {
            largest = static_cast<int>(std::max<std::size_t>(any_samples.size(), 2));
        }
        s.page_size = largest;
        // One entry more than a page holds, so that the list runs on to a second page: a loop with
        // three items gives a page size of 3 and 4 entries.
        s.entries = entries_for(samples, largest + 1);
        content.sections.push_back(std::move(s));
    };
    for (const Json& entry : manifest.folders) {
        std::string role = text::to_lower(text::trim(json_string(entry, "role")));
        if (role == "section" || role == "posts" || json_string(entry, "role") == "post") {
            add_section(entry, role);
        }
    }
    for (const Json& entry : manifest.postTypes) {
        add_section(entry, "post_type");
    }
    // Section names and landing slugs together, so that a link to one of them does not create a
    // second page at the same path.
    std::set<std::string> reserved(taken);
    for (const PageSpec& page : manifest.pages) {
        if (page.is_landing()) {
            // A missing or blank slug falls back to the file's name without its extension:
            // "pages/pricing.html" becomes "pricing".
            std::string slug = page.slug && !text::trim(*page.slug).empty()
                                   ? text::trim(*page.slug)
                                   : fs::path(page.path).stem().string();
            if (is_plain_name(slug)) {
                content.landing_slugs.push_back(slug);
                reserved.insert(slug);
            }
        } else if (page.is_search()) {
            content.has_search = true;
        }
    }
    for (const std::string& slug : linked_slugs(pages)) {
        if (!reserved.count(slug) && is_plain_name(slug)) {
            std::string title = slug;
            // The title is made from the path: "about-us" becomes "About us".
            std::replace(title.begin(), title.end(), '-', ' ');
            if (!title.empty()) {
                title[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(title[0])));
            }
            content.pages.push_back({slug, title});
        }
    }
    return content;
}

}  // namespace moxal::verify
