// The WordPress theme folder as the writer's steps see it: files named by
// their path relative to the theme root, read back as written (LF line ends)
// and written as UTF-8, with the platform's line ends unless raw.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace moxal::wordpress {

class ThemeFolder {
  public:
    explicit ThemeFolder(std::filesystem::path root) : root_(std::move(root)) {}

    const std::filesystem::path& root() const { return root_; }
    // `relative` joined to the root; throws moxal::Error when it would leave
    // the root (names come from the template and the manifest).
    std::filesystem::path path(std::string_view relative) const;
    bool exists(std::string_view relative) const;
    // The file's text with CRLF read as LF, or nullopt when it is missing or
    // cannot be read as UTF-8.
    std::optional<std::string> read(std::string_view relative) const;
    void write(std::string_view relative, std::string_view text, bool raw = false) const;
    // Copies one file of the theme onto another name.
    void copy(std::string_view from, std::string_view to) const;
    // The root's page templates, sorted: every .php file of the root but the
    // frame (header, footer, sidebar) and functions.php.
    std::vector<std::string> page_templates() const;

  private:
    std::filesystem::path root_;
};

}  // namespace moxal::wordpress
