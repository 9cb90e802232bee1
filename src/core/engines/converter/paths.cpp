// Where the pipeline reads and writes. Manifest paths name files inside the
// source root and output names name files inside the theme folder; both are
// checked here so that neither can reach elsewhere.

#include "core/engines/converter/moxal_converter.h"

#include "core/engines/converter/marker_removal.h"
#include "core/engines/converter/output_names.h"
#include "core/util/error.h"
#include "core/util/path_within.h"
#include "core/util/text.h"
#include "core/util/unicode_text.h"

namespace moxal {

namespace fs = std::filesystem;

namespace {

// True for an absolute path, a path with a drive or root, or one whose ".."
// components climb above its start.
bool leaves_its_base(const fs::path& relative) {
    if (relative.has_root_name() || relative.has_root_directory()) {
        return true;
    }
    for (const fs::path& part : relative.lexically_normal()) {
        if (part == "..") {
            return true;
        }
    }
    return false;
}

}  // namespace

fs::path MoxalConverter::_path_inside(const fs::path& root, std::string_view relative) {
    std::string value = text::replace_all(relative, "\\", "/");
    fs::path rel(value);
    if (leaves_its_base(rel)) {
        throw Error("Manifest path points outside the template folder: '" + std::string(relative) +
                    "'");
    }
    fs::path joined = root;
    for (const fs::path& part : rel.lexically_normal()) {
        if (!part.empty() && part != ".") {
            joined /= part;
        }
    }
    return joined;
}

void check_output_name(std::string_view name) {
    std::string value = text::replace_all(name, "\\", "/");
    fs::path path(value);
    bool bad = path.has_root_name() || path.has_root_directory();
    for (const fs::path& part : path) {
        bad = bad || part == "..";
    }
    if (bad) {
        throw Error("Output name leaves the theme folder: '" + std::string(name) + "'");
    }
}

void check_partial_name(std::string_view name) {
    bool only_dots = name.find_first_not_of('.') == std::string_view::npos;
    if (only_dots || !text::only_letters_digits_or(name, "-_.")) {
        throw Error("Partial name '" + std::string(name) +
                    "' is not allowed: a partial name may only hold letters, digits, '-', '_' "
                    "and '.'");
    }
}

void MoxalConverter::_check_theme_folder(const fs::path& input_path,
                                         const fs::path& output_theme_path,
                                         const fs::path& manifest_path) const {
    // The theme folder is deleted and re-created; it must not hold anything
    // the conversion reads.
    struct Guarded {
        const fs::path& path;
        const char* what;
    };
    for (const Guarded& guarded :
         {Guarded{input_path, "the input folder"}, Guarded{manifest_path, "the manifest"},
          Guarded{templates_root_, "the engine templates"}}) {
        if (!guarded.path.empty() && fs_utils::is_within(guarded.path, output_theme_path)) {
            throw Error("The theme folder " + output_theme_path.string() + " would replace " +
                        guarded.what + "; choose another output folder or project name.");
        }
    }
}

std::optional<fs::path> MoxalConverter::_first_existing(
    const fs::path& base, const std::vector<std::string>& relative_paths) {
    for (const std::string& relative : relative_paths) {
        fs::path candidate = _path_inside(base, relative);
        std::error_code ec;
        if (fs::is_regular_file(candidate, ec)) {
            return candidate;
        }
    }
    return std::nullopt;
}

// An exporter that reads no markers gets its texts without them, so that the
// last pass over the theme finds nothing to rewrite.
const std::string& MoxalConverter::_exporter_text(const std::string& content,
                                                  std::string& stripped) const {
    if (exporter_.reads_markers() || !holds_marker(content)) {
        return content;
    }
    stripped = remove_marker_attributes(content);
    return stripped;
}

void MoxalConverter::_write_template(const std::string& path, const std::string& content,
                                     bool raw) {
    check_output_name(path);
    std::string stripped;
    exporter_.write_template(path, _exporter_text(content, stripped), raw);
}

void MoxalConverter::_write_layout(const std::string& name, const std::string& content) {
    check_output_name(name);
    std::string stripped;
    exporter_.write_layout(name, _exporter_text(content, stripped));
}

void MoxalConverter::_write_partial(const std::string& name, const std::string& content) {
    check_output_name(name);
    std::string stripped;
    exporter_.write_partial(name, _exporter_text(content, stripped));
}

}  // namespace moxal
