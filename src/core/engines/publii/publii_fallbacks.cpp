/*
 * Gives a theme a minimal version of each basic template it lacks, then reshapes the listing
 * templates on disk. The posts listing is the model: its text, with another heading, replaces tag
 * and author listings that carry no design of their own. The functions share no state except the
 * files, so the order of calls counts. Fallbacks come first, and the taxonomy listings are copied
 * before their featured images are localized, because the copy overwrites the whole file.
 */
#include "core/engines/publii/publii_fallbacks.h"

#include <algorithm>
#include <array>
#include <system_error>
#include <utility>

#include "core/engines/publii/publii_page_frame.h"
#include "core/engines/publii/publii_text.h"
#include "core/util/regex.h"
#include "core/util/text.h"

namespace moxal::publii {

namespace fs = std::filesystem;

namespace {

// The single-space loop tag and the article tag without attributes are what is_default_listing
// looks for, so a change here must be matched there.
constexpr std::string_view kListing =
    "{{#each posts}}<article><h2><a href=\"{{url}}\">{{title}}</a></h2>{{{excerpt}}}</article>"
    "{{/each}}";
constexpr std::string_view kEntry = "<article><h1>{{title}}</h1>{{{text}}}</article>";

std::vector<std::pair<std::string, std::string>> fallback_files() {
    const std::string listing(kListing);
    return {
        {"index.hbs", listing},
        {"posts.hbs", listing},
        {"post.hbs", std::string(kEntry)},
        {"page.hbs", std::string(kEntry)},
        {"tag.hbs", "<h1>{{tag.name}}</h1>" + listing},
        {"tags.hbs",
         "<h1>{{translate \"Tags\"}}</h1><ul>{{#each tags}}<li><a href=\"{{url}}\">{{name}}</a>"
         "</li>{{/each}}</ul>"},
        {"author.hbs", "<h1>{{author.name}}</h1>" + listing},
        {"search.hbs", "{{{@customSearchInput}}}\n{{{@customSearchContent}}}"},
        {"404.hbs", "<h1>404</h1><p>{{translate \"Page not found\"}}</p>"},
        {"assets/css/main.css", "body { font-family: system-ui, sans-serif; }"},
    };
}

bool is_file(const fs::path& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

// Locates the start of the loop and accepts any run of whitespace between the two words. Callers
// that first test for the plain text still need the single-space spelling.
const Regex& posts_loop_re() {
    static const Regex re(R"({{#each\s+posts}})");
    return re;
}

// The lazy middle group ends at the first closing tag, and DotAll lets a heading span several
// lines.
const Regex& h1_re() {
    static const Regex re(R"((<h1\b[^>]*>)(.*?)(</h1>))", Regex::IgnoreCase | Regex::DotAll);
    return re;
}

// Swaps the heading's content and keeps its tags, so the attributes and classes of the original h1
// survive. The title is joined in by a callback and is therefore not read as a replacement
// pattern.
std::string heading_replacer(const std::string& title, const std::string& input, size_t count) {
    return h1_re().replace(
        input, [&](const RegexMatch& m) { return m.str(1) + title + m.str(3); }, count);
}

}  // namespace

void write_missing_fallbacks(const fs::path& theme_root) {
    for (const auto& [file, content] : fallback_files()) {
        fs::path path = theme_root / file;
        // An existing file is kept whatever it holds, even when it is empty.
        if (!is_file(path)) {
            write_text(path, content + "\n");
        }
    }
}

bool is_default_listing(std::string_view input) {
    // Whitespace is collapsed first so that line breaks and indentation cannot hide a match. The
    // blank after card is deliberate in effect: a class list such as "card h-100" marks a designed
    // listing, while "card" alone does not.
    std::string collapsed = text::join(text::split_whitespace(input), " ");
    return text::contains(collapsed, "{{#each posts}}") && text::contains(collapsed, "<article>") &&
           !text::contains(collapsed, "class=\"row g-4\"") &&
           !text::contains(collapsed, "class=\"card ");
}

// Tries four places in turn: the headings above the posts loop, the first h1 anywhere, the spot
// just after the opening main tag, and the spot after the leading includes.
std::string listing_with_title(const std::string& listing, const std::string& title) {
    RegexMatch loop;
    if (posts_loop_re().search(listing, &loop)) {
        // Only the text above the loop is rewritten, so headings that the loop prints for its
        // posts keep their content.
        std::string before = listing.substr(0, loop.start(0));
        if (h1_re().search(before)) {
            return heading_replacer(title, before, 0) + listing.substr(loop.start(0));
        }
    }
    if (h1_re().search(listing)) {
        return heading_replacer(title, listing, 1);
    }
    static const Regex main_re(R"(<main\b[^>]*>)", Regex::IgnoreCase);
    RegexMatch main;
    if (main_re.search(listing, &main)) {
        return listing.substr(0, main.end(0)) + "\n<h1>" + title + "</h1>" +
               listing.substr(main.end(0));
    }
    // A framed listing opens with its head and navigation includes: the
    // heading goes after them, never in front of the document.
    size_t at = leading_includes_end(listing);
    return listing.substr(0, at) + "<h1>" + title + "</h1>\n" + listing.substr(at);
}

void update_taxonomy_listings(const fs::path& theme_root) {
    fs::path posts = theme_root / "posts.hbs";
    if (!is_file(posts)) {
        return;
    }
    std::string listing = read_text(posts);
    // Without a posts loop the file is no model for a listing, and the tag and author templates
    // stay as they are.
    if (!text::contains(listing, "{{#each posts}}")) {
        return;
    }
    for (const auto& [file, title] :
         {std::pair<const char*, const char*>{"tag.hbs", "{{tag.name}}"},
          {"author.hbs", "{{author.name}}"}}) {
        fs::path path = theme_root / file;
        if (is_file(path) && is_default_listing(read_text(path))) {
            write_text(path, listing_with_title(listing, title));
        }
    }
}

// With the context "tag", a block opened by #featuredImage becomes #tag.featuredImage, and the
// test on featuredImage.url becomes one on tag.featuredImage.url. The rewritten forms no longer
// match the searched ones, so running it again changes nothing.
std::string taxonomy_featured_images(const std::string& input, const std::string& context) {
    RegexMatch loop;
    if (!text::contains(input, "{{#each posts}}") || !posts_loop_re().search(input, &loop)) {
        return input;
    }
    // Inside the loop featuredImage belongs to the post, so everything from the loop onwards is
    // returned unchanged.
    std::string before = input.substr(0, loop.start(0));
    before = text::replace_all(before, "{{#if featuredImage.url}}",
                               "{{#if " + context + ".featuredImage.url}}");
    const std::string open = "{{#" + context + ".featuredImage}}";
    const std::string close = "{{/" + context + ".featuredImage}}";
    before = text::replace_all(before, "{{#featuredImage}}", open);
    before = text::replace_all(before, "{{/featuredImage}}", close);
    // Inside the taxonomy's own image block its name is one level up.
    const std::string name = "{{" + context + ".name}}";
    const std::string parent_name = "{{../" + context + ".name}}";
    for (size_t at = before.find(open); at != std::string::npos; at = before.find(open, at)) {
        size_t end = before.find(close, at);
        // A block that is never closed ends the search and keeps its text.
        if (end == std::string::npos) {
            break;
        }
        std::string block = text::replace_all(before.substr(at, end - at), name, parent_name);
        before.replace(at, end - at, block);
        // Moves to the closing tag of this block; without the step the next search would find the
        // same opening tag forever.
        at += block.size();
    }
    return before + input.substr(loop.start(0));
}

void localize_taxonomy_featured_images(const fs::path& theme_root) {
    for (const char* context : {"tag", "author"}) {
        fs::path path = theme_root / (std::string(context) + ".hbs");
        if (!is_file(path)) {
            continue;
        }
        std::string text = read_text(path);
        std::string changed = taxonomy_featured_images(text, context);
        if (changed != text) {
            write_text(path, changed);
        }
    }
}

void use_feed_image_sizes(const fs::path& theme_root) {
    for (const char* file : {"index.hbs", "posts.hbs", "tag.hbs", "author.hbs"}) {
        fs::path path = theme_root / file;
        if (!is_file(path)) {
            continue;
        }
        std::string text = read_text(path);
        if (!text::contains(text, "{{#each posts}}")) {
            continue;
        }
        // The new arguments do not contain the searched phrase, so a repeated run leaves the file
        // alone.
        std::string changed =
            text::replace_all(text, "responsiveImageAttributes 'featuredImage' srcset sizes",
                              "responsiveImageAttributes 'featuredImage' srcset.feed sizes.feed");
        if (changed != text) {
            write_text(path, changed);
        }
    }
}

// The names are the source's partial names, which is why "nav" is looked up in the list but
// included as navbar.
std::string with_default_includes(std::string input, const std::vector<std::string>& names) {
    auto listed = [&](std::string_view name) {
        return std::find(names.begin(), names.end(), name) != names.end();
    };
    if (listed("nav") && !text::contains(input, "{{> navbar}}")) {
        // The 6 is the length of the plain body tag. A text without that exact tag, such as a
        // fragment, gets no navbar include here.
        if (size_t at = input.find("<body>"); at != std::string::npos) {
            input.insert(at + 6, "\n  {{> navbar}}");
        }
    }
    // Each include is inserted directly before the closing body tag, so handling the footer first
    // leaves it above the scripts.
    for (const char* name : {"footer", "scripts"}) {
        const std::string include = "{{> " + std::string(name) + "}}";
        if (!listed(name) || text::contains(input, include)) {
            continue;
        }
        if (size_t at = input.find("</body>"); at != std::string::npos) {
            input.insert(at, "  " + include + "\n");
        } else {
            input += "\n" + include + "\n";
        }
    }
    return input;
}

}  // namespace moxal::publii
