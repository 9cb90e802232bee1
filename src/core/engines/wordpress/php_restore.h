// PHP blocks carried through the HTML tree as tokens, and what PHP prints for
// a literal "<?" of the template.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace moxal::wordpress {

// What PHP prints for a literal "<?" of the template.
inline constexpr std::string_view kLiteralPhpOpen = "<?php echo '<?'; ?>";

// Every character reference of `text` decoded.
std::string decode_char_refs(std::string_view text);

}  // namespace moxal::wordpress

namespace moxal::wordpress {

// The end (just past its "?>") of the PHP block that opens at `open` (a "<?"),
// reading past string literals and comments, or npos when the block runs to
// the end of the text.
size_t php_block_end(std::string_view text, size_t open);

// PHP blocks of a text swapped for plain tokens while the text goes through
// the HTML tree, and swapped back afterwards. The tokens are words that the
// text did not hold, so they survive the tree unchanged in text and in
// attribute values. A block comes back only where its token stands: text
// equal to a block, or escaped like one, stays text.
class PhpGuard {
  public:
    // The text with every "<?…?>" block replaced by a token.
    std::string protect(std::string_view text);
    // Adds a block made by the caller; returns its token.
    std::string token_for(std::string block);
    // The text with every token replaced by its block, in one pass.
    std::string restore(std::string_view text) const;

  private:
    std::string prefix_;
    std::vector<std::string> blocks_;
};

}  // namespace moxal::wordpress
