// PHP literals and the PHP-block helpers of the WordPress back-end.
#include <gtest/gtest.h>

#include <string>

#include "core/engines/wordpress/php_literals.h"
#include "core/engines/wordpress/php_restore.h"
#include "core/engines/wordpress/wordpress_adapter.h"

namespace moxal::wordpress {
namespace {

using moxal::LiteralPiece;
using moxal::LiteralPlace;
using moxal::WordPressAdapter;

TEST(PhpLiterals, EscapeForTheLiteralTheyLandIn) {
    struct Case {
        const char* in;
        const char* sq;
        const char* dq;
        const char* comment;
    };
    const Case cases[] = {
        {"plain", "'plain'", "\"plain\"", "plain"},
        {"it's", "'it\\'s'", "\"it's\"", "it's"},
        {"a\\b", "'a\\\\b'", "\"a\\\\b\"", "a\\b"},
        {"say \"hi\"", "'say \"hi\"'", "\"say \\\"hi\\\"\"", "say \"hi\""},
        {"$5 {$x}", "'$5 {$x}'", "\"\\$5 {\\$x}\"", "$5 {$x}"},
        {"caf\xc3\xa9", "'caf\xc3\xa9'", "\"caf\xc3\xa9\"", "caf\xc3\xa9"},
        {"x*/ evil(); /*", "'x*/ evil(); /*'", "\"x*/ evil(); /*\"", "x* / evil(); /*"},
        {"two\nlines\r\n", "'two\nlines\r\n'", "\"two\nlines\r\n\"", "two lines  "},
        {"\\'", "'\\\\\\''", "\"\\\\'\"", "\\'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(php_sq(c.in), c.sq);
        EXPECT_EQ(php_dq(c.in), c.dq);
        EXPECT_EQ(php_comment_text(c.in), c.comment);
    }
    EXPECT_EQ(php_dq_or_null(""), "null");
    EXPECT_EQ(php_dq_or_null("btn"), "\"btn\"");
    // In a preg replacement both $1 and \2 are group references, so each gets a backslash in front
    // to be inserted as plain characters.
    EXPECT_EQ(preg_replacement_escape("a$1\\2"), "a\\$1\\\\2");
}

TEST(PhpBlocks, EndOfABlockSkipsLiteralsAndComments) {
    struct Case {
        const char* text;
        size_t end;  // npos when the block runs to the end
    };
    const Case cases[] = {
        {"<?php echo 1; ?>tail", 16},
        {"<?php echo 'a?>b'; ?>", 21},
        {"<?php echo \"a\\\"?>\"; ?>", 22},
        {"<?php /* ?> */ ?>", 17},
        {"<?php // note ?>x", 16},
        {"<?php # note\n echo 1; ?>", 24},
        {"<?php echo 1;", std::string::npos},
        {"<?php echo 'open", std::string::npos},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(php_block_end(c.text, 0), c.end);
    }
}

// The text holds a closing mark inside a quoted argument, and its last block has no closing mark
// at all; both must come back byte for byte.
TEST(PhpBlocks, GuardCarriesBlocksThroughTextUnchanged) {
    PhpGuard guard;
    std::string text =
        "<a href=\"<?php echo esc_url('/x?>'); ?>\">__MOXAL_WP_PHP_0_1__</a>"
        "<?php echo 2; ?><?php get_footer();";
    std::string guarded = guard.protect(text);
    EXPECT_EQ(guarded.find("<?"), std::string::npos);
    // The template's own look-alike token is not mistaken for a block.
    EXPECT_NE(guarded.find("__MOXAL_WP_PHP_0_1__"), std::string::npos);
    // A token made after protect() belongs to the same guard, so one restore() call resolves both
    // kinds. It also stays outside the unclosed last block, which was stored as a token of its
    // own.
    std::string extra = guard.token_for("<?php echo 3; ?>");
    EXPECT_EQ(guard.restore(guarded + extra), text + "<?php echo 3; ?>");
}

// The guard made two blocks, so a token-shaped word with the number 3, or with x in place of a
// number, has nothing to stand for and is left as written. The echo token occurs twice and is
// restored both times.
TEST(PhpBlocks, OnlyTokensComeBackAsCode) {
    PhpGuard guard;
    std::string end = guard.token_for("<?php endwhile; ?>");
    std::string echo = guard.token_for("<?php echo 1; ?>");
    // The same block written out, or escaped, by the template stays text.
    std::string text = "<pre>&lt;?php endwhile; ?&gt;</pre>" + end + "<?php endwhile; ?>" + echo +
                       "__MOXAL_WP_PHP_0_3__ __MOXAL_WP_PHP_0_x__ " + echo;
    EXPECT_EQ(guard.restore(text),
              "<pre>&lt;?php endwhile; ?&gt;</pre><?php endwhile; ?><?php endwhile; ?>"
              "<?php echo 1; ?>__MOXAL_WP_PHP_0_3__ __MOXAL_WP_PHP_0_x__ <?php echo 1; ?>");
}

// Text and attribute values already carry "&lt;", so nothing is left to escape there. Script and
// comment content is not entity-escaped, so each "<?" is replaced by a small block that echoes
// those two characters. The "?>" that follows then stands outside PHP and is plain output.
TEST(PhpBlocks, OpeningsInScriptsAndCommentsArePrinted) {
    using P = LiteralPlace;
    struct Case {
        const char* html;
        P place;
        const char* expected;  // nullptr: nothing to escape
    };
    const Case cases[] = {
        {"&lt;?php endwhile; ?&gt;", P::Text, nullptr},
        {"&lt;?php echo 1; ?&gt;", P::Attribute, nullptr},
        {"var a = '<?php system(1); ?>';", P::RawText,
         "var a = '<?php echo '<?'; ?>php system(1); ?>';"},
        {" <?= $x ?> <?xml ", P::Comment, " <?php echo '<?'; ?>= $x ?> <?php echo '<?'; ?>xml "},
        {"a ? b : c > d", P::RawText, nullptr},
    };
    WordPressAdapter adapter;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.html);
        std::optional<std::string> escaped =
            adapter.escape_literal(LiteralPiece{c.html, c.place, "script", ""});
        if (c.expected == nullptr) {
            EXPECT_FALSE(escaped.has_value());
        } else {
            ASSERT_TRUE(escaped.has_value());
            EXPECT_EQ(*escaped, c.expected);
        }
    }
}

// Named, decimal and hexadecimal references are decoded, &copy; to its two UTF-8 bytes, while a
// lone "&" that starts no reference stays.
TEST(PhpBlocks, CharacterReferencesDecode) {
    EXPECT_EQ(decode_char_refs("a =&gt; b &amp;&amp; &quot;c&quot; &#39;d&#x27; &copy; & x"),
              "a => b && \"c\" 'd' \xc2\xa9 & x");
}

}  // namespace
}  // namespace moxal::wordpress
