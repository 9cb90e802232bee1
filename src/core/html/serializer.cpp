#include "core/html/serializer.h"

#include "core/html/ascii.h"
#include "core/html/node_internals.h"

namespace moxal::html {

namespace {

// A carriage return is written as a reference too: reading turns a bare one
// into a line feed, so only the reference brings it back.
constexpr ByteSet kTextEscapes{'&', '<', '>', '\r'};
constexpr ByteSet kValueEscapes{'&', '<', '>', '\r', '"'};

// Appends `s` with "&", "<", ">", carriage returns (and, with `quot`, '"') as
// references.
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
            case '\r':
                out.append("&#13;");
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

// Text that was read raw, so is written raw: script and style content, and
// that of an HTML plaintext element.
bool is_raw_text_parent(const Node* parent) {
    return parent != nullptr &&
           (NodeInternals::has(*parent, kRawText) || NodeInternals::is_html_plaintext(*parent));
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

// A script whose text leaves the reader inside "<!--<script>" (the standard's
// double-escaped script data, left only by "</script>" and then "-->"): that
// text was cut off by the end of the input, and no end tag written after it
// would end the element. Only text holding "<!--" can get there; such text is
// read again to tell.
bool script_left_open(const Node& script) {
    const Node* text = script.first_child();
    if (text == nullptr || !text->is_text() || text->next_sibling() != nullptr ||
        text->data().find("<!--") == std::string::npos) {
        return false;
    }
    std::string probe = "<script>";
    probe += text->data();
    probe += "</script>";
    const auto doc = Document::parse(probe);
    const Node* read = doc->root()->first_child();
    return read == nullptr || read->next_sibling() != nullptr || read->first_child() == nullptr ||
           read->first_child()->data() != text->data();
}

// Elements whose content, once read, runs to the end of the input: an HTML
// plaintext element, or a script left open. Nothing may be written after
// their content, not even their end tag.
bool runs_to_end(const Node& n) {
    return NodeInternals::is_html_plaintext(n) ||
           (NodeInternals::tag_of(n) == Tag::script && script_left_open(n));
}

// Walks the subtree without recursion, so deep nesting cannot exhaust the
// stack. Returns false when it wrote an element that runs to the end of the
// input (above): nothing else may follow.
// With `flush` set, `out` is handed to it each time it has grown to `chunk`.
bool write_content(const Node& parent, std::string& out, std::size_t chunk = 0,
                   const std::function<void(std::string&)>* flush = nullptr) {
    const Node* n = parent.first_child();
    while (n != nullptr) {
        if (flush != nullptr && out.size() >= chunk) {
            (*flush)(out);
        }
        write_start(*n, out);
        if (n->is_element() && n->has_children()) {
            n = n->first_child();
            continue;
        }
        if (runs_to_end(*n)) {
            return false;
        }
        write_end(*n, out);
        while (n->next_sibling() == nullptr) {
            n = n->parent();
            if (n == &parent) {
                return true;
            }
            if (runs_to_end(*n)) {
                return false;
            }
            write_end(*n, out);
        }
        n = n->next_sibling();
    }
    return true;
}

}  // namespace

void write_inner(const Node& parent, std::string& out) {
    write_content(parent, out);
}

void write_inner_chunked(const Node& node, std::string& out, std::size_t chunk,
                         const std::function<void(std::string&)>& flush) {
    write_content(node, out, chunk, &flush);
    flush(out);
}

void write_outer(const Node& node, std::string& out) {
    write_start(node, out);
    if (write_content(node, out) && !runs_to_end(node)) {
        write_end(node, out);
    }
}

}  // namespace moxal::html
