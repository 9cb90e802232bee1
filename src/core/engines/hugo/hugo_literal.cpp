#include "core/engines/hugo/hugo_literal.h"

#include "core/util/text.h"

namespace moxal::hugo {

namespace {

// A "{" followed by a comment action that trims the blank before it: Go
// prints the "{" alone, and the next "{" of the text can no longer open an
// action with it. The comment prints nothing in any context.
constexpr std::string_view kBraceBreak = "{ {{- /**/}}";

// Every "{" that a "{" follows written as kBraceBreak.
std::string break_brace_pairs(std::string_view html) {
    std::string out;
    out.reserve(html.size() + 16);
    for (size_t i = 0; i < html.size(); ++i) {
        if (html[i] == '{' && i + 1 < html.size() && html[i + 1] == '{') {
            out += kBraceBreak;
        } else {
            out += html[i];
        }
    }
    return out;
}

}  // namespace

std::optional<std::string> escape_literal(const LiteralPiece& piece) {
    bool pairs = text::contains(piece.html, "{{");
    if (piece.place == LiteralPlace::RawText || piece.place == LiteralPlace::Attribute) {
        if (!pairs) {
            return std::nullopt;
        }
        return break_brace_pairs(piece.html);
    }
    // Text may be followed by an action the conversion inserts, which a last
    // "{" would open one brace early.
    bool last_brace = piece.place == LiteralPlace::Text && piece.html.ends_with('{');
    if (!pairs && !last_brace) {
        return std::nullopt;
    }
    std::string out = text::replace_all(piece.html, "{{", R"({{ "{{" }})");
    if (last_brace && out.ends_with('{')) {
        out.pop_back();
        out += kBraceBreak;
    }
    return out;
}

}  // namespace moxal::hugo
