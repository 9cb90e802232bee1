/*
 * Turns raw file bytes into LF-only text plus a record of the byte-order mark and line-end style,
 * and turns such text back into bytes. Decoding strips the mark, validates what is left and only
 * then looks at line ends. Encoding normalizes its input again before it applies the recorded
 * style, so a file with mixed line ends comes back with the style of its first one throughout.
 */
#include "core/session/text_file_format.h"

namespace moxal::session {

namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

bool is_continuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// Every "\r\n" and lone "\r" as "\n".
std::string with_lf_line_ends(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r') {
            out += '\n';
            if (i + 1 < text.size() && text[i + 1] == '\n') {
                ++i;
            }
        } else {
            out += text[i];
        }
    }
    return out;
}

LineEnd first_line_end(std::string_view text) {
    const size_t at = text.find_first_of("\r\n");
    if (at == std::string_view::npos || text[at] == '\n') {
        return LineEnd::Lf;
    }
    // In "a\rb\n" the byte after the "\r" is 'b', so the style is Cr. The bounds test covers a
    // "\r" that is the last byte.
    return at + 1 < text.size() && text[at + 1] == '\n' ? LineEnd::CrLf : LineEnd::Cr;
}

}  // namespace

bool is_valid_utf8(std::string_view bytes) {
    size_t i = 0;
    while (i < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        if (lead < 0x80) {
            ++i;
            continue;
        }
        size_t length = 0;
        char32_t code = 0;
        char32_t minimum = 0;
        if ((lead & 0xE0) == 0xC0) {
            length = 2, code = lead & 0x1F, minimum = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3, code = lead & 0x0F, minimum = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4, code = lead & 0x07, minimum = 0x10000;
        } else {
            return false;
        }
        // Checked before the loop below reads ahead: a three-byte lead as the last byte is cut
        // short and invalid.
        if (i + length > bytes.size()) {
            return false;
        }
        for (size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(bytes[i + k]);
            if (!is_continuation(next)) {
                return false;
            }
            code = (code << 6) | (next & 0x3F);
        }
        // C0 80 decodes to 0, below its minimum 0x80, so it is overlong; ED A0 80 decodes to
        // 0xD800, a surrogate.
        if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
            return false;
        }
        i += length;
    }
    return true;
}

DecodedTextFile decode_text_file(std::string_view bytes) {
    DecodedTextFile decoded;
    if (bytes.starts_with(kUtf8Bom)) {
        decoded.format.utf8_bom = true;
        bytes.remove_prefix(kUtf8Bom.size());
    }
    if (!is_valid_utf8(bytes)) {
        decoded.valid_utf8 = false;
        // The mark stays recorded here, while the line end keeps its default.
        return decoded;
    }
    decoded.format.line_end = first_line_end(bytes);
    decoded.text = with_lf_line_ends(bytes);
    return decoded;
}

std::string encode_text_file(std::string_view text, const TextFileFormat& format) {
    const std::string lf = with_lf_line_ends(text);
    std::string out;
    // Leaves room for one extra byte per 16; text with shorter CRLF lines just makes the string
    // grow.
    out.reserve(lf.size() + lf.size() / 16 + kUtf8Bom.size());
    if (format.utf8_bom) {
        out += kUtf8Bom;
    }
    const std::string_view line_end = format.line_end == LineEnd::CrLf ? "\r\n"
                                      : format.line_end == LineEnd::Cr ? "\r"
                                                                       : "\n";
    for (const char c : lf) {
        if (c == '\n') {
            out += line_end;
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace moxal::session
