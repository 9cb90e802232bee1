/*
 * Compares generated output with stored expected output and describes the differences as text,
 * where an empty string means a match. The check functions first look at the environment: in
 * update mode they overwrite the expected side and report success without comparing. Otherwise a
 * tree is compared by its file names first and by contents second.
 */
#include "support/golden.h"

#include <cstdlib>
#include <set>
#include <sstream>

#include "core/theme_output.h"
#include "core/util/fs_utils.h"

namespace moxal::test {

namespace fs = std::filesystem;

// Just the exact value "1" turns update mode on; "true" or "yes" does not.
bool update_golden_requested() {
    const char* flag = std::getenv("MOXAL_UPDATE_GOLDEN");
    return flag != nullptr && std::string(flag) == "1";
}

namespace {

// Yields paths with forward slashes in sorted order, which keeps reports stable. Folders are not
// listed, so an empty one makes no difference. A root that is no folder gives an empty set, and
// each file of the other tree is then reported.
std::set<std::string> relative_files(const fs::path& root) {
    std::set<std::string> files;
    std::error_code ec;
    if (!fs::is_directory(root, ec)) {
        return files;
    }
    for (auto& entry : fs::recursive_directory_iterator(root)) {
        if (entry.is_regular_file()) {
            files.insert(fs::relative(entry.path(), root).generic_string());
        }
    }
    // The marker a conversion leaves in its theme folder is no theme content.
    files.erase(std::string(kThemeMarkerName));
    return files;
}

std::string first_difference(const std::string& expected, const std::string& actual) {
    std::istringstream e(expected);
    std::istringstream a(actual);
    std::string el;
    std::string al;
    for (int line = 1;; ++line) {
        bool he = static_cast<bool>(std::getline(e, el));
        bool ha = static_cast<bool>(std::getline(a, al));
        // getline drops the newline, so "a\n" and "a" read as equal lines and both end here.
        if (!he && !ha) {
            return "  (files differ in line ends or final newline)\n";
        }
        if (!he || !ha || el != al) {
            return "  line " + std::to_string(line) + ":\n    expected: " + (he ? el : "<end>") +
                   "\n    actual:   " + (ha ? al : "<end>") + "\n";
        }
    }
}

}  // namespace

std::string compare_trees(const fs::path& expected, const fs::path& actual) {
    std::set<std::string> want = relative_files(expected);
    std::set<std::string> have = relative_files(actual);
    std::ostringstream report;
    for (const auto& f : want) {
        if (!have.count(f)) {
            report << "missing: " << f << "\n";
        }
    }
    for (const auto& f : have) {
        if (!want.count(f)) {
            report << "unexpected: " << f << "\n";
        }
    }
    // Files missing from the actual tree were reported above, so they are skipped here.
    for (const auto& f : want) {
        if (!have.count(f)) {
            continue;
        }
        std::string e = fs_utils::read_file_bytes(expected / f);
        std::string a = fs_utils::read_file_bytes(actual / f);
        if (e != a) {
            report << "differs: " << f << "\n" << first_difference(e, a);
        }
    }
    std::string text = report.str();
    if (!text.empty()) {
        text += "(run with MOXAL_UPDATE_GOLDEN=1 to accept the actual tree)\n";
    }
    return text;
}

std::string check_golden_tree(const fs::path& expected, const fs::path& actual) {
    if (update_golden_requested()) {
        // Removed first, so that files no longer generated do not survive in the expected tree.
        fs_utils::remove_tree(expected);
        fs_utils::copy_tree(actual, expected);
        return "";
    }
    return compare_trees(expected, actual);
}

std::string check_golden_text(const fs::path& expected_file, const std::string& actual) {
    if (update_golden_requested()) {
        fs_utils::write_file_bytes(expected_file, actual);
        return "";
    }
    std::error_code ec;
    if (!fs::exists(expected_file, ec)) {
        return "missing expected file: " + expected_file.string() +
               "\n(run with MOXAL_UPDATE_GOLDEN=1 to create it)\n";
    }
    std::string expected = fs_utils::read_file_bytes(expected_file);
    if (expected == actual) {
        return "";
    }
    return "differs: " + expected_file.string() + "\n" + first_difference(expected, actual);
}

}  // namespace moxal::test
