/*
 * Turns an extracted head and footer into the opening and closing halves of an HTML document, and
 * works out which stylesheets the head has to link. The folder steps read a partial, hand its text
 * to complete_head_text or complete_footer_text, and write it back only when it changed. For the
 * head, the stylesheets are first put in link order and then stripped of those that another
 * stylesheet imports. The text functions look for each piece before adding it, so a completed
 * partial can pass through again.
 */
#include "core/engines/publii/publii_frame.h"

#include <algorithm>
#include <system_error>

#include "core/engines/publii/publii_text.h"
#include "core/util/regex.h"
#include "core/util/text.h"

namespace moxal::publii {

namespace fs = std::filesystem;

// Reduces a link step by step. For "../assets/css/theme.css?v=3" the query goes first, then "../",
// then "assets/", which leaves "css/theme.css"; if no rename applies, the result is "theme.css".
std::optional<std::string> stylesheet_name(std::string_view href, const AssetRenames& renames) {
    if (href.empty() || href.starts_with("{{")) {
        return std::nullopt;
    }
    for (std::string_view scheme : {"http://", "https://", "//", "data:"}) {
        if (istarts_with(href, scheme)) {
            return std::nullopt;
        }
    }
    std::string path(href.substr(0, href.find_first_of("?#")));
    path = text::replace_all(path, "\\", "/");
    while (path.starts_with("./")) {
        path.erase(0, 2);
    }
    while (path.starts_with("../")) {
        path.erase(0, 3);
    }
    if (path.starts_with("assets/")) {
        path.erase(0, 7);
    }
    // The rename keys are compared with paths relative to the assets folder, so the lookup must
    // follow the stripping above. It precedes the css test because a rename may change the folder.
    if (auto it = renames.find(path); it != renames.end()) {
        path = it->second;
    }
    if (path.starts_with("css/") && path.ends_with(".css")) {
        // Subfolders stay in the name, so "css/vendor/a.css" gives "vendor/a.css", the same form
        // that ordered_stylesheets builds.
        return path.substr(4);
    }
    return std::nullopt;
}

std::optional<std::vector<std::string>> ordered_stylesheets(
    const fs::path& css_dir, const std::vector<std::string>& source_order) {
    std::error_code ec;
    if (!fs::is_directory(css_dir, ec)) {
        return std::nullopt;
    }
    std::vector<std::string> linked;
    std::vector<std::string> others;
    // The result is built from the files on disk, so a name in the source order that has no file
    // is dropped.
    for (const fs::path& file : sorted_files(css_dir, true)) {
        if (!file.filename().string().ends_with(".css")) {
            continue;
        }
        // The generic form uses forward slashes on every platform, as the names in the source
        // order and the links do.
        std::string name = file.lexically_relative(css_dir).generic_string();
        bool in_order =
            std::find(source_order.begin(), source_order.end(), name) != source_order.end();
        (in_order ? linked : others).push_back(name);
    }
    auto position = [&](const std::string& name) {
        return std::find(source_order.begin(), source_order.end(), name) - source_order.begin();
    };
    // With the source order b.css, a.css and the files a.css, b.css and c.css, the result is
    // b.css, a.css, c.css. A name listed twice counts at its first position.
    std::sort(linked.begin(), linked.end(), [&](const std::string& a, const std::string& b) {
        return position(a) < position(b);
    });
    std::sort(others.begin(), others.end());
    linked.insert(linked.end(), others.begin(), others.end());
    return linked;
}

std::vector<std::string> imported_stylesheets(const fs::path& css_dir) {
    // Matches the quoted form and the url() form, with or without quotes. The first group is the
    // opening quote, which must be repeated at the end; the second is the address.
    static const Regex import_re(R"re(@import\s+(?:url\(\s*)?(['"]?)([^'"\)\s;]+)\1)re",
                                 Regex::IgnoreCase);
    std::vector<std::string> imported;
    for (const fs::path& file : sorted_files(css_dir, true)) {
        if (!file.filename().string().ends_with(".css")) {
            continue;
        }
        // An unreadable stylesheet counts as one without imports.
        const std::string css = try_read_text(file).value_or("");
        for (const RegexMatch& m : import_re.find_all(css)) {
            std::string url = text::trim(m.group(2));
            url = url.substr(0, url.find_first_of("?#"));
            if (url.empty() || url.starts_with('/') || url.find(':') != std::string::npos) {
                continue;  // absolute addresses are not files of this folder
            }
            // An import is relative to the file that holds it, not to the css folder:
            // "../grid.css" inside vendor/all.css resolves to grid.css.
            fs::path target = (file.parent_path() / url).lexically_normal();
            fs::path name = target.lexically_relative(css_dir);
            // A path that still begins with ".." lies outside the css folder and is not a
            // candidate for linking.
            if (!name.empty() && *name.begin() != "..") {
                imported.push_back(name.generic_string());
            }
        }
    }
    return imported;
}

namespace {

// True when the head already links the stylesheet `name`.
bool links_stylesheet(const std::string& head, const std::string& name) {
    // Escaping makes the dot in the name match only a dot.
    const std::string n = Regex::escape(name);
    // Three spellings count as a link: the css helper, a plain css/ path, and the same path with
    // its slash written as an HTML entity. The delimiters on both sides keep style.css from
    // matching mystyle.css or style.css.map.
    for (const std::string& pattern :
         {R"({{\s*css\s+["'])" + n + R"(["']\s*}})", R"((?:^|[/"'])css/)" + n + R"((?:["'?#]|$))",
          R"((?:^|[/"'])css&#x2F;)" + n + R"((?:["'?#]|$))"}) {
        if (Regex(pattern).search(head)) {
            return true;
        }
    }
    return false;
}

std::string insert_before_head_end(const std::string& head, const std::string& block) {
    size_t at = head.find("</head>");
    if (at == std::string::npos) {
        // A head without a closing tag gets the block at its end.
        return rstrip(head) + "\n" + block;
    }
    return head.substr(0, at) + block + head.substr(at);
}

std::string add_stylesheet_links(const std::string& head, const std::vector<std::string>& names) {
    // Judged on the head as it arrived: main.css is left out when style.css was already linked
    // there, but not because this loop adds style.css.
    bool links_style = links_stylesheet(head, "style.css");
    std::string block;
    for (const std::string& name : names) {
        if (links_stylesheet(head, name) || (name == "main.css" && links_style)) {
            continue;
        }
        block += "<link rel=\"stylesheet\" href=\"{{css \"" + name + "\"}}\">\n";
    }
    return block.empty() ? head : insert_before_head_end(head, block);
}

// The generic asset helper on a stylesheet becomes the stylesheet helper.
std::string stylesheet_helpers(const std::string& head) {
    // Each quote style has its own pattern, so that the opening and closing quotes agree. Both
    // come out with double quotes.
    static const Regex double_re(R"re({{\s*asset\s+"css/([^"]+)"\s*}})re");
    static const Regex single_re(R"re({{\s*asset\s+'css/([^']+)'\s*}})re");
    auto to_css = [](const RegexMatch& m) { return "{{css \"" + m.str(1) + "\"}}"; };
    return single_re.replace(double_re.replace(head, to_css), to_css);
}

std::string with_title_template(const std::string& head) {
    static const Regex title_re(R"(<title\b[^>]*>.*?</title>)", Regex::IgnoreCase | Regex::DotAll);
    if (text::contains(head, kTitleTemplate)) {
        return head;
    }
    // Replaces the first title element only, attributes included; a head without one stays as it
    // is.
    return title_re.replace(
        head,
        [](const RegexMatch&) { return "<title>" + std::string(kTitleTemplate) + "</title>"; }, 1);
}

}  // namespace

// The order decides where things land. Links and hooks are both inserted right before the closing
// head tag, so Publii's head output and the custom head code follow the stylesheet links added
// here.
std::string complete_head_text(const std::string& input,
                               const std::optional<std::vector<std::string>>& stylesheets,
                               const std::string& body_tag) {
    std::string head = stylesheet_helpers(input);
    if (stylesheets) {
        head = add_stylesheet_links(head, *stylesheets);
    }
    if (!text::to_lower(text::trim(head)).starts_with("<!doctype")) {
        head = "<!DOCTYPE html>\n<html lang=\"{{@website.language}}\">\n" + head;
    }
    if (!text::contains(head, "publiiHead")) {
        size_t at = head.find("</head>");
        if (at != std::string::npos) {
            head.insert(at, "{{{publiiHead}}}\n{{{@headCustomCode}}}\n");
        }
    }
    head = with_title_template(head);
    if (!text::contains(text::to_lower(head), "<body")) {
        size_t at = head.find("</head>");
        if (at != std::string::npos) {
            // The 7 is the length of the closing head tag, which is written back with the body tag
            // and the custom body code after it. A text without that tag gets no body.
            head.replace(at, 7, "</head>\n" + body_tag + "\n{{{@bodyCustomCode}}}");
        }
    }
    // These Bootstrap classes make the body a flex column at least as tall as the window.
    return add_classes_to_first_tag(head, R"(<body\b[^>]*>)",
                                    {"d-flex", "flex-column", "min-vh-100"}, true);
}

// Collects the missing pieces in the order they must appear: tail, scripts, custom code, Publii's
// footer output, closing tags. A bare footer element with a scripts partial and no tail gains five
// lines.
std::string complete_footer_text(const std::string& footer, bool has_scripts_partial,
                                 const std::string& tail) {
    std::vector<std::string> lines;
    const std::string tail_text = text::trim(tail);
    if (!tail_text.empty() && !text::contains(footer, tail_text)) {
        lines.push_back(tail_text);
    }
    // The tail may bring the scripts include itself, and a second one would load the scripts
    // twice.
    if (has_scripts_partial && !text::contains(footer, "{{> scripts}}") &&
        !text::contains(tail_text, "{{> scripts}}")) {
        lines.emplace_back("{{> scripts}}");
    }
    if (!text::contains(footer, "{{{@footerCustomCode}}}")) {
        lines.emplace_back("{{{@footerCustomCode}}}");
    }
    if (!text::contains(footer, "{{{ publiiFooter }}}") &&
        !text::contains(footer, "{{publiiFooter}}")) {
        lines.emplace_back("{{{ publiiFooter }}}");
    }
    std::string lower = text::to_lower(footer);
    for (const char* tag : {"</body>", "</html>"}) {
        if (!text::contains(lower, tag)) {
            lines.emplace_back(tag);
        }
    }
    if (lines.empty()) {
        // Nothing is missing, so the text is returned untouched and the caller writes no file.
        return footer;
    }
    return rstrip(footer) + "\n\n" + text::join(lines, "\n") + "\n";
}

void complete_head_partial(const fs::path& theme_root, const std::vector<std::string>& source_order,
                           const std::string& body_tag) {
    fs::path head_file = theme_root / "partials" / "head.hbs";
    std::error_code ec;
    if (!fs::is_regular_file(head_file, ec)) {
        return;
    }
    std::string head = read_text(head_file);
    fs::path css_dir = theme_root / "assets" / "css";
    std::optional<std::vector<std::string>> stylesheets =
        ordered_stylesheets(css_dir, source_order);
    if (stylesheets) {
        std::vector<std::string> imported = imported_stylesheets(css_dir);
        // An imported file is dropped even when the source pages link it: if style.css imports
        // grid.css, only style.css remains.
        std::erase_if(*stylesheets, [&](const std::string& name) {
            return std::find(imported.begin(), imported.end(), name) != imported.end();
        });
    }
    std::string completed = complete_head_text(head, stylesheets, body_tag);
    if (completed != head) {
        write_text(head_file, completed);
    }
}

std::vector<fs::path> footer_partial_files(const fs::path& partials_dir) {
    std::vector<fs::path> files;
    for (const fs::path& file : sorted_files(partials_dir)) {
        std::string name = file.filename().string();
        // The footer menu is left out because closing tags added to it would end the document in
        // the middle of the page.
        if (name.starts_with("footer") && name.ends_with(".hbs") && name != "footer-menu.hbs") {
            files.push_back(file);
        }
    }
    return files;
}

// Each footer partial gets the same tail, since any of them may be the one that closes a template.
void complete_footer_partials(const fs::path& theme_root, const std::string& tail) {
    fs::path partials = theme_root / "partials";
    std::error_code ec;
    bool has_scripts = fs::is_regular_file(partials / "scripts.hbs", ec);
    for (const fs::path& file : footer_partial_files(partials)) {
        std::string footer = read_text(file);
        std::string completed = complete_footer_text(footer, has_scripts, tail);
        if (completed != footer) {
            write_text(file, completed);
        }
    }
}

}  // namespace moxal::publii
