// Small text and file helpers shared by the Publii back-end's files.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace moxal::publii {

// The title template that the head partial's <title> holds.
inline constexpr std::string_view kTitleTemplate =
    "{{#page}}{{title}} | {{@website.name}}{{else}}{{#post}}{{title}} | "
    "{{@website.name}}{{else}}{{#if title}}{{title}} | {{@website.name}}{{else}}"
    "{{@website.name}}{{/if}}{{/post}}{{/page}}";

bool istarts_with(std::string_view s, std::string_view prefix);

// The name a template partial has in the theme, for its include and its file
// alike: trimmed, and "nav" in any case as "navbar", the name Publii's own
// frame includes.
std::string partial_file_name(std::string_view name);

// Trimmed and lower-cased; every run of characters other than a-z and 0-9 as
// one "-"; "-" trimmed at both ends. May be empty.
std::string slugify(std::string_view text);

// A start tag that holds Handlebars outside its quoted values
// ("<img {{#if a}}src=\"x\"{{/if}}>") cannot go through the document tree,
// which would read the expressions as attributes. protect() stands one marker
// attribute in for such a tag's attributes; restore() puts them back as they
// were written. Every other piece of the text is left alone.
class TagHandlebarsGuard {
  public:
    std::string protect(std::string_view text);
    std::string restore(std::string_view text) const;

  private:
    std::vector<std::string> attributes_;
};

// Every "{{&gt;" back to "{{>": the document tree writes ">" in text as "&gt;".
std::string restore_partial_syntax(std::string_view text);

// "%7B%7B" → "{{", "%7D%7D" → "}}", "&gt;" → ">", "&lt;" → "<" in the whole
// text: Handlebars put through the document tree, back in its own form.
std::string unescape_handlebars(std::string_view text);

// A marker text that does not occur in `text`, made from `stem` and a number.
std::string unique_placeholder(std::string_view text, std::string_view stem, int number);

// The text with trailing whitespace removed.
std::string rstrip(std::string_view text);

// Escapes "&", '"', "<" and ">" for a double-quoted attribute value.
std::string escape_double_quoted(std::string_view value);
// Escapes "&", "'", "<" and ">" for a single-quoted attribute value.
std::string escape_single_quoted(std::string_view value);

// Adds the classes to the first tag the pattern finds (a pattern such as
// `<main\b[^>]*>`, matched ignoring case). With `normalize` the existing class
// value is rewritten as its tokens joined by single blanks; otherwise the
// missing classes are appended to the value as written.
std::string add_classes_to_first_tag(std::string_view text, std::string_view tag_pattern,
                                     const std::vector<std::string>& classes, bool normalize);

// A generated text file read back (UTF-8, the platform's line ends undone).
// Throws Utf8Error / FileError.
std::string read_text(const std::filesystem::path& path);
// The same, or nullopt when the file cannot be read or is not UTF-8.
std::optional<std::string> try_read_text(const std::filesystem::path& path);
// Writes UTF-8 text with the platform's line ends.
void write_text(const std::filesystem::path& path, std::string_view text);

// Regular files directly in `folder` (sorted by name), or below it at any depth
// with `recursive` (sorted by path relative to `folder`, component by component).
// A missing folder gives an empty list.
std::vector<std::filesystem::path> sorted_files(const std::filesystem::path& folder,
                                                bool recursive = false);

// Width and height of a PNG from its first 24 bytes; nullopt when the file
// cannot be opened or is not a readable PNG.
struct PngSize {
    unsigned long width = 0;
    unsigned long height = 0;
};
std::optional<PngSize> read_png_size(const std::filesystem::path& path);

}  // namespace moxal::publii
