// Tag soup made from a fixed seed: whatever the reader makes of it, the
// output must read back as itself, since every end tag is written out and
// the reader's decisions depend only on the open elements, and content that
// runs to the end of the input (plaintext, a script cut off inside
// "<!--<script>") is written without anything after it.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "core/html/node.h"
#include "core/html/serializer.h"

namespace moxal::html {
namespace {

const std::vector<std::string> kPieces = {
    "<div>",
    "</div>",
    "<p>",
    "</p>",
    "<ul>",
    "<li>",
    "</ul>",
    "</li>",
    "<ol>",
    "<dl>",
    "<dt>",
    "<dd>",
    "<table>",
    "<tr>",
    "<td>",
    "<th>",
    "</table>",
    "<tbody>",
    "<thead>",
    "<caption>",
    "<colgroup>",
    "<col>",
    "<select>",
    "<option>",
    "<optgroup>",
    "</select>",
    "<ruby>",
    "<rt>",
    "<rp>",
    "<h1>",
    "<h2>",
    "</h1>",
    "<button>",
    "<span class=' a  b '>",
    "</span>",
    "<b>",
    "</i>",
    "<br>",
    "<img src=x alt='\"'>",
    "<input disabled>",
    "<svg>",
    "</svg>",
    "<path d=1/>",
    "<foreignObject>",
    "<math>",
    "<mi>",
    "<font color=red>",
    "<script>",
    "</script>",
    "<style>",
    "</style>",
    "<title>",
    "</title>",
    "<textarea>",
    "</textarea>",
    "<!--c-->",
    "<!-- a -- b --!>",
    "<!--->",
    "<?pi?>",
    "</ x>",
    "<!DOCTYPE html>",
    "<![CDATA[x<y]]>",
    "&amp;",
    "&copy",
    "&notit;",
    "&#x80;",
    "&#0;",
    "&",
    "<",
    ">",
    "\"",
    "'",
    "text",
    " ",
    "\n",
    "<a href=\"?a=1&copy=2\" title='x\"y'>",
    "</a>",
    "<x-y>",
    "</x-y>",
    "<DIV CLASS=A>",
    "<div/>",
    "<p id=1 id=2>",
    "<!-->",
    "</>",
    "<script><!--<script>x</script>-->",
    "-->",
    "é",
    "\r\n",
    "&#13;",
    "<p title='&#13;'>",
    "<plaintext>",
    "<xmp>",
    "</xmp>",
    "<iframe>",
    "</iframe>",
    "<noscript>",
    "<tr>",
    "<script><!--<script>",
};

std::string soup(std::mt19937& rng) {
    std::uniform_int_distribution<std::size_t> pick(0, kPieces.size() - 1);
    std::uniform_int_distribution<int> length(1, 40);
    std::string out;
    for (int n = length(rng); n > 0; --n) {
        out += kPieces[pick(rng)];
    }
    return out;
}

TEST(Stability, OutputOfTagSoupReadsBackAsItself) {
    std::mt19937 rng(20240611);
    for (int i = 0; i < 3000; ++i) {
        const std::string input = soup(rng);
        const std::string once = reserialize(input);
        ASSERT_EQ(reserialize(once), once) << "input: " << input;
    }
}

TEST(Stability, FragmentsAndDocumentsAgree) {
    std::mt19937 rng(7);
    for (int i = 0; i < 500; ++i) {
        const std::string input = soup(rng);
        Document doc;
        Node* holder = doc.create_element("div");
        doc.root()->append_child(holder);
        for (Node* n : doc.parse_fragment(input)) {
            holder->append_child(n);
        }
        ASSERT_EQ(holder->inner_html(), reserialize(input)) << "input: " << input;
    }
}

// The command line writes large pages in pieces; the pieces joined must be
// the page's text, however small they are.
TEST(Stability, WrittenInPiecesAsInOne) {
    std::mt19937 rng(99);
    for (int i = 0; i < 500; ++i) {
        const std::string input = soup(rng);
        const auto doc = Document::parse(input);
        for (const std::size_t chunk : {std::size_t{0}, std::size_t{1}, std::size_t{16}}) {
            std::string joined;
            std::string piece;
            std::size_t flushes = 0;
            write_inner_chunked(*doc->root(), piece, chunk, [&](std::string& text) {
                joined += text;
                text.clear();
                ++flushes;
            });
            ASSERT_EQ(joined, doc->html()) << "input: " << input << " chunk: " << chunk;
            ASSERT_TRUE(piece.empty());
            ASSERT_GE(flushes, 1u);
        }
    }
}

}  // namespace
}  // namespace moxal::html
