// A table of partials by name that remembers the order in which names were
// added. The conversion keeps one for the whole run (the first page that
// defines a name wins); an extraction returns one holding the partials that a
// page newly defined.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace moxal {

class PartialRegister {
  public:
    using Entry = std::pair<std::string, std::string>;  // name, content

    bool contains(std::string_view name) const { return index_.contains(std::string(name)); }
    // The content registered under `name`, or nullptr.
    const std::string* find(std::string_view name) const {
        auto it = index_.find(std::string(name));
        return it == index_.end() ? nullptr : &entries_[it->second].second;
    }
    // Adds a new name; a name that is already present keeps its first content
    // and the call answers false.
    bool add(std::string name, std::string content) {
        if (contains(name)) {
            return false;
        }
        index_.emplace(name, entries_.size());
        entries_.emplace_back(std::move(name), std::move(content));
        return true;
    }
    const std::vector<Entry>& entries() const { return entries_; }
    bool empty() const { return entries_.empty(); }
    size_t size() const { return entries_.size(); }

  private:
    std::vector<Entry> entries_;
    std::unordered_map<std::string, size_t> index_;
};

}  // namespace moxal
