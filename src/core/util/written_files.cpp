/*
 * Keeps a stack of live records for each thread, linked from the innermost outward, and adds each
 * reported write or copy to every record on it. The constructor pushes and the destructor pops, so
 * records have to be destroyed on their own thread, in reverse order of creation.
 */
#include "core/util/written_files.h"

namespace moxal::fs_utils {

namespace {

// Conversions run on worker threads of their own, so each thread records
// only what it wrote itself.
thread_local WrittenFiles* innermost = nullptr;

}  // namespace

WrittenFiles::WrittenFiles(std::function<bool(std::string_view)> revisit)
    : revisit_(std::move(revisit)), outer_(innermost) {
    innermost = this;
}

WrittenFiles::~WrittenFiles() {
    innermost = outer_;
}

std::vector<std::filesystem::path> WrittenFiles::to_revisit() const {
    std::vector<std::filesystem::path> out;
    for (const auto& [path, revisit] : files_) {
        if (revisit) {
            out.push_back(path);
        }
    }
    return out;
}

void WrittenFiles::note(const std::filesystem::path& path, bool revisit) {
    // The current size is the index a new entry will get. A known path keeps its old index and
    // place, and only its flag is overwritten.
    auto [it, added] = index_.try_emplace(path.native(), files_.size());
    if (added) {
        files_.emplace_back(path, revisit);
    } else {
        files_[it->second].second = revisit;
    }
}

void WrittenFiles::note_written(const std::filesystem::path& path, std::string_view bytes) {
    for (WrittenFiles* record = innermost; record != nullptr; record = record->outer_) {
        // Without a predicate, every written file is marked for the last pass.
        record->note(path, !record->revisit_ || record->revisit_(bytes));
    }
}

void WrittenFiles::note_copied(const std::filesystem::path& path) {
    for (WrittenFiles* record = innermost; record != nullptr; record = record->outer_) {
        record->note(path, true);
    }
}

}  // namespace moxal::fs_utils
