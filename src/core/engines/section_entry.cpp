/*
 * Reads manifest values through a pointer that may be null, in which case text comes back empty
 * and flags false.
 */
#include "core/engines/section_entry.h"

#include "core/engine_keys.h"
#include "core/util/text.h"

namespace moxal {

std::string SectionEntry::role() const {
    return text::to_lower(text(std::string_view("role")));
}

std::string SectionEntry::text(std::string_view key) const {
    return entry == nullptr ? std::string() : text::trim(json_string(*entry, key));
}

bool SectionEntry::flag(std::string_view key) const {
    if (entry == nullptr || !entry->is_object()) {
        return false;
    }
    auto it = entry->find(key);
    return it != entry->end() && json_truthy(*it);
}

std::string SectionEntry::title() const {
    std::string title = text(std::string_view("name"));
    // A name of blanks alone was trimmed to nothing, so it falls back too; section "blog_posts"
    // then reaches title_case as "blog posts".
    if (title.empty()) {
        title = section;
    }
    for (char& c : title) {
        if (c == '-' || c == '_') {
            c = ' ';
        }
    }
    return title_case(title);
}

}  // namespace moxal
