// Notices when files under a folder change, by comparing a fingerprint of the
// tree (names, sizes and modification times) taken now with the last one.
// Portable and enough for a template of some hundred files, checked once a
// second.
#pragma once

#include <filesystem>
#include <string>

namespace moxal::verify {

class ChangeWatch {
  public:
    explicit ChangeWatch(std::filesystem::path root);
    // True when the tree changed since the last call (or construction).
    bool changed();

  private:
    std::string fingerprint() const;
    std::filesystem::path root_;
    std::string last_;
};

}  // namespace moxal::verify
