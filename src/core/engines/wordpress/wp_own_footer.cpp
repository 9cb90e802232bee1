/*
 * Gives a page template that closes with its own footer element a separate footer file, so that
 * the page shows that element in the site footer's place. give_pages_their_own_footers drives the
 * work for each root template: split_own_footer cuts the element out, footer_file_with puts it
 * where footer.php shows its footer, and both results go back to the theme folder. The helpers
 * find text spans by pattern matching and by counting footer tags. A template or footer.php
 * without the expected shape yields nullopt, and nothing is written for that template.
 */
#include "core/engines/wordpress/wp_own_footer.h"

#include <algorithm>
#include <system_error>
#include <vector>

#include "core/engines/wordpress/php_literals.h"
#include "core/util/regex.h"
#include "core/util/text.h"

namespace moxal::wordpress {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kFooterCall = "<?php get_footer(); ?>";
constexpr std::string_view kSidebarCall = "<?php get_sidebar(); ?>";

const Regex& footer_open_re() {
    static const Regex re(R"(<footer\b)", Regex::IgnoreCase);
    return re;
}

const Regex& footer_close_re() {
    static const Regex re(R"(</footer\s*>)", Regex::IgnoreCase);
    return re;
}

struct Span {
    size_t from = 0;
    size_t to = 0;
};

// Footer start and end tags in document order: position, end, opening or not.
struct Tag {
    size_t start;
    size_t end;
    bool open;
};

// The two searches give two separate runs, so they must be sorted together before depth can be
// counted. An opening tag's `end` lies just after "<footer", ahead of its attributes; only a
// closing tag's `end` is the end of the whole tag.
std::vector<Tag> footer_tags(std::string_view text) {
    std::vector<Tag> tags;
    for (const RegexMatch& m : footer_open_re().find_all(text)) {
        tags.push_back({m.start(), m.end(), true});
    }
    for (const RegexMatch& m : footer_close_re().find_all(text)) {
        tags.push_back({m.start(), m.end(), false});
    }
    std::sort(tags.begin(), tags.end(),
              [](const Tag& a, const Tag& b) { return a.start < b.start; });
    return tags;
}

// The end of the page content before `end`: spaces, the sidebar call and
// trailing script or noscript elements (the page's own scripts follow its
// content) are stepped over.
size_t content_end(std::string_view text, size_t end) {
    // Lowered once, because `end` only shrinks from here on; offsets found in this copy are used
    // directly in `text`.
    const std::string lower = text::to_lower(text.substr(0, end));
    // For `</footer>\n<script>x</script>\n` the first pass drops the last newline and the script,
    // the second drops the other newline and returns the offset just after `</footer>`.
    for (;;) {
        while (end > 0 && text::is_ascii_space(text[end - 1])) {
            --end;
        }
        std::string_view head = text.substr(0, end);
        if (head.ends_with(kSidebarCall)) {
            end -= kSidebarCall.size();
            continue;
        }
        bool stepped = false;
        for (auto [open, close] :
             {std::pair<std::string_view, std::string_view>{"<script", "</script>"},
              {"<noscript", "</noscript>"}}) {
            if (text::iends_with(head, close)) {
                // Searching backwards from the end tag finds the nearest opening before it.
                // Without one, `stepped` stays false and the end tag counts as page content.
                size_t at = lower.rfind(open, end - close.size());
                if (at != std::string::npos) {
                    end = at;
                    stepped = true;
                }
                break;
            }
        }
        if (!stepped) {
            return end;
        }
    }
}

// The footer element whose end tag ends `text` at `end`, nested footers
// included.
std::optional<Span> footer_ending_at(std::string_view text, size_t end) {
    std::vector<Tag> tags = footer_tags(text.substr(0, end));
    // The last closing tag must touch `end`; a footer with other content after it does not close
    // the page.
    if (tags.empty() || tags.back().open || tags.back().end != end) {
        return std::nullopt;
    }
    int depth = 0;
    for (auto it = tags.rbegin(); it != tags.rend(); ++it) {
        // Walking backwards, a closing tag adds a level. `<footer>a<footer>b</footer></footer>`
        // gives 1, 2, 1, 0, so the outer element is taken whole.
        depth += it->open ? -1 : 1;
        if (depth == 0) {
            return Span{it->start, end};
        }
    }
    return std::nullopt;
}

// The first footer element written in `text`, nested footers included.
std::optional<Span> first_footer_element(std::string_view text) {
    std::vector<Tag> tags = footer_tags(text);
    if (tags.empty() || !tags.front().open) {
        return std::nullopt;
    }
    int depth = 0;
    for (const Tag& tag : tags) {
        depth += tag.open ? 1 : -1;
        if (depth == 0) {
            return Span{tags.front().start, tag.end};
        }
    }
    return std::nullopt;
}

// The first template part call whose part is a footer element.
std::optional<Span> first_footer_part_call(
    std::string_view text,
    const std::function<std::optional<std::string>(const std::string&)>& part_text) {
    static const Regex call_re(
        R"(<\?php\s+get_template_part\(\s*'template-parts/([^'\\]+)'\s*\)\s*;?\s*\?>)");
    for (const RegexMatch& m : call_re.find_all(text)) {
        std::optional<std::string> part = part_text(m.str(1));
        // A part that is missing or starts with other markup is passed over, and the search goes
        // on to the next call.
        if (part && text::to_lower(text::trim(*part)).starts_with("<footer")) {
            return Span{m.start(), m.end()};
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::pair<std::string, std::string>> split_own_footer(std::string_view text) {
    const size_t call = text.find(kFooterCall);
    // The first `get_footer(` must be the one inside the plain call and no other may follow. A
    // call that already names a footer therefore rules the template out, and the later replacement
    // changes exactly one call.
    if (call == std::string_view::npos || !text::contains(text, "get_header(") ||
        text.find("get_footer(") != call + kFooterCall.find("get_footer(") ||
        text.find("get_footer(", call + kFooterCall.size()) != std::string_view::npos) {
        return std::nullopt;
    }
    std::optional<Span> footer = footer_ending_at(text, content_end(text, call));
    if (!footer) {
        return std::nullopt;
    }
    // Whitespace before the element goes with it, while the text after it, including its line
    // break and any scripts, stays.
    std::string before(text.substr(0, footer->from));
    while (!before.empty() && text::is_ascii_space(before.back())) {
        before.pop_back();
    }
    return std::make_pair(before + std::string(text.substr(footer->to)),
                          std::string(text.substr(footer->from, footer->to - footer->from)));
}

std::optional<std::string> footer_file_with(
    std::string_view footer_php, std::string_view own,
    const std::function<std::optional<std::string>(const std::string&)>& part_text) {
    std::optional<Span> element = first_footer_element(footer_php);
    std::optional<Span> call = first_footer_part_call(footer_php, part_text);
    std::optional<Span> site = element;
    // The earlier site wins: with a part call at 40 and an element at 200, the call is replaced. A
    // call nested in the element starts later, so the element is replaced as a whole.
    if (!site || (call && call->from < site->from)) {
        site = call;
    }
    if (!site) {
        return std::nullopt;
    }
    return std::string(footer_php.substr(0, site->from)) + std::string(own) +
           std::string(footer_php.substr(site->to));
}

void give_pages_their_own_footers(const ThemeFolder& theme) {
    std::optional<std::string> footer_php = theme.read("footer.php");
    if (!footer_php) {
        return;
    }
    // Listed before the loop writes anything, since a new footer-*.php in the root would itself
    // count as a page template.
    const std::vector<std::string> names = theme.page_templates();
    auto part_text = [&](const std::string& part) {
        return theme.read("template-parts/" + part + ".php");
    };
    for (const std::string& name : names) {
        std::optional<std::string> text = theme.read(name);
        std::optional<std::pair<std::string, std::string>> split =
            text ? split_own_footer(*text) : std::nullopt;
        if (!split) {
            continue;
        }
        std::optional<std::string> footer = footer_file_with(*footer_php, split->second, part_text);
        if (!footer) {
            continue;  // the frame shows no footer of its own
        }
        // landing.php gives the stem "landing", the file footer-landing.php and the call
        // get_footer('landing'); WordPress builds the file name from that argument, so the two
        // must match. The footer file is written before the template that asks for it.
        const std::string stem = fs::path(name).stem().string();
        theme.write("footer-" + stem + ".php", *footer);
        theme.write(name, text::replace_all(split->first, kFooterCall,
                                            "<?php get_footer(" + php_sq(stem) + "); ?>"));
    }
}

}  // namespace moxal::wordpress
