/*
 * Carries page text through a chain of string passes that ends in valid .astro source.
 * prepare_component runs the chain, and its order matters: decoding restores the braces and tags
 * that the later passes search for. Literal marks shield the template's own text from decoding and
 * are removed at the very end. Component imports are worked out from the tags found in the
 * finished text, then merged into its frontmatter. The passes share no state apart from constant
 * patterns, so each can also be called alone.
 */
#include "core/engines/astro/astro_component_text.h"

#include <algorithm>

#include "core/engines/astro/astro_frontmatter.h"
#include "core/engines/astro/astro_literal.h"
#include "core/engines/astro/astro_names.h"
#include "core/engines/astro/astro_pagination.h"
#include "core/html/char_refs.h"
#include "core/util/regex.h"
#include "core/util/text.h"

namespace moxal::astro {

namespace fs = std::filesystem;

namespace {

// Decodes in one pass from left to right and never rereads its output: "&amp;lt;" becomes "&lt;",
// not "<". `rest` is a view into `text`, which must therefore stay unchanged during the loop.
std::string decode_outside_marks(std::string_view input) {
    std::string text = text::replace_all(text::replace_all(input, "%7B", "{"), "%7D", "}");
    std::string out;
    out.reserve(text.size());
    std::string_view rest = text;
    for (size_t amp = rest.find('&'); amp != std::string_view::npos; amp = rest.find('&')) {
        out.append(rest.substr(0, amp));
        html::CharRef ref = html::decode_char_ref(rest.substr(amp + 1), false);
        if (ref.consumed == 0) {
            // An ampersand that starts no reference, as in `a && b`, is kept. The step below still
            // moves past it, so the loop always advances.
            out += '&';
        } else {
            html::append_char_ref(ref, out);
        }
        rest.remove_prefix(amp + 1 + ref.consumed);
    }
    out.append(rest);
    return out;
}

}  // namespace

std::string decode_character_references(const std::string& input) {
    // The template's own text, between literal marks, is left as written.
    std::string out;
    out.reserve(input.size());
    std::string_view rest = input;
    for (size_t open = rest.find(kLiteralOpen); open != std::string_view::npos;
         open = rest.find(kLiteralOpen)) {
        size_t close = rest.find(kLiteralClose, open);
        // An opening mark without a closing one protects nothing: the loop ends and the remaining
        // text is decoded as a whole.
        if (close == std::string_view::npos) {
            break;
        }
        out += decode_outside_marks(rest.substr(0, open));
        // Moves past the closing mark so that both marks are copied along with the text between
        // them; prepare_component drops them in its last step.
        close += kLiteralClose.size();
        out.append(rest.substr(open, close - open));
        rest.remove_prefix(close);
    }
    out += decode_outside_marks(rest);
    return out;
}

std::string unquote_expression_attributes(const std::string& text) {
    // The brace must directly follow the opening quote and another must stand right before the
    // closing one, so `class="card {x}"` stays a quoted string. A value with a double quote inside
    // does not match.
    static const Regex quoted(R"re((\s[\w:-]+)="(\{[^"]+\})")re");
    return quoted.replace(text, "$1=$2");
}

namespace {

std::string without_global_attribute(const std::string& attributes) {
    // The attribute must follow white space and end at white space or the end of the text. So
    // `is:global` and `global-x` are untouched, while ` lang="css" global` becomes ` lang="css"`.
    static const Regex global(R"re(\s+global(?:=(?:"[^"]*"|'[^']*'|[^\s>]+))?(?=\s|$))re");
    return global.replace(attributes, "");
}

}  // namespace

std::string apply_style_directives(const std::string& text) {
    static const Regex style_tag(R"(<style\b([^>]*)>)", Regex::IgnoreCase);
    static const Regex is_global(R"((?<![\w:-])is:global(?:\s|=|$))");
    static const Regex is_inline(R"((?<![\w:-])is:inline(?:\s|=|$))");
    return style_tag.replace(text, [](const RegexMatch& match) {
        std::string attributes = match.str(1);
        // Tested before the shim marker, so a tag that already has is:global is returned unchanged
        // even when it carries that marker.
        if (is_global.search(attributes)) {
            return match.str();
        }
        if (text::contains(attributes, "data-moxal-responsive-shim")) {
            return "<style is:inline" + without_global_attribute(attributes) + ">";
        }
        if (is_inline.search(attributes)) {
            return match.str();
        }
        // The template's styles apply to the whole page, partials included;
        // Astro would scope them to the component that holds them.
        return "<style is:global" + without_global_attribute(attributes) + ">";
    });
}

// The character after the name must end it, otherwise "<SiteHeaderNav>" would count as a use of
// "SiteHeader". A name that runs up to the end of the text is not counted.
bool uses_component(const std::string& text, const std::string& component) {
    const std::string open = "<" + component;
    for (size_t at = text.find(open); at != std::string::npos; at = text.find(open, at + 1)) {
        size_t next = at + open.size();
        if (next < text.size() &&
            (text::is_ascii_space(text[next]) || text[next] == '/' || text[next] == '>')) {
            return true;
        }
    }
    return false;
}

std::vector<std::string> used_components(const std::string& text,
                                         const std::vector<std::string>& written) {
    std::vector<std::string> used;
    for (const std::string& component : written) {
        if (uses_component(text, component) &&
            std::find(used.begin(), used.end(), component) == used.end()) {
            used.push_back(component);
        }
    }
    // Sorting makes the order of the generated imports independent of the order in which the
    // components were written.
    std::sort(used.begin(), used.end());
    return used;
}

std::string add_component_imports(const std::string& text, const std::optional<fs::path>& owner,
                                  const std::vector<std::string>& written) {
    std::vector<std::string> used = used_components(text, written);
    if (used.empty()) {
        return text;
    }
    Frontmatter fm = split_frontmatter(text);
    std::vector<std::string> imports;
    std::vector<std::string> others;
    // Splits the existing frontmatter so that the new imports can join the old ones ahead of the
    // other code. Each group keeps its order, and blank lines are lost.
    for (std::string& line : nonblank_lines(fm.content)) {
        (line_starts_with(line, "import ") ? imports : others).push_back(std::move(line));
    }
    for (const std::string& component : used) {
        fs::path target = fs::path("src/components") / (component + ".astro");
        // Without an owner the path fits a file one folder below src, such as
        // "src/layouts/Base.astro". With one, the path is computed from where that file lies, as
        // nested pages need more "../" steps.
        std::string from =
            owner ? relative_import_path(*owner, target) : "../components/" + component + ".astro";
        imports.push_back("import " + component + " from \"" + from + "\";");
    }
    std::vector<std::string> lines;
    for (std::vector<std::string>* group : {&imports, &others}) {
        for (std::string& line : *group) {
            if (std::find(lines.begin(), lines.end(), line) == lines.end()) {
                lines.push_back(std::move(line));
            }
        }
    }
    return join_frontmatter(lines, fm.body);
}

std::string prepare_component(const std::string& input, const ComponentContext& context) {
    std::string text = input;
    for (const char* placeholder : {"{{ content }}", "{{ .Content }}", "{{.Content}}"}) {
        text = text::replace_all(text, placeholder, "<slot />");
    }
    // Has to precede the passes below: `src="%7Bitem.data.image%7D"` shows no brace to unquote,
    // and an escaped `&lt;SiteHeader /&gt;` shows no tag to import, until it is decoded.
    text = decode_character_references(text);
    // What replaces the marker goes through the unquoting, style and import passes that follow,
    // but not through the decoding above.
    text = replace_pagination_marker(text, context.pagination_template);
    text = unquote_expression_attributes(text);
    text = apply_style_directives(text);
    return drop_literal_marks(add_component_imports(text, context.owner, context.components));
}

}  // namespace moxal::astro
