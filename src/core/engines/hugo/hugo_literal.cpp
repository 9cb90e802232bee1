#include "core/engines/hugo/hugo_literal.h"

#include "core/util/text.h"

namespace moxal::hugo {

std::optional<std::string> escape_literal(const LiteralPiece& piece) {
    if (!text::contains(piece.html, "{{")) {
        return std::nullopt;
    }
    std::string html(piece.html);
    switch (piece.place) {
        case LiteralPlace::Attribute:
            return text::replace_all(html, "{", "&#123;");
        case LiteralPlace::RawText:
            return text::replace_all(
                html, "{{",
                piece.element == "style" ? R"({{ "{{" | safeCSS }})" : R"({{ "{{" | safeJS }})");
        case LiteralPlace::Text:
        case LiteralPlace::Comment:
            break;
    }
    return text::replace_all(html, "{{", R"({{ "{{" }})");
}

}  // namespace moxal::hugo
