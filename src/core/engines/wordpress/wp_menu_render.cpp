/*
 * Rewrites the nav and footer partials in place so that they print WordPress menus. Locations are
 * collected first, which may create a nav part; then the functions.php blocks are written, and
 * last each partial is rendered. Within a partial, call-to-action markers outside menu lists are
 * replaced before the lists are, while those inside a list stay so that their classes can be read
 * when its items are swapped out. A partial that already calls wp_nav_menu is left alone, so a
 * repeated run does not render it twice.
 */
#include "core/engines/wordpress/wp_menu_render.h"

#include <algorithm>

#include "core/engines/wordpress/php_literals.h"
#include "core/engines/wordpress/php_restore.h"
#include "core/engines/wordpress/wp_functions_file.h"
#include "core/engines/wordpress/wp_theme_text.h"
#include "core/html/node.h"
#include "core/util/regex.h"
#include "core/util/text.h"

namespace moxal::wordpress {

namespace {

constexpr std::string_view kCtaAttr = "data-moxal-cta";
constexpr std::string_view kMenuAttr = "data-moxal-menu";

const Regex& menu_attr_re() {
    static const Regex re(R"(data-moxal-menu=["']([^"']+)["'])", Regex::IgnoreCase);
    return re;
}

// A null element gives an empty string, so the result of a failed lookup can be passed in
// directly.
std::string classes_of(const html::Node* element) {
    return element == nullptr ? std::string() : text::join(element->class_list(), " ");
}

bool inside_menu_list(const html::Node& element) {
    for (const html::Node* p = element.parent(); p != nullptr; p = p->parent()) {
        if (p->is("ul") && p->has_attr(kMenuAttr)) {
            return true;
        }
    }
    return false;
}

// Trimmed and lowercased before the comparison, so " Primary " and "primary" are one location,
// kept at its first position.
void add_location(std::vector<std::string>& keys, const std::string& value) {
    std::string key = text::to_lower(text::trim(value));
    if (!key.empty() && std::find(keys.begin(), keys.end(), key) == keys.end()) {
        keys.push_back(std::move(key));
    }
}

bool has_location(const std::vector<std::string>& keys, std::string_view key) {
    return std::find(keys.begin(), keys.end(), key) != keys.end();
}

}  // namespace

// The character after "<a" is checked because a bare "<a" would also match tags such as article
// and aside. A wp_nav_menu call counts as well, so a partial that has been rendered keeps its
// location on a later run.
bool partial_has_links(const std::string& text) {
    return text::contains(text, "<a ") || text::contains(text, "<a>") ||
           text::contains(text, "<a\n") || text::contains(text, "<a\r\n") ||
           text::contains(text, "wp_nav_menu");
}

std::vector<std::string> menu_locations(const ThemeFolder& theme, bool expose) {
    std::vector<std::string> keys;
    for (const char* part : {"template-parts/nav.php", "template-parts/footer.php"}) {
        if (std::optional<std::string> text = theme.read(part)) {
            for (const RegexMatch& m : menu_attr_re().find_all(*text)) {
                add_location(keys, m.str(1));
            }
        }
    }
    // Exposed navigation needs a primary location even when no marker names one. The part written
    // here carries the marker, so the later rendering step finds its empty list and fills it.
    if (expose && !has_location(keys, "primary")) {
        keys.push_back("primary");
        if (!theme.exists("template-parts/nav.php")) {
            theme.write("template-parts/nav.php",
                        "<nav>\n  <ul data-moxal-menu=\"primary\"></ul>\n</nav>\n");
            // A nav part made here has no include yet: the header shows it.
            if (std::optional<std::string> header = theme.read("header.php")) {
                theme.write("header.php", header_with_default_includes(*header, {"nav"}));
            }
        }
    }
    // Read after the step above because that may have just created the part. A nav marked only for
    // "main" that also holds links yields both "main" and "primary".
    std::optional<std::string> nav = theme.read("template-parts/nav.php");
    if (nav && (partial_has_links(*nav) || expose) && !has_location(keys, "primary")) {
        keys.push_back("primary");
    }
    std::optional<std::string> footer = theme.read("template-parts/footer.php");
    if (footer && partial_has_links(*footer) && !has_location(keys, "footer")) {
        keys.push_back("footer");
    }
    return keys;
}

CtaReplacement replace_cta_markers(const std::string& text) {
    // Returning early keeps a partial without markers byte for byte, as it never passes through
    // the parser and serializer.
    if (!text::contains(text, kCtaAttr)) {
        return {text, false};
    }
    // The partial's own PHP goes through the tree as tokens: the tree would
    // read a "<?php" in text as a comment.
    PhpGuard guard;
    auto doc = html::Document::parse(guard.protect(text));
    std::vector<html::Node*> marked = doc->root()->find_all_with_attr(kCtaAttr);
    for (html::Node* element : marked) {
        // The marked elements were gathered before any replacement, so one nested in another may
        // already be out of the tree. Markers inside a menu list are left for read_cta_classes,
        // which needs their markup.
        if (!element->is_attached() || inside_menu_list(*element)) {
            continue;
        }
        std::string mode = text::to_lower(text::trim(element->attr_or(kCtaAttr)));
        std::string call;
        // A link, or an element whose mode is "link", becomes a bare link; anything else becomes a
        // list item with a link in it. A marked li of class "nav-item" around a link of class
        // "btn" passes "btn" first and "nav-item" second.
        if (element->is("a") || mode == "link") {
            call = "<?php echo moxal_nav_cta_link_html(" + php_dq_or_null(classes_of(element)) +
                   "); ?>";
        } else {
            call = "<?php echo moxal_nav_cta_html(" +
                   php_dq_or_null(classes_of(element->find_first_tag("a"))) + ", " +
                   php_dq_or_null(classes_of(element)) + "); ?>";
        }
        // The call goes in as a token for the same reason as the partial's own PHP, and restore()
        // puts the real text back after serializing.
        element->replace_with_text(guard.token_for(call));
    }
    const html::Node* body = doc->root()->find_first_tag("body");
    // The parser can wrap a fragment in a body of its own. The whole document is returned only
    // when there is no body or the source itself had an html tag; otherwise just the body's
    // content, so no wrapper tags enter the partial.
    bool whole = body == nullptr || text::contains(text::to_lower(text), "<html");
    std::string out = whole ? doc->html() : body->inner_html();
    // True even when the only marker sat in a menu list and was skipped above; replace_menu_lists
    // relies on this to tell which list owns the call to action.
    return {guard.restore(out), !marked.empty()};
}

namespace {

// Index of the "</ul>" that closes a list whose opening tag ends at `from`,
// with the index just past it; nullopt without one.
std::optional<std::pair<size_t, size_t>> list_end(const std::string& text, size_t from) {
    static const Regex tag_re(R"(</?ul\b)", Regex::IgnoreCase);
    // Starts at 1 for the list already opened. For a list with one nested ul the depth runs 1, 2,
    // 1, 0, so the inner closing tag is not taken for the outer one.
    int depth = 1;
    RegexMatch m;
    for (size_t at = from; tag_re.search(text, &m, at); at = m.end()) {
        depth += m.group(0)[1] == '/' ? -1 : 1;
        if (depth == 0) {
            size_t close = text.find('>', m.end());
            return std::make_pair(m.start(), close == std::string::npos ? text.size() : close + 1);
        }
    }
    return std::nullopt;
}

std::string first_class(const Regex& re, const std::string& inner) {
    RegexMatch m;
    return re.search(inner, &m) ? text::trim(m.group(1)) : std::string();
}

// The call-to-action classes from the first marked element of a list.
void read_cta_classes(const std::string& inner, MenuBlock& block) {
    PhpGuard guard;
    auto doc = html::Document::parse(guard.protect(inner));
    const html::Node* marked = doc->root()->find_first_with_attr(kCtaAttr);
    if (marked == nullptr) {
        return;
    }
    // The marker may sit on the link or on its wrapper. From a link the item classes come from the
    // li around it; from a wrapper the link classes come from the first link inside. A missing
    // partner leaves its classes empty.
    if (marked->is("a")) {
        block.cta_link_classes = classes_of(marked);
        block.cta_item_classes = classes_of(marked->ancestor("li"));
    } else {
        block.cta_item_classes = classes_of(marked);
        block.cta_link_classes = classes_of(marked->find_first_tag("a"));
    }
    // Class attributes can contain PHP, which is still in token form at this point.
    block.cta_link_classes = guard.restore(block.cta_link_classes);
    block.cta_item_classes = guard.restore(block.cta_item_classes);
}

}  // namespace

std::optional<std::string> with_first_list_marked(const std::string& text,
                                                  const std::string& location) {
    static const Regex open_re(R"(<ul\b[^>]*>)", Regex::IgnoreCase);
    for (const RegexMatch& open : open_re.find_all(text)) {
        std::optional<std::pair<size_t, size_t>> end = list_end(text, open.end());
        if (!end) {
            continue;
        }
        std::string_view inner = std::string_view(text).substr(open.end(), end->first - open.end());
        std::string lower = text::to_lower(inner);
        // A list without both an item and a link is passed over, so an icon or text list ahead of
        // the menu does not become the menu.
        if (!text::contains(lower, "<li") || !text::contains(lower, "<a")) {
            continue;
        }
        std::string out = text;
        // The index of the tag's closing ">". For <ul class="x"> at position 0 the match ends at
        // 14 and the attribute goes in at 13; a slash before the ">" is stepped over so that it
        // stays last.
        size_t at = open.end() - 1;
        if (at > open.start() && out[at - 1] == '/') {
            --at;
        }
        out.insert(at, " data-moxal-menu=\"" + location + "\"");
        return out;
    }
    return std::nullopt;
}

std::string replace_menu_lists(const std::string& input, bool partial_had_cta, bool keep_samples) {
    static const Regex open_re(R"(<ul\b[^>]*\sdata-moxal-menu=["']([^"']+)["'][^>]*>)",
                               Regex::IgnoreCase);
    static const Regex li_re(R"(<li[^>]*\sclass=["']([^"']+)["'])", Regex::IgnoreCase);
    static const Regex a_re(R"(<a[^>]*\sclass=["']([^"']+)["'])", Regex::IgnoreCase);
    std::string text = input;
    std::vector<RegexMatch> lists = open_re.find_all(input);
    // Last list first: the match positions belong to `input`, and an edit shifts only the text
    // behind it, so the positions of the lists still to come stay valid in `text`.
    for (auto it = lists.rbegin(); it != lists.rend(); ++it) {
        MenuBlock block;
        block.location = text::to_lower(text::trim(it->group(1)));
        size_t open_end = it->end();
        std::optional<std::pair<size_t, size_t>> end = list_end(text, open_end);
        // A blank location or a list without a closing tag stays as written.
        if (block.location.empty() || !end) {
            continue;
        }
        std::string inner = text.substr(open_end, end->first - open_end);
        // Taken from the first li and the first link that have a class at all, which need not be
        // the first ones in the list.
        block.item_classes = first_class(li_re, inner);
        block.link_classes = first_class(a_re, inner);
        bool list_has_cta = text::contains(inner, kCtaAttr);
        if (list_has_cta) {
            read_cta_classes(inner, block);
        }
        // A list with its own marker shows the call to action. So does a list in a partial without
        // any marker, as the default. When the marker stands elsewhere in the partial, adding it
        // here would print it twice.
        block.with_cta = list_has_cta || !partial_had_cta;
        if (keep_samples) {
            block.unassigned_html = inner;
        }
        // Only the text between the tags is replaced, so the template's ul keeps its classes and
        // its marker.
        text.replace(open_end, end->first - open_end, "\n" + menu_block_text(block) + "\n");
    }
    return text;
}

std::optional<std::string> render_menu_partial(const std::string& text,
                                               const std::string& default_location) {
    static const Regex nav_re(R"(<nav([^>]*)>)");
    CtaReplacement cta = replace_cta_markers(text);
    // Returning nullopt here also drops the marker replacements made just above, so the caller
    // leaves the partial exactly as it was.
    if (text::contains(cta.text, "wp_nav_menu")) {
        return std::nullopt;
    }
    if (menu_attr_re().search(cta.text)) {
        return replace_menu_lists(cta.text, cta.had_marker);
    }
    // An unmarked partial's first list of items is its menu: the menu's items
    // take the place of the sample items, inside the template's own list.
    if (std::optional<std::string> marked = with_first_list_marked(cta.text, default_location)) {
        // Until a menu is assigned, a footer's list keeps the template's
        // items (social links in a footer are not a menu of pages).
        return replace_menu_lists(*marked, cta.had_marker, default_location != "primary");
    }
    // No usable list was found: the menu goes right after the first opening nav tag, or before all
    // the text when there is none.
    MenuBlock block;
    block.location = default_location;
    block.with_cta = !cta.had_marker;
    std::string menu = menu_block_text(block);
    RegexMatch nav;
    if (text::contains(cta.text, "<nav") && nav_re.search(cta.text, &nav)) {
        std::string out = cta.text;
        out.insert(nav.end(), "\n" + menu);
        return out;
    }
    return menu + cta.text;
}

void write_menus(const ThemeFolder& theme, const Manifest& manifest) {
    bool expose = std::any_of(manifest.pages.begin(), manifest.pages.end(),
                              [](const PageSpec& page) { return page.exposeNavigation; });
    std::vector<std::string> locations = menu_locations(theme, expose);
    if (locations.empty()) {
        return;
    }
    write_marked_block(theme, kMenusBlock, menus_block_lines(locations));
    // Written together with the locations because the partials rendered below use the walker and
    // the call-to-action functions.
    write_marked_block(theme, kMenuHelpersBlock, menu_helpers_block_lines(cta_settings(manifest)));
    for (const auto& [part, location] : {std::pair{"template-parts/nav.php", "primary"},
                                         std::pair{"template-parts/footer.php", "footer"}}) {
        std::optional<std::string> current = theme.read(part);
        if (!current) {
            continue;
        }
        if (std::optional<std::string> rendered = render_menu_partial(*current, location)) {
            theme.write(part, *rendered);
        }
    }
}

}  // namespace moxal::wordpress
