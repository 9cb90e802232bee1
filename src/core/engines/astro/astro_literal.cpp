#include "core/engines/astro/astro_literal.h"

#include "core/util/text.h"

namespace moxal::astro {

namespace {

bool is_ref_start(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '#';
}

// What the later decoding of character references or of "%7B" would change
// into something else than the template shows.
bool decoding_changes(std::string_view html) {
    for (size_t amp = html.find('&'); amp != std::string_view::npos;
         amp = html.find('&', amp + 1)) {
        std::string_view rest = html.substr(amp);
        if (rest.starts_with("&amp;")) {
            if (rest.size() > 5 && is_ref_start(rest[5])) {
                return true;  // "&amp;lt;" would come out as "<"
            }
            continue;
        }
        if (rest.size() > 1 && is_ref_start(rest[1])) {
            return true;  // "&lt;", "&gt;", "&quot;", "&#123;" ...
        }
    }
    return text::contains(html, "%7B") || text::contains(html, "%7D");
}

bool holds_brace(std::string_view html) {
    return html.find_first_of("{}") != std::string_view::npos;
}

bool holds_mark(std::string_view html) {
    return text::contains(html, kLiteralOpen) || text::contains(html, kLiteralClose);
}

// The text the tree wrote ("&amp;", "&lt;", "&gt;") as the text it stands for.
std::string unescaped(std::string_view html) {
    return text::replace_all(text::replace_all(text::replace_all(html, "&lt;", "<"), "&gt;", ">"),
                             "&amp;", "&");
}

void append_unicode_escape(unsigned code, std::string& out) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    out += "\\u";
    for (int shift = 12; shift >= 0; shift -= 4) {
        out += kHex[(code >> shift) & 0xF];
    }
}

// The text as one string expression, `{"…"}`: Astro prints the string with
// "&", "<" and ">" escaped, so the page shows the text exactly. Braces, angle
// brackets, "&" and "%" are written as escapes inside the string, so that
// neither Astro's reading of the expression nor the later decoding of the
// component text sees them.
std::string text_expression(std::string_view html) {
    std::string text = unescaped(html);
    std::string out = "{\"";
    for (size_t i = 0; i < text.size(); ++i) {
        std::string_view rest = std::string_view(text).substr(i);
        char c = text[i];
        if (rest.starts_with(kLiteralOpen) || rest.starts_with(kLiteralClose)) {
            append_unicode_escape(rest.starts_with(kLiteralOpen) ? 0xE000 : 0xE001, out);
            i += kLiteralOpen.size() - 1;
        } else if (rest.starts_with("\xE2\x80\xA8") || rest.starts_with("\xE2\x80\xA9")) {
            append_unicode_escape(rest[2] == '\xA8' ? 0x2028 : 0x2029, out);
            i += 2;
        } else if (c == '\\' || c == '"') {
            out += '\\';
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '{' || c == '}' || c == '<' || c == '>' || c == '&' || c == '%' ||
                   static_cast<unsigned char>(c) < 0x20) {
            append_unicode_escape(static_cast<unsigned char>(c), out);
        } else {
            out += c;
        }
    }
    return out + "\"}";
}

std::string marked(std::string_view html) {
    return std::string(kLiteralOpen) + std::string(html) + std::string(kLiteralClose);
}

}  // namespace

std::optional<std::string> escape_literal(const LiteralPiece& piece) {
    std::string_view html = piece.html;
    bool brace = holds_brace(html);
    if (!brace && !decoding_changes(html) && !holds_mark(html)) {
        return std::nullopt;
    }
    if (piece.place != LiteralPlace::Text) {
        std::string kept = text::replace_all(text::replace_all(html, kLiteralOpen, "&#xE000;"),
                                             kLiteralClose, "&#xE001;");
        return marked(kept);
    }
    return text_expression(html);
}

std::string drop_literal_marks(std::string_view text) {
    if (!holds_mark(text)) {
        return std::string(text);
    }
    return text::replace_all(text::replace_all(text, kLiteralOpen, ""), kLiteralClose, "");
}

}  // namespace moxal::astro
