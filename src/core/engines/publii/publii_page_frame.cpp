/*
 * Turns a page's main content into a whole template by putting head, navigation, search and footer
 * includes around it. frame_includes reads the partial files on disk, so they must be written
 * before it is called; page_frame then applies its answer, either as a plain stack of includes or
 * within the source template's own frame. The framed path opens the post or page block itself,
 * while text framed the plain way needs context_block for that. Apart from reading partials, the
 * functions work on the text they are given and write nothing.
 */
#include "core/engines/publii/publii_page_frame.h"

#include <vector>

#include "core/engines/publii/publii_text.h"
#include "core/html/node.h"
#include "core/util/regex.h"
#include "core/util/text.h"

namespace moxal::publii {

namespace fs = std::filesystem;

namespace {

// Tells a missing file (nullopt) from one that is empty or cannot be read (an empty string), since
// navigation_partial accepts an empty partial as a last resort.
std::optional<std::string> partial_text(const fs::path& partials_dir, std::string_view name) {
    fs::path file = partials_dir / (std::string(name) + ".hbs");
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) {
        return std::nullopt;
    }
    return try_read_text(file).value_or("");
}

// A navigation partial with real markup, else any that exists.
std::string navigation_partial(const fs::path& partials_dir) {
    // With a navbar.hbs that holds just an empty header element and a nav.hbs with links, this
    // loop passes over the first and returns "nav".
    for (std::string_view name : {"navbar", "nav"}) {
        std::optional<std::string> content = partial_text(partials_dir, name);
        if (!content) {
            continue;
        }
        std::string trimmed = text::trim(*content);
        if (!trimmed.empty() && trimmed != "<header></header>" && trimmed != "<header>") {
            return std::string(name);
        }
    }
    // Existence is enough here, and the order differs: nav comes before navbar, and header is
    // accepted when neither exists.
    for (std::string_view name : {"nav", "navbar", "header"}) {
        if (partial_text(partials_dir, name)) {
            return std::string(name);
        }
    }
    return {};
}

bool shows_search(const std::string& content) {
    // These are literal matches, so an include spaced in another way does not count as search.
    for (std::string_view marker :
         {"{{{@customSearchInput}}}", "{{> search}}", "class=\"search__form\"",
          "class='search__form'", "cs_modal_search"}) {
        if (text::contains(content, marker)) {
            return true;
        }
    }
    return false;
}

std::string file_name(std::string_view template_path) {
    return fs::path(std::string(template_path)).filename().string();
}

}  // namespace

FrameIncludes frame_includes(const fs::path& partials_dir,
                             const std::set<std::string>& written_partials) {
    FrameIncludes includes;
    includes.navigation = navigation_partial(partials_dir);
    std::optional<std::string> search = partial_text(partials_dir, "search");
    // A blank search partial counts as none, so no page includes it.
    if (!search || text::trim(*search).empty()) {
        return includes;
    }
    bool navigation_has_search = false;
    // A navigation partial that this conversion did not write is not inspected, and the search
    // partial is then included beside it.
    if (!includes.navigation.empty() && written_partials.count(includes.navigation) > 0) {
        navigation_has_search =
            shows_search(partial_text(partials_dir, includes.navigation).value_or(""));
    }
    includes.search_partial = !navigation_has_search;
    return includes;
}

// The includes count anywhere in the text, but a doctype or html tag only at its start, after
// blanks and in either case.
bool is_framed_or_document(std::string_view input) {
    if (text::contains(input, "{{> head}}") || text::contains(input, "{{> footer}}")) {
        return true;
    }
    std::string start = text::to_lower(text::trim(input));
    return start.starts_with("<!doctype") || start.starts_with("<html");
}

std::optional<std::pair<std::string, std::string>> split_own_footer(std::string_view content) {
    TagHandlebarsGuard guard;
    auto doc = html::Document::parse(guard.protect(content));
    std::vector<html::Node*> top = doc->root()->element_children();
    // Closing scripts are passed over to find the last real element; they stay in the page's
    // content when the footer is cut out.
    while (!top.empty() && (top.back()->is("script") || top.back()->is("noscript"))) {
        top.pop_back();
    }
    if (top.empty() || !top.back()->is("footer")) {
        return std::nullopt;
    }
    // The footer's start tag is found in the text as it stands: the tree
    // would write the rest of the page anew.
    size_t footers = doc->root()->find_all_tag("footer").size();
    size_t inside = top.back()->find_all_tag("footer").size();
    static const Regex open_re(R"(<footer\b)", Regex::IgnoreCase);
    static const Regex close_re(R"(</footer\s*>)", Regex::IgnoreCase);
    std::vector<RegexMatch> opens = open_re.find_all(content);
    std::vector<RegexMatch> closes = close_re.find_all(content);
    // The tags found in the text must match the tree's footers one for one, or the index below
    // would point at the wrong tag. A "<footer" inside a script or comment upsets the count, and
    // the page is then left unsplit.
    if (opens.size() != footers || closes.empty()) {
        return std::nullopt;
    }
    // Footers nested in the last one open after it, so they are counted off from the end: with
    // three footers, one of them nested in the last, the index is 3 - 1 - 1 = 1, the second
    // opening tag.
    size_t from = opens[footers - 1 - inside].start();
    size_t to = closes.back().end();
    // Happens when the last footer is never closed and the last closing tag belongs to an earlier
    // one.
    if (to <= from) {
        return std::nullopt;
    }
    std::string rest = std::string(content.substr(0, from)) + std::string(content.substr(to));
    return std::make_pair(rstrip(rest) + "\n", std::string(content.substr(from, to - from)));
}

namespace {

const Regex& navigation_include_re() {
    static const Regex re(R"({{>\s*(?:nav|navbar)\s*}})");
    return re;
}

// The pieces that are not empty, one a line.
std::string lines_of(const std::vector<std::string>& pieces) {
    // Dropping empty pieces lets callers pass an absent include as an empty string without leaving
    // a blank line.
    std::vector<std::string> kept;
    for (const std::string& piece : pieces) {
        if (!piece.empty()) {
            kept.push_back(piece);
        }
    }
    return text::join(kept, "\n");
}

std::string in_base_frame(std::string_view input, std::string_view template_path,
                          const FrameIncludes& includes, std::string_view footer_partial,
                          const BaseFrame& base) {
    std::string content = text::trim(input);
    const std::string context = context_of(template_path);
    // The block goes on before the wrapper, so a bare post fragment ends up as wrapper, block,
    // content from the outside in.
    if (!context.empty() && !text::contains(content, "{{#" + context + "}}")) {
        content = "{{#" + context + "}}\n" + content + "\n{{/" + context + "}}";
    }
    // Tests the input, not the content, which may by now begin with the context block and would
    // hide a wrapper of its own.
    if (!base.wrapper_open.empty() && !opens_with_wrapper(input, base.wrapper_open)) {
        content = base.wrapper_open + "\n" + content + "\n" + base.wrapper_close;
    }

    const std::string navigation =
        includes.navigation.empty() ? std::string() : "{{> " + includes.navigation + "}}";
    const std::string search =
        includes.search_partial && file_name(template_path) != "search.hbs" ? "{{> search}}" : "";
    std::string before = base.before;
    RegexMatch nav;
    // Only the first navigation include is replaced, at its place inside the frame's markup, and
    // the search include follows it there. With no navigation partial the include disappears.
    if (navigation_include_re().search(before, &nav)) {
        // The frame's own include names the navigation partial written.
        before = before.substr(0, nav.start(0)) + lines_of({navigation, search}) +
                 before.substr(nav.end(0));
    } else {
        // Search is still added when the fragment brings its own navigation; it then leads the
        // frame's opening text.
        bool fragment_has_navigation = navigation_include_re().search(input);
        before = lines_of({fragment_has_navigation ? std::string() : navigation, search, before});
    }
    // A content that includes its footer itself keeps that one.
    const std::string footer = "{{> " + std::string(footer_partial) + "}}";
    return lines_of({"{{> head}}", text::trim(before), content, base.after,
                     text::contains(input, footer) ? std::string() : footer}) +
           "\n";
}

}  // namespace

std::string page_frame(std::string_view input, std::string_view template_path,
                       const FrameIncludes& includes, std::string_view footer_partial,
                       const BaseFrame* base) {
    // The plain stack below adds no context block, unlike the framed path.
    if (base != nullptr) {
        return in_base_frame(input, template_path, includes, footer_partial, *base);
    }
    std::vector<std::string> lines = {"{{> head}}"};
    // A page whose content already includes the navigation (a template whose
    // nav stands inside its main element) keeps that one.
    const std::string navigation = "{{> " + includes.navigation + "}}";
    if (!includes.navigation.empty() && !text::contains(input, navigation)) {
        lines.push_back(navigation);
    }
    if (includes.search_partial && file_name(template_path) != "search.hbs") {
        lines.push_back("{{> search}}");
    }
    lines.push_back(text::trim(input));
    const std::string footer = "{{> " + std::string(footer_partial) + "}}";
    if (!text::contains(input, footer)) {
        lines.push_back(footer);
    }
    return text::join(lines, "\n") + "\n";
}

// Only the file name counts, so a directory in the path changes nothing; "page-about.hbs" gives
// "page".
std::string context_of(std::string_view template_path) {
    std::string name = file_name(template_path);
    if (name == "post.hbs") {
        return "post";
    }
    if (name == "page.hbs" || name.starts_with("page-")) {
        return "page";
    }
    return {};
}

size_t leading_includes_end(std::string_view input) {
    // Blanks after the last include belong to the run: a head include, a navbar include and a line
    // break after each give 10 + 1 + 12 + 1 = 24.
    static const Regex leading_re(R"(\A(?:(?:\s*){{>\s*(?:head|nav|navbar|header|menu)\s*}}\s*)+)");
    RegexMatch lead;
    return leading_re.match_prefix(input, &lead) ? lead.end(0) : 0;
}

std::string context_block(std::string_view input, std::string_view template_path) {
    static const Regex trailing_re(R"(\n\s*{{>\s*footer[\w-]*\s*}}\s*$)");
    const std::string context = context_of(template_path);
    if (context.empty() || text::contains(input, "{{#" + context + "}}")) {
        return std::string(input);
    }
    const std::string open = "{{#" + context + "}}";
    const std::string close = "{{/" + context + "}}";
    size_t lead_end = leading_includes_end(input);
    RegexMatch trail;
    bool has_trail = trailing_re.search(input, &trail);
    // Without a body both patterns claim the same line break: a head include followed by a footer
    // include has the lead ending at 11 and the trail starting at 10. The unsigned length below
    // would wrap round, so the whole text goes in the block.
    if (has_trail && trail.start(0) < lead_end) {
        return open + "\n" + rstrip(input) + "\n" + close + "\n";
    }
    size_t body_end = has_trail ? trail.start(0) : input.size();
    std::string body = text::trim(input.substr(lead_end, body_end - lead_end));
    std::string out = std::string(input.substr(0, lead_end)) + open + "\n" + body + "\n" + close;
    // The footer include is copied with the line break before it; text without one gets a final
    // line break instead.
    return out + (has_trail ? std::string(input.substr(body_end)) : "\n");
}

}  // namespace moxal::publii
