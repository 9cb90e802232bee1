// Bringing back the PHP that the adapter put into the document tree. The
// tree's writer escapes "<", ">" and "&" in text and attribute values, so a
// PHP block the adapter inserted comes out as "&lt;?php … ?&gt;". Only blocks
// the adapter itself made are restored: the same escaped text written by the
// template's author (a code sample, say) stays text. Any other "<?" that
// reaches a template unescaped (inside a comment, a script or a style) is
// printed by PHP instead of opening PHP, so template text never runs as code.
#pragma once

#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace moxal::wordpress {

// What PHP prints for a literal "<?" of the template.
inline constexpr std::string_view kLiteralPhpOpen = "<?php echo '<?'; ?>";

// The PHP blocks made during one conversion.
class PhpBlocks {
  public:
    PhpBlocks();
    // Records a text holding one PHP block; returns it unchanged.
    const std::string& add(const std::string& block);
    bool contains(std::string_view block) const;
    size_t longest() const { return longest_; }

  private:
    std::unordered_set<std::string> blocks_;
    size_t longest_ = 0;
};

// Restores the escaped blocks that `known` holds (their character references
// decoded) and keeps the unescaped ones it holds; every other "<?" becomes
// kLiteralPhpOpen. Text outside the blocks keeps its references.
std::string restore_php(std::string_view text, const PhpBlocks& known);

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
// attribute values.
class PhpGuard {
  public:
    // The text with every "<?…?>" block replaced by a token.
    std::string protect(std::string_view text);
    // Adds a block made by the caller; returns its token.
    std::string token_for(std::string block);
    // The text with every token replaced by its block.
    std::string restore(std::string_view text) const;

  private:
    std::string prefix_;
    std::vector<std::string> blocks_;
};

}  // namespace moxal::wordpress
