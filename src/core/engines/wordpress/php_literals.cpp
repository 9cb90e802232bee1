/*
 * Escapes text character by character for the places in PHP code where it can stand: quoted
 * strings, block comments and preg replacements.
 */
#include "core/engines/wordpress/php_literals.h"

namespace moxal::wordpress {

std::string php_sq_escape(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 2);
    for (char c : text) {
        if (c == '\\' || c == '\'') {
            out += '\\';
        }
        out += c;
    }
    return out;
}

std::string php_sq(std::string_view text) {
    return "'" + php_sq_escape(text) + "'";
}

std::string php_dq(std::string_view text) {
    std::string out = "\"";
    // The dollar sign is escaped because PHP expands variables in double quotes: $5 becomes \$5.
    for (char c : text) {
        if (c == '\\' || c == '"' || c == '$') {
            out += '\\';
        }
        out += c;
    }
    return out + "\"";
}

std::string php_dq_or_null(std::string_view text) {
    return text.empty() ? std::string("null") : php_dq(text);
}

std::string php_comment_text(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\r' || c == '\n') {
            out += ' ';
        } else if (c == '*' && i + 1 < text.size() && text[i + 1] == '/') {
            out += "* ";  // "*/" would end the comment
        } else {
            out += c;
        }
    }
    return out;
}

// Quotes are not escaped, so the result still needs php_sq or php_sq_escape before it stands in a
// literal. A name like a$1 becomes a\$1, no longer a group reference.
std::string preg_replacement_escape(std::string_view text) {
    std::string out;
    for (char c : text) {
        if (c == '\\' || c == '$') {
            out += '\\';
        }
        out += c;
    }
    return out;
}

}  // namespace moxal::wordpress
