// What is checked before a theme is started, and the steps a running
// conversion reports to its control.
#include "core/conversion_control.h"
#include "core/engines/converter/moxal_converter.h"
#include "core/engines/converter/output_names.h"
#include "core/util/error.h"
#include "core/util/text.h"

namespace moxal {

namespace fs = std::filesystem;

namespace {

// The role matches in any letter case and with spaces around it. An entry whose path yields no
// section name does not count, neither for the name check nor for the step total.
bool is_section_entry(const Json& entry) {
    std::string role = text::to_lower(text::trim(json_string(entry, "role")));
    return (role == "section" || role == "posts") &&
           !section_name(json_string(entry, "path")).empty();
}

bool is_posts_folder_entry(const Json& entry) {
    return json_string(entry, "role") == "post" &&
           !section_name(json_string(entry, "path")).empty();
}

}  // namespace

void MoxalConverter::_check_sources(const fs::path& src_root) const {
    std::error_code ec;
    // The error_code form does not throw, so a lookup that fails is reported as a missing root
    // through the project's own Error.
    if (!fs::exists(src_root, ec)) {
        throw Error("Resolved src_root does not exist: " + src_root.string());
    }
    // Home, landing and search pages must exist; the message is the one
    // reading them would give.
    const PageSpec* home = manifest_.home_page();
    for (const PageSpec& page : manifest_.pages) {
        // Compared by address, so home has to point into manifest_.pages; a null home matches no
        // page.
        if (&page == home || page.is_landing() || page.is_search()) {
            fs::path file = _path_inside(src_root, page.path);
            if (!fs::is_regular_file(file, ec)) {
                throw FileError("Cannot read file: " + file.string());
            }
        }
    }
    for (const Json& entry : manifest_.staticFolders) {
        if (entry.is_object() && entry.contains("path") && entry["path"].is_string()) {
            // The resolved path is dropped, and no existence test follows as it does for pages:
            // copy_static_folder skips a missing folder.
            _path_inside(src_root, entry["path"].get<std::string>());
        }
    }
    for (const Json& entry : manifest_.folders) {
        if (is_section_entry(entry) ||
            (adapter_.converts_post_folders() && is_posts_folder_entry(entry))) {
            check_output_name(section_name(json_string(entry, "path")));
        }
    }
    for (const Json& entry : manifest_.postTypes) {
        check_output_name(section_name(json_string(entry, "path")));
    }
}

// Must stay in line with the calls of _step, or the reported index will not end at the total. Two
// static folders, a home page, one section and one separate landing page give 2 + 1 + 1 + 1 + 1 +
// 1 = 7, default layout and finishing step included.
int MoxalConverter::_count_steps() const {
    int steps = static_cast<int>(manifest_.staticFolders.size());
    steps += manifest_.home_page() != nullptr ? 1 : 0;
    steps += 1;  // the default page layout
    for (const Json& entry : manifest_.folders) {
        steps += is_section_entry(entry) ? 1 : 0;
        steps += adapter_.converts_post_folders() && is_posts_folder_entry(entry) ? 1 : 0;
    }
    for (const Json& entry : manifest_.postTypes) {
        steps += section_name(json_string(entry, "path")).empty() ? 0 : 1;
    }
    for (const PageSpec& page : manifest_.pages) {
        steps += page.is_landing() || page.is_search() ? 1 : 0;
    }
    return steps + 1;  // the finishing step
}

void MoxalConverter::_step(std::string label) {
    // Counted before control_ is looked at, so the index advances without a control too.
    // Cancellation is tested before reporting: a cancelled conversion ends by exception at its
    // next step, and that step is not announced.
    ++step_index_;
    if (control_ == nullptr) {
        return;
    }
    if (control_->cancelled()) {
        throw ConversionCancelled();
    }
    if (control_->on_step) {
        control_->on_step(ConversionStep{step_index_, step_total_, std::move(label)});
    }
}

}  // namespace moxal
