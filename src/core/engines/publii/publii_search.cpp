/*
 * Puts the hooks of a Publii search plugin into a theme. Search forms in the partials are swapped
 * for a div in the document tree, while the search template gets its input and results hooks at
 * the best place its text offers. Tree work is enclosed by a TagHandlebarsGuard, whose protect and
 * restore calls must come from the same object. Files are written back only when something was
 * replaced or the text changed.
 */
#include "core/engines/publii/publii_search.h"

#include <system_error>

#include "core/engines/publii/publii_text.h"
#include "core/html/node.h"
#include "core/util/regex.h"
#include "core/util/text.h"

namespace moxal::publii {

namespace fs = std::filesystem;
using html::Node;

namespace {

// Triple braces make Handlebars print the value unescaped, which the plugin's HTML needs.
constexpr std::string_view kSearchHooks = "{{{@customSearchInput}}}\n{{{@customSearchContent}}}";

// Either sign is enough: the role "search" on the form, or a search input at any depth inside it.
bool is_search_form(const Node& form) {
    if (text::to_lower(text::trim(form.attr_or("role"))) == "search") {
        return true;
    }
    return form.find_first([](const Node& node) {
        return node.is("input") && text::to_lower(node.attr_or("type")) == "search";
    }) != nullptr;
}

// The form as a div without its fields and submit buttons.
Node* search_hook_div(const Node& form) {
    Node* div = form.clone();
    div->set_tag("div");
    for (std::string_view name : {"action", "method", "role"}) {
        div->remove_attr(name);
    }
    // A button with no type or an empty one counts as a submit button, as in HTML. A button of
    // type "button" stays, as do labels and icons.
    for (Node* field : div->find_all([](const Node& node) {
             if (node.is("input") || node.is("select") || node.is("textarea")) {
                 return true;
             }
             std::string type = text::to_lower(text::trim(node.attr_or("type")));
             return node.is("button") && (type.empty() || type == "submit");
         })) {
        field->remove();
    }
    div->append_text("{{{@customSearchInput}}}");
    return div;
}

}  // namespace

int replace_search_forms(Node& root) {
    int replaced = 0;
    for (Node* form : root.find_all_tag("form")) {
        // A form inside one that was already replaced is no longer in the tree and is skipped.
        if (!form->is_attached() || !is_search_form(*form)) {
            continue;
        }
        form->replace_with(search_hook_div(*form));
        ++replaced;
    }
    return replaced;
}

void replace_search_forms_in_partials(const fs::path& partials_dir) {
    for (const fs::path& file : sorted_files(partials_dir)) {
        std::string name = file.filename().string();
        if (!name.ends_with(".hbs") || name == "menu.hbs") {
            continue;
        }
        TagHandlebarsGuard guard;
        auto doc = html::Document::parse(guard.protect(read_text(file)));
        // Writing the tree out can change a file's formatting, so a partial without a replacement
        // is not saved.
        if (replace_search_forms(*doc->root()) > 0) {
            write_text(file, guard.restore(restore_partial_syntax(doc->html())));
        }
    }
}

std::string complete_search_text(const std::string& input) {
    static const Regex markers_re(R"re(\sdata-moxal-(?:loop|item|bind|link)=(['"]).*?\1)re");
    // Covers templates that already show results, including the output of an earlier run. If only
    // the input hook is missing, it goes right before the results hook, provided that hook is
    // written exactly as searched for here.
    if (text::contains(input, "@customSearchContent")) {
        if (text::contains(input, "@customSearchInput")) {
            return input;
        }
        std::string out = input;
        size_t at = out.find("{{{@customSearchContent}}}");
        if (at != std::string::npos) {
            out.insert(at, "{{{@customSearchInput}}}\n");
        }
        return out;
    }
    std::string out;
    TagHandlebarsGuard guard;
    auto doc = html::Document::parse(guard.protect(input));
    // A marked results loop is the best place, and only this branch sends the text through the
    // tree. The two others cut the original string, so its formatting stays as written.
    if (Node* results = doc->root()->find_first_attr_equals("data-moxal-loop", "search")) {
        results->replace_with_text(std::string(kSearchHooks));
        out = guard.restore(restore_partial_syntax(doc->html()));
    } else if (size_t at = input.find("{{> footer}}"); at != std::string::npos) {
        out = input.substr(0, at) + std::string(kSearchHooks) + "\n" + input.substr(at);
    } else {
        out = rstrip(input) + "\n" + std::string(kSearchHooks) + "\n";
    }
    // Drops leftover markers together with the whitespace before them, so a tag with
    // data-moxal-item="post" closes up without a gap.
    return markers_re.replace(out, "");
}

void complete_search_template(const fs::path& theme_root) {
    fs::path search = theme_root / "search.hbs";
    std::error_code ec;
    if (!fs::is_regular_file(search, ec)) {
        return;
    }
    std::string text = read_text(search);
    std::string completed = complete_search_text(text);
    // An unchanged template is not rewritten. Both strings have normalized line ends, so those
    // alone do not count as a difference.
    if (completed != text) {
        write_text(search, completed);
    }
}

}  // namespace moxal::publii
