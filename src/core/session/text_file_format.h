// How a template file's bytes become editor text and back without changing
// what the user did not touch: the byte-order mark and the line-end style of
// the file are remembered when it is read and restored when it is written.
// Only UTF-8 is edited; anything else is shown read-only.
#pragma once

#include <string>
#include <string_view>

namespace moxal::session {

enum class LineEnd { Lf, CrLf, Cr };

struct TextFileFormat {
    bool utf8_bom = false;
    // The style of the file's first line end; Lf for a file without one.
    LineEnd line_end = LineEnd::Lf;
};

struct DecodedTextFile {
    // UTF-8 without the byte-order mark, every line end as "\n". When the
    // bytes are not valid UTF-8 this is empty.
    std::string text;
    TextFileFormat format;
    bool valid_utf8 = true;
};

// True when `bytes` is well-formed UTF-8 (no overlong forms, no surrogates,
// nothing above U+10FFFF).
bool is_valid_utf8(std::string_view bytes);

DecodedTextFile decode_text_file(std::string_view bytes);

// `text` uses "\n" line ends (a stray "\r" is taken as one too); the result
// has the file's line ends and byte-order mark.
std::string encode_text_file(std::string_view text, const TextFileFormat& format);

}  // namespace moxal::session
