// Where a conversion puts its theme. A theme is built in a new folder beside
// the theme folder and only a finished theme replaces the previous one, so a
// failed or cancelled conversion leaves the previous theme as it was. Only
// folders that Moxal wrote (they hold the marker file) or empty folders are
// ever replaced.
#pragma once

#include <filesystem>
#include <string_view>

namespace moxal {

// The small file every conversion leaves in its theme folder. A dot file:
// the engines skip such files when they read or publish a theme.
inline constexpr std::string_view kThemeMarkerName = ".moxal-theme";

// Throws moxal::Error, touching nothing, when `theme_dir` exists and is not a
// folder that is empty or holds the marker file ("The output folder already
// holds '<path>', which Moxal did not create."), or when the theme folder
// would hold `input_dir`, `manifest` or `templates_root`.
void check_theme_folder_replaceable(const std::filesystem::path& theme_dir,
                                    const std::filesystem::path& input_dir,
                                    const std::filesystem::path& manifest,
                                    const std::filesystem::path& templates_root);

// A theme under construction: `path()` names a folder of the theme folder's
// own name (engines write that name into some files) inside a hidden folder
// beside the theme folder. The hidden folder is created at once, holding the
// marker file, which the build keeps locked while it runs; `path()` does not
// exist yet (the exporter creates it from the skeleton). The destructor
// removes the hidden folder with whatever it holds, and output folders it had
// to create when nothing was committed.
//
// A conversion that was killed leaves its hidden folder behind: the next
// build beside it removes every such folder (Moxal's hidden name, the marker
// inside, its lock free), and nothing else.
class ThemeBuild {
  public:
    explicit ThemeBuild(std::filesystem::path theme_dir);
    ~ThemeBuild();
    ThemeBuild(const ThemeBuild&) = delete;
    ThemeBuild& operator=(const ThemeBuild&) = delete;

    const std::filesystem::path& path() const { return build_dir_; }

    // Writes the marker into the new theme, checks the theme folder once more
    // and puts the new theme in its place; the previous theme is removed
    // afterwards. Throws moxal::Error (the previous theme stays) when the theme
    // folder cannot be replaced.
    void commit(const std::filesystem::path& input_dir, const std::filesystem::path& manifest,
                const std::filesystem::path& templates_root);

  private:
    void remove_created_folders();

    std::filesystem::path theme_dir_;
    std::filesystem::path build_root_;  // the hidden folder beside the theme folder
    std::filesystem::path build_dir_;   // build_root_ / the theme folder's name
    std::filesystem::path created_;     // the outermost output folder made here
    int lock_fd_ = -1;                  // holds the lock on build_root_'s marker
    bool committed_ = false;
};

}  // namespace moxal
