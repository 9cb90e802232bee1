/*
 * Derives from a theme's template pages what the built site has to contain, and tests elements
 * against the signatures it stores. expectations_of parses each page, turns marked partials and
 * loops into signatures through signature_of, and merges them over all pages. Page order matters,
 * as the first page that names a partial fixes its signature.
 */
#include "core/verify/expectations.h"

#include <algorithm>
#include <memory>
#include <set>

#include "core/lint/lint_context.h"
#include "core/lint/template_pages.h"
#include "core/util/fs_utils.h"
#include "core/util/text.h"

namespace moxal::verify {

namespace fs = std::filesystem;
using html::Node;

namespace {

std::string file_name_of(const Node& element) {
    // src is tried before href, and a value containing "{{" is passed over because its file name
    // is not fixed in the template. Only the last path component is kept, so the folder does not
    // matter.
    for (const char* attribute : {"src", "href"}) {
        std::string value = text::trim(element.attr_or(attribute));
        if (!value.empty() && !text::contains(value, "{{")) {
            return fs::path(lint::url_path(value)).filename().string();
        }
    }
    return {};
}

// Shown on every build: not inside a condition, a loop or sample-only markup.
bool always_shown(const Node& element) {
    for (const Node* n = &element; n != nullptr && n->is_element(); n = n->parent()) {
        // A condition or sample-only marker counts on the element and its ancestors, but a loop
        // marker only on an ancestor: a loop container is itself shown, unlike what it repeats.
        if (n->has_attr("data-moxal-if") || (n != &element && n->has_attr("data-moxal-loop")) ||
            lint::has_sample_only_marker(*n)) {
            return false;
        }
    }
    return true;
}

}  // namespace

Signature signature_of(const Node& element) {
    Signature s;
    s.tag = element.tag();
    s.id = text::trim(element.attr_or("id"));
    s.classes = element.class_list();
    if (s.id.empty() && s.classes.empty()) {
        s.file_name = file_name_of(element);
    }
    return s;
}

// Empty parts are not compared, and classes need only be a subset: header.site-header also matches
// a header with the classes "site-header dark".
bool Signature::matches(const Node& element) const {
    if (!element.is_element() || element.tag() != tag) {
        return false;
    }
    if (!id.empty() && element.attr_or("id") != id) {
        return false;
    }
    for (const std::string& c : classes) {
        if (!element.has_class(c)) {
            return false;
        }
    }
    return file_name.empty() || file_name_of(element) == file_name;
}

bool Signature::is_distinctive() const {
    return !id.empty() || !classes.empty() || !file_name.empty() || tag == "head" ||
           tag == "header" || tag == "footer";
}

std::string Signature::describe() const {
    std::string out = tag;
    if (!id.empty()) {
        out += "#" + id;
    }
    for (const std::string& c : classes) {
        out += "." + c;
    }
    if (!file_name.empty()) {
        out += "[" + file_name + "]";
    }
    return out;
}

SiteExpectations expectations_of(const Manifest& manifest, const fs::path& root,
                                 const std::string& engine) {
    SiteExpectations out;
    std::set<std::string> seen_partials;
    std::set<std::string> seen_loops;
    for (const lint::TemplatePage& page : lint::template_pages(manifest, root, engine)) {
        std::unique_ptr<html::Document> doc;
        try {
            doc = html::Document::parse(fs_utils::read_utf8_file(page.file));
        } catch (const std::exception&) {
            // A page that cannot be read or parsed adds nothing; the others still count.
            continue;
        }
        for (const Node* n : doc->root()->find_all_with_attr("data-moxal-partial")) {
            std::string name = text::trim(n->attr_or("data-moxal-partial"));
            if (name.empty() || lint::is_sample_only(*n)) {
                continue;
            }
            Signature s = signature_of(*n);
            // The name is taken even when the signature is not distinctive, so a later page cannot
            // supply another one for it.
            if (seen_partials.insert(name).second && s.is_distinctive()) {
                out.partials.push_back({name, s});
            }
            // Runs for names already seen as well, since an earlier page may have defined the
            // partial. The search keeps names unique and in page order.
            if (page.kind == lint::PageKind::Home && always_shown(*n) &&
                std::find(out.home_partials.begin(), out.home_partials.end(), name) ==
                    out.home_partials.end()) {
                out.home_partials.push_back(name);
            }
        }
        for (const Node* n : doc->root()->find_all_with_attr("data-moxal-loop")) {
            std::string name = text::trim(n->attr_or("data-moxal-loop"));
            Signature s = signature_of(*n);
            s.file_name.clear();
            // Loops are told apart by signature, not by collection name: two different containers
            // of one collection both count, while a second ul.posts is dropped.
            if (name.empty() || lint::is_sample_only(*n) || (s.id.empty() && s.classes.empty()) ||
                !seen_loops.insert(s.describe()).second) {
                continue;
            }
            out.loops.push_back({name, s});
        }
    }
    return out;
}

}  // namespace moxal::verify
