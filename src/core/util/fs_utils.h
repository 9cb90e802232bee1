// File helpers: strict UTF-8 reading, text writing with chosen line ends,
// atomic replacement, tree copy and deletion, temporary folders.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace moxal::fs_utils {

namespace fs = std::filesystem;

enum class LineEnds { LF, Native };

// The file's bytes. Throws FileError when it cannot be read.
std::string read_file_bytes(const fs::path& path);
// The file's text; throws Utf8Error when it is not valid UTF-8. A leading
// byte-order mark is kept (the caller's text is returned as stored).
std::string read_utf8_file(const fs::path& path);

// The helpers that write or copy files report each one to the thread's
// WrittenFiles records (written_files.h), if any.

// Writes bytes, creating parent folders. Throws FileError on failure.
void write_file_bytes(const fs::path& path, std::string_view bytes);
// Writes text; with Native line ends each "\n" becomes the platform's line end.
void write_text_file(const fs::path& path, std::string_view text, LineEnds ends = LineEnds::LF);
// Writes text as a new file in place of `path`, a file the running conversion
// made: the old file is unlinked rather than truncated, which spares forcing
// its contents to disk first (ext4 does so for a file truncated over). The
// new file gets the default permissions.
void replace_own_file(const fs::path& path, std::string_view text, LineEnds ends = LineEnds::LF);
// Writes into a temporary file beside `path`, then renames it over `path`, so
// readers see either the old or the new content, never a truncated file.
void write_file_atomic(const fs::path& path, std::string_view bytes);

// Copies a folder tree, keeping modification times and permission bits;
// symbolic links are copied as their targets. `dst` may already exist:
// files in it are overwritten, other files stay.
void copy_tree(const fs::path& src, const fs::path& dst);
// Copies one file with its modification time and permission bits.
void copy_file_with_times(const fs::path& src, const fs::path& dst);
// Deletes a path (file or tree). An entry that cannot be deleted is made
// writable and tried once more. A missing path is not an error.
void remove_tree(const fs::path& path);

// `relative` joined to `root`. Throws FileError when it would lead out of
// `root` (a ".." part, an absolute path or a drive) or names no file inside it
// (empty, "."): names and slugs from a template or a manifest must not reach
// other folders. "\\" separates like "/".
fs::path contained_path(const fs::path& root, std::string_view relative);

// "\n" or "\r\n" depending on the platform.
std::string_view native_line_end();

// A fresh folder under the system's temporary folder, deleted with the object.
class TempDir {
  public:
    explicit TempDir(std::string_view prefix = "moxal-");
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const fs::path& path() const { return path_; }
    // Keeps the folder on destruction.
    void release() { released_ = true; }

  private:
    fs::path path_;
    bool released_ = false;
};

// Creates a uniquely named folder under `parent` and returns its path.
fs::path make_temp_dir(const fs::path& parent, std::string_view prefix);

}  // namespace moxal::fs_utils
