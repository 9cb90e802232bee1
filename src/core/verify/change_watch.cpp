/*
 * Detects changes below a folder by describing each regular file in one line of text and comparing
 * the whole text with the one kept from before.
 */
#include "core/verify/change_watch.h"

#include <algorithm>
#include <vector>

namespace moxal::verify {

namespace fs = std::filesystem;

// root_ is declared before last_ and therefore set first, which fingerprint() relies on.
ChangeWatch::ChangeWatch(fs::path root) : root_(std::move(root)), last_(fingerprint()) {}

bool ChangeWatch::changed() {
    std::string now = fingerprint();
    if (now == last_) {
        return false;
    }
    // Keeping the new state makes each change count once.
    last_ = std::move(now);
    return true;
}

std::string ChangeWatch::fingerprint() const {
    std::vector<std::string> entries;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root_, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        std::error_code e;
        if (!it->is_regular_file(e)) {
            continue;
        }
        auto time = it->last_write_time(e).time_since_epoch().count();
        entries.push_back(it->path().generic_string() + '\t' + std::to_string(it->file_size(e)) +
                          '\t' + std::to_string(time));
    }
    // Directory order is unspecified; unsorted, an unchanged tree could seem changed.
    std::sort(entries.begin(), entries.end());
    std::string out;
    for (const std::string& entry : entries) {
        out += entry + '\n';
    }
    return out;
}

}  // namespace moxal::verify
