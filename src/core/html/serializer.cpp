#include "core/html/serializer.h"

#include "core/html/ascii.h"
#include "core/html/node_internals.h"

namespace moxal::html {

namespace {

constexpr ByteSet kTextEscapes{'&', '<', '>'};
constexpr ByteSet kValueEscapes{'&', '<', '>', '"'};

// Appends `s` with "&", "<", ">" (and, with `quot`, '"') as references.
void write_escaped(std::string_view s, bool quot, std::string& out) {
    const ByteSet& set = quot ? kValueEscapes : kTextEscapes;
    const char* p = s.data();
    const char* end = p + s.size();
    for (;;) {
        const char* stop = find_first_in(p, end, set);
        out.append(p, stop);
        if (stop == end) {
            return;
        }
        switch (*stop) {
            case '&':
                out.append("&amp;");
                break;
            case '<':
                out.append("&lt;");
                break;
            case '>':
                out.append("&gt;");
                break;
            default:
                out.append("&quot;");
                break;
        }
        p = stop + 1;
    }
}

// True when a class value is already its tokens joined by single blanks.
bool is_normal_class_list(std::string_view v) {
    if (v.empty()) {
        return true;
    }
    if (v.front() == ' ' || v.back() == ' ') {
        return false;
    }
    for (std::size_t i = 0; i < v.size(); ++i) {
        const char c = v[i];
        if ((is_html_space(c) && c != ' ') || (c == ' ' && v[i + 1] == ' ')) {
            return false;
        }
    }
    return true;
}

void write_class_list(std::string_view v, bool quot, std::string& out) {
    if (is_normal_class_list(v)) {
        write_escaped(v, quot, out);
        return;
    }
    bool first = true;
    std::size_t i = 0;
    while (i < v.size()) {
        while (i < v.size() && is_html_space(v[i])) {
            ++i;
        }
        std::size_t j = i;
        while (j < v.size() && !is_html_space(v[j])) {
            ++j;
        }
        if (j > i) {
            out.append(first ? "" : " ");
            write_escaped(v.substr(i, j - i), quot, out);
            first = false;
        }
        i = j;
    }
}

// Double quotes; single quotes when the value holds '"' but no "'"; double
// quotes with "&quot;" when it holds both.
void write_attribute(const Attribute& a, std::string& out) {
    const std::string_view v = a.value;
    const bool has_double = v.find('"') != std::string_view::npos;
    const bool has_both = has_double && v.find('\'') != std::string_view::npos;
    const char quote = has_double && !has_both ? '\'' : '"';
    out.push_back(' ');
    out.append(a.name);
    out.push_back('=');
    out.push_back(quote);
    if (std::string_view(a.name) == "class") {
        write_class_list(v, has_both, out);
    } else {
        write_escaped(v, has_both, out);
    }
    out.push_back(quote);
}

bool is_void(const Node& n) {
    return NodeInternals::has(n, kVoid) && !n.has_children();
}

bool is_raw_text_parent(const Node* parent) {
    return parent != nullptr && NodeInternals::has(*parent, kRawText);
}

// Everything of a node that comes before its children.
void write_start(const Node& n, std::string& out) {
    switch (n.kind()) {
        case NodeKind::Element:
            out.push_back('<');
            out.append(n.tag());
            for (const Attribute& a : n.attributes()) {
                write_attribute(a, out);
            }
            out.append(is_void(n) ? "/>" : ">");
            break;
        case NodeKind::Text:
            if (is_raw_text_parent(n.parent())) {
                out.append(n.data());
            } else {
                write_escaped(n.data(), false, out);
            }
            break;
        case NodeKind::Comment:
            out.append("<!--").append(n.data()).append("-->");
            break;
        case NodeKind::Doctype:
            out.append("<!").append(n.data()).append(">");
            break;
        case NodeKind::Document:
            break;
    }
}

void write_end(const Node& n, std::string& out) {
    if (n.is_element() && !is_void(n)) {
        out.append("</").append(n.tag()).push_back('>');
    }
}

}  // namespace

// Walks the subtree without recursion, so deep nesting cannot exhaust the stack.
void write_inner(const Node& parent, std::string& out) {
    const Node* n = parent.first_child();
    while (n != nullptr) {
        write_start(*n, out);
        if (n->is_element() && n->has_children()) {
            n = n->first_child();
            continue;
        }
        write_end(*n, out);
        while (n->next_sibling() == nullptr) {
            n = n->parent();
            if (n == &parent) {
                return;
            }
            write_end(*n, out);
        }
        n = n->next_sibling();
    }
}

void write_outer(const Node& node, std::string& out) {
    write_start(node, out);
    write_inner(node, out);
    write_end(node, out);
}

}  // namespace moxal::html
