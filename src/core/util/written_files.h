// Which files a piece of work wrote: a last pass over a theme then revisits
// only the files that may need it instead of reading the whole folder back.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace moxal::fs_utils {

// Records, on the calling thread and for its own lifetime, every file that
// the write and copy helpers of fs_utils.h write. Records nest: an enclosing
// one keeps recording too.
class WrittenFiles {
  public:
    // `revisit` tells from the bytes written whether the file needs the last
    // pass; a copied file may always need it (its bytes are not read).
    explicit WrittenFiles(std::function<bool(std::string_view)> revisit);
    ~WrittenFiles();
    WrittenFiles(const WrittenFiles&) = delete;
    WrittenFiles& operator=(const WrittenFiles&) = delete;

    // The files whose last write or copy asked for the last pass, in the order
    // they were first written. The same file written under two spellings of
    // its path counts as two: at worst it is revisited needlessly.
    std::vector<std::filesystem::path> to_revisit() const;

    // Called by the helpers of fs_utils.h after each write or copy.
    static void note_written(const std::filesystem::path& path, std::string_view bytes);
    static void note_copied(const std::filesystem::path& path);

  private:
    void note(const std::filesystem::path& path, bool revisit);

    std::function<bool(std::string_view)> revisit_;
    std::unordered_map<std::string, std::size_t> index_;  // path -> its entry in files_
    std::vector<std::pair<std::filesystem::path, bool>> files_;
    WrittenFiles* outer_;
};

}  // namespace moxal::fs_utils
