// Checks a finished Publii theme folder against what Publii and this back-end
// rely on: the files Publii needs, the thumbnail size, the page frame of the
// root templates, the document frame of the head and footer partials, the
// configuration options, the asset helpers, and sound Handlebars. Reads files
// only.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace moxal {

class PubliiValidationResult {
  public:
    explicit PubliiValidationResult(std::vector<std::string> errors) : errors_(std::move(errors)) {}

    // The problems in the order they were found.
    const std::vector<std::string>& errors() const { return errors_; }
    bool ok() const { return errors_.empty(); }

  private:
    std::vector<std::string> errors_;
};

// Throws Utf8Error when a template is not valid UTF-8.
PubliiValidationResult validate_publii_theme(const std::filesystem::path& theme_root);

// Throws moxal::Error with every problem, one per line, when the theme is not
// valid.
void assert_valid_publii_theme(const std::filesystem::path& theme_root);

// The problems of one template's block tags ({{#name}} ... {{/name}}), each
// message starting with `path`.
std::vector<std::string> publii_block_balance_errors(const std::string& text,
                                                     const std::string& path);

}  // namespace moxal
