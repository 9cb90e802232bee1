/*
 * Writes the files of a Hugo theme and sees to it that a page layout doesn't bring a second main
 * element into a baseof.html that already has one. Layouts go through write_template, which
 * remembers whether the last baseof.html held a main element and, if so, turns those of later
 * layouts into divs at once. Layouts that were there earlier are settled by keep_one_main, which
 * ensure_fallbacks runs as its last step. So init_from_skeleton belongs first, since it resets the
 * theme folder, and ensure_fallbacks after the last layout.
 */
#include "core/engines/hugo/hugo_exporter.h"

#include <algorithm>
#include <cstdio>
#include <system_error>

#include "core/engines/hugo/hugo_page_links.h"
#include "core/engines/layout_main.h"
#include "core/engines/static_assets/theme_skeleton.h"
#include "core/util/error.h"
#include "core/util/fs_utils.h"
#include "core/util/text.h"

namespace moxal {

namespace fs = std::filesystem;

using fs_utils::contained_path;

namespace {

// Text read back from a generated file, with the platform's line ends undone.
std::string read_generated_text(const fs::path& path) {
    return text::replace_all(fs_utils::read_utf8_file(path), "\r\n", "\n");
}

bool has_name(const std::vector<std::string>& names, std::string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

// Puts `insertion` before the first `anchor`; no change without one.
void insert_before_first(std::string& s, std::string_view anchor, std::string_view insertion) {
    if (size_t pos = s.find(anchor); pos != std::string::npos) {
        s.insert(pos, insertion);
    }
}

// Has no main element of its own, so layouts rendered in it keep theirs. The nav is included only
// if its partial exists; head, footer and scripts are included without a test, and Hugo stops the
// build at a partial it can't find, so the theme must hold those three.
constexpr std::string_view kFallbackBaseof =
    "<!doctype html>\n"
    "<html lang=\"en\">\n"
    "{{ partial \"head.html\" . }}\n"
    "<body>\n"
    "{{ if templates.Exists \"_partials/nav.html\" }}{{ partial \"nav.html\" $ }}{{ end }}\n"
    "{{ block \"main\" . }}{{ end }}\n"
    "{{ partial \"footer.html\" . }}\n"
    "{{ partial \"scripts.html\" . }}\n"
    "</body>\n"
    "</html>\n";

// Shows the section's own content without listing its pages.
constexpr std::string_view kFallbackSection =
    "{{ define \"main\" }}\n"
    "{{ .Content }}\n"
    "{{ end }}\n";

constexpr std::string_view kFallbackPage =
    "{{ define \"main\" }}\n"
    "<main>\n"
    "  {{ .Content }}\n"
    "</main>\n"
    "{{ end }}\n";

}  // namespace

// Members are initialized in the order the class declares them, so theme_root_ must stay declared
// before the folders derived from it. They read the member, not the parameter, which has been
// moved from by then.
HugoExporter::HugoExporter(fs::path theme_root, fs::path templates_root)
    : theme_root_(std::move(theme_root)),
      templates_root_(std::move(templates_root)),
      layouts_dir_(theme_root_ / "layouts"),
      partials_dir_(layouts_dir_ / "_partials"),
      static_dir_(theme_root_ / "static"),
      static_copier_({static_dir_, std::nullopt, static_assets::public_prefix_under("")}) {}

void HugoExporter::init_from_skeleton() {
    reset_theme_from_skeleton(theme_root_, find_theme_skeleton(templates_root_, "Hugo"));
}

void HugoExporter::copy_static_folder(const fs::path& source) {
    static_copier_.copy_static_folder(source);
}

// The template's pagination partial becomes page links over the page's pager.
void HugoExporter::write_partial(const std::string& name, const std::string& content) {
    // Trimming and lower case serve the comparison only; the file name below uses the name as
    // given.
    const std::string text =
        text::to_lower(text::trim(name)) == "pagination" ? hugo_page_links(content) : content;
    fs_utils::write_text_file(contained_path(partials_dir_, name + ".html"), text,
                              fs_utils::LineEnds::Native);
}

void HugoExporter::write_template(const std::string& path, const std::string& content, bool raw) {
    const fs::path file = contained_path(layouts_dir_, path);
    // The raw flag affects line ends alone; a raw layout still has its main elements turned into
    // divs.
    const auto ends = raw ? fs_utils::LineEnds::LF : fs_utils::LineEnds::Native;
    // Whatever was noted for an earlier version of this file is dropped before the new one is
    // written. A stale original would otherwise be put back over the new text by keep_one_main.
    one_main_written_.erase(file.string());
    one_main_originals_.erase(file.string());
    if (file == layouts_dir_ / "baseof.html") {
        baseof_holds_main_ = main_start_tags(content) > 0;
    } else if (baseof_holds_main_ && renders_inside_baseof(file)) {
        // Done here rather than by reading every layout back at the end.
        one_main_written_.insert(file.string());
        // Only a layout that defines the "main" block has its main elements changed; other text is
        // written as given.
        std::string one =
            text::contains(content, "define \"main\"") ? main_as_div(content) : content;
        if (one != content) {
            // The given text is kept because a later baseof.html may have no main element, and the
            // layout then needs its own back.
            one_main_originals_.emplace(file.string(), content);
            fs_utils::write_text_file(file, one, ends);
            return;
        }
    }
    fs_utils::write_text_file(file, content, ends);
}

bool HugoExporter::renders_inside_baseof(const fs::path& file) const {
    return file.extension() == ".html" && file != layouts_dir_ / "baseof.html" &&
           file.parent_path().filename() != "_partials";
}

// A baseof.html that holds the template's main element renders every page
// layout inside it: their own main elements (the skeleton's, the fallbacks',
// a kept page wrapper) are written as divs, so that a built page holds one.
// Layouts written after such a baseof.html were written so already.
void HugoExporter::keep_one_main() {
    // Goes by the baseof.html on disk, not by baseof_holds_main_, so one that came from the
    // skeleton counts too. A missing baseof.html is treated like one without a main element.
    std::error_code ec;
    const fs::path baseof = layouts_dir_ / "baseof.html";
    if (!fs::is_regular_file(baseof, ec) || main_start_tags(read_generated_text(baseof)) == 0) {
        // No main element around the layouts: those changed to divs get their given text back. The
        // notes are then cleared, so a second call has nothing to restore.
        for (const auto& [file, original] : one_main_originals_) {
            fs_utils::replace_own_file(file, original, fs_utils::LineEnds::Native);
        }
        one_main_written_.clear();
        one_main_originals_.clear();
        return;
    }
    // Paths are collected before any file is replaced, since a directory walk doesn't promise what
    // it shows of files added or removed meanwhile. An error ends the walk without throwing, and
    // the files found so far are still handled.
    std::vector<fs::path> files;
    for (auto it = fs::recursive_directory_iterator(layouts_dir_, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (it->is_regular_file(ec) && renders_inside_baseof(it->path()) &&
            !one_main_written_.contains(it->path().string())) {
            files.push_back(it->path());
        }
    }
    for (const fs::path& file : files) {
        std::string text = read_generated_text(file);
        if (text::contains(text, "define \"main\"")) {
            std::string one = main_as_div(text);
            if (one != text) {
                fs_utils::replace_own_file(file, one, fs_utils::LineEnds::Native);
            }
        }
    }
}

// Hugo 0.146 and later look up `page.html` before `_default/single.html`, and
// the skeleton always holds a `page.html`: the default page layout must take
// its place to be used at all.
void HugoExporter::write_layout(const std::string& name, const std::string& content) {
    // Every name goes through write_template, so writing "base" first lets the layouts after it be
    // adapted as they are written. Other names land in `_default/`: "list" becomes
    // `_default/list.html`.
    if (name == "base") {
        write_template("baseof.html", content);
    } else if (name == "single") {
        write_template("page.html", content);
    } else {
        write_template("_default/" + name + ".html", content);
    }
}

void HugoExporter::ensure_default_includes(const std::vector<std::string>& partial_names) {
    fs::path baseof = layouts_dir_ / "baseof.html";
    std::error_code ec;
    // Without a baseof.html there is nothing to extend; the fallback that ensure_fallbacks writes
    // already includes these partials.
    if (!fs::is_regular_file(baseof, ec)) {
        return;
    }
    std::string updated = hugo_add_default_includes(read_generated_text(baseof), partial_names);
    // Bypasses write_template: only partial calls are added, so whether the file holds a main
    // element doesn't change.
    fs_utils::write_text_file(baseof, updated, fs_utils::LineEnds::Native);
}

void HugoExporter::ensure_fallbacks() {
    const std::pair<const char*, std::string_view> fallbacks[] = {
        {"baseof.html", kFallbackBaseof},
        {"section.html", kFallbackSection},
        {"page.html", kFallbackPage},
    };
    // Fills gaps only; files from the skeleton or from earlier writes stay. An error while
    // checking counts as missing, so the fallback is written.
    for (const auto& [file, content] : fallbacks) {
        std::error_code ec;
        if (!fs::exists(layouts_dir_ / file, ec)) {
            write_template(file, std::string(content));
        }
    }
    keep_one_main();
}

void HugoExporter::write_theme_metadata(const std::string& theme_name) {
    fs_utils::write_text_file(theme_root_ / "theme.toml", hugo_theme_toml(theme_name),
                              fs_utils::LineEnds::Native);
}

// Includes are recognized by their exact text, with nav accepted with either `$` or `.` as its
// context. Running it again on its own result adds nothing, and where the needed tag is missing
// the text stays unchanged.
std::string hugo_add_default_includes(std::string s, const std::vector<std::string>& names) {
    const std::string nav = "{{ partial \"nav.html\" $ }}";
    const std::string footer = "{{ partial \"footer.html\" . }}";
    const std::string scripts = "{{ partial \"scripts.html\" . }}";
    if (has_name(names, "nav") && !text::contains(s, nav) &&
        !text::contains(s, "{{ partial \"nav.html\" . }}")) {
        if (size_t pos = s.find("<body>"); pos != std::string::npos) {
            s.replace(pos, 6, "<body>\n" + nav);
        }
    }
    if (has_name(names, "footer") && !text::contains(s, footer)) {
        // The footer ends up ahead of the scripts either way: placed right before an existing
        // scripts include, or before `</body>`, where the step below then puts the scripts after
        // it.
        bool before_scripts = text::contains(s, scripts);
        insert_before_first(s, before_scripts ? scripts : "</body>", footer + "\n");
    }
    if (has_name(names, "scripts") && !text::contains(s, scripts)) {
        insert_before_first(s, "</body>", scripts + "\n");
    }
    return s;
}

std::string toml_basic_string(const std::string& value) {
    std::string out = "\"";
    // Unsigned, because bytes of UTF-8 text from 0x80 up could be negative as plain char, pass the
    // `c < 0x20` test and be escaped instead of copied.
    for (unsigned char c : value) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\f':
                out += "\\f";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                if (c < 0x20 || c == 0x7f) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04X", c);
                    out += buf;
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    return out + "\"";
}

std::string hugo_theme_toml(const std::string& theme_name) {
    std::string name = text::trim(theme_name);
    if (name.empty()) {
        name = "Moxal Theme";
    }
    // The theme name is free text and has to be escaped, while the rest is fixed. Keys of the
    // theme itself must stay above `[author]`, as TOML assigns each key after a table header to
    // that table.
    return "name = " + toml_basic_string(name) +
           "\n"
           "license = \"UNLICENSED\"\n"
           "licenselink = \"\"\n"
           "description = \"Generated by Moxal\"\n"
           "homepage = \"\"\n"
           "tags = [\"moxal\"]\n"
           "features = []\n"
           "min_version = \"0.146.0\"\n"
           "\n"
           "[author]\n"
           "name = \"Moxal\"\n"
           "homepage = \"\"\n";
}

}  // namespace moxal
