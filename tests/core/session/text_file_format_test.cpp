// Reading a template file into editor text and writing it back: line ends and
// the byte-order mark survive an edit, anything that is not UTF-8 is refused.
#include <gtest/gtest.h>

#include "core/session/text_file_format.h"

namespace moxal::session {
namespace {

// One file and what decoding must find in it. The bytes serve twice, as the input and as the exact
// output expected when nothing was edited.
struct RoundTripCase {
    const char* name;
    std::string bytes;
    LineEnd line_end;
    bool bom;
};

class TextFileRoundTrip : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(TextFileRoundTrip, AnEditKeepsTheFilesLineEndsAndMark) {
    const RoundTripCase& c = GetParam();
    const DecodedTextFile decoded = decode_text_file(c.bytes);
    // The checks below need decoded text, so a refused file ends this case here.
    ASSERT_TRUE(decoded.valid_utf8);
    EXPECT_EQ(decoded.format.line_end, c.line_end);
    EXPECT_EQ(decoded.format.utf8_bom, c.bom);
    EXPECT_EQ(decoded.text.find('\r'), std::string::npos) << "the editor sees \\n only";
    // Unchanged text gives the same bytes back.
    EXPECT_EQ(encode_text_file(decoded.text, decoded.format), c.bytes);
    // A typed line gets the file's line end, not "\n".
    const std::string edited = encode_text_file(decoded.text + "<p>new</p>\n", decoded.format);
    const std::string end = c.line_end == LineEnd::CrLf ? "\r\n"
                            : c.line_end == LineEnd::Cr ? "\r"
                                                        : "\n";
    // Plain appending is enough because the mark stays at the front. For "no_line_end" the result
    // is "<p>x</p><p>new</p>\n", with no break added before the new line.
    EXPECT_EQ(edited, c.bytes + "<p>new</p>" + end);
}

// The last two rows fix the default: with no line end to go by, the format is Lf. The names become
// part of the test names, so they keep to letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Files, TextFileRoundTrip,
    ::testing::Values(RoundTripCase{"lf", "<html>\n<body>\n", LineEnd::Lf, false},
                      RoundTripCase{"crlf", "<html>\r\n<body>\r\n", LineEnd::CrLf, false},
                      RoundTripCase{"cr", "<html>\r<body>\r", LineEnd::Cr, false},
                      RoundTripCase{"bom_crlf", "\xEF\xBB\xBF<p>caf\xC3\xA9</p>\r\n", LineEnd::CrLf,
                                    true},
                      RoundTripCase{"no_line_end", "<p>x</p>", LineEnd::Lf, false},
                      RoundTripCase{"empty", "", LineEnd::Lf, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The first end, "\r\n", decides the format, and all three ends become "\n" in the editor. Saving
// writes "\r\n" for each, so the bytes of a mixed file do change: "b\n" comes back as "b\r\n".
TEST(TextFileFormat, MixedLineEndsFollowTheFirstOne) {
    const DecodedTextFile decoded = decode_text_file("a\r\nb\nc\r");
    EXPECT_EQ(decoded.format.line_end, LineEnd::CrLf);
    EXPECT_EQ(decoded.text, "a\nb\nc\n");
    EXPECT_EQ(encode_text_file(decoded.text, decoded.format), "a\r\nb\r\nc\r\n");
}

TEST(TextFileFormat, BytesThatAreNotUtf8AreRefused) {
    // The UTF-16 row passes its length of 6 because a string built from the bare literal would
    // stop at the first zero byte.
    const struct {
        const char* name;
        std::string bytes;
        bool valid;
    } cases[] = {
        {"ascii", "plain", true},
        {"two_three_four_byte", "\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", true},
        {"latin1", "caf\xE9", false},
        {"overlong_slash", "\xC0\xAF", false},
        {"surrogate", "\xED\xA0\x80", false},
        {"above_max", "\xF4\x90\x80\x80", false},
        {"truncated", "\xE2\x82", false},
        {"stray_continuation", "\x80", false},
        {"utf16_bom", std::string("\xFF\xFE<\0p\0", 6), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(is_valid_utf8(c.bytes), c.valid) << c.name;
        const DecodedTextFile decoded = decode_text_file(c.bytes);
        EXPECT_EQ(decoded.valid_utf8, c.valid) << c.name;
        // Refused input must leave no partly decoded text: "caf\xE9" gives an empty text, not
        // "caf".
        if (!c.valid) {
            EXPECT_TRUE(decoded.text.empty()) << c.name;
        }
    }
}

}  // namespace
}  // namespace moxal::session
