// The manifest's own entries: every path must name something in the template,
// and only one page may be the home page.
#include "core/lint/lint_context.h"
#include "core/util/text.h"

namespace moxal::lint {

namespace fs = std::filesystem;

namespace {

// Backslashes are turned into slashes before the trim, so " blog\list.html " is looked up as
// "blog/list.html". Callers use the cleaned form for the lookup and the message text, but hand
// report_manifest the value as the manifest spells it.
std::string clean(const std::string& path) {
    return text::trim(text::replace_all(path, "\\", "/"));
}

class ManifestChecker {
  public:
    explicit ManifestChecker(LintContext& context) : context_(context) {}

    // A missing template folder ends the run after one error, because each relative path below
    // would fail for the same reason and bury the cause.
    void run() {
        // With an error_code the file system queries do not throw; a path that cannot be examined
        // counts as missing.
        std::error_code ec;
        if (!fs::is_directory(context_.source_root(), ec)) {
            context_.report_manifest("inputRoot", context_.manifest().inputRoot, Severity::Error,
                                     "the template folder " +
                                         context_.source_root().generic_string() +
                                         " does not exist");
            return;
        }
        const Manifest& m = context_.manifest();
        for (const Json& entry : m.staticFolders) {
            folder(entry, "static folder");
        }
        for (const Json& entry : m.folders) {
            folder(entry, "folder");
            single_layouts(entry);
        }
        for (const Json& entry : m.postTypes) {
            folder(entry, "post type folder");
        }
        pages();
        screenshot();
    }

  private:
    // An empty path has to be caught before the lookup: joined to the source root it would name
    // the root itself, which exists, and the faulty entry would pass.
    void folder(const Json& entry, const char* what) {
        const std::string path = clean(json_string(entry, "path"));
        if (path.empty()) {
            context_.report_manifest("path", json_string(entry, "path"), Severity::Error,
                                     std::string(what) + " entry without a path");
            return;
        }
        std::error_code ec;
        if (!fs::is_directory(context_.source_root() / path, ec)) {
            context_.report_manifest(
                "path", json_string(entry, "path"), Severity::Error,
                std::string(what) + " '" + path + "' does not exist in the template");
        }
    }

    // singleLayouts is optional, so a missing key, a value that is no array and items that are no
    // objects are passed over without a finding.
    void single_layouts(const Json& entry) {
        auto layouts = entry.find("singleLayouts");
        if (layouts == entry.end() || !layouts->is_array()) {
            return;
        }
        for (const Json& layout : *layouts) {
            if (layout.is_object()) {
                file(json_string(layout, "path"), "single layout");
            }
        }
    }

    // Unlike folder(), this accepts an empty path silently. An absolute path is tested as it
    // stands, a relative one below the source root.
    void file(const std::string& raw, const std::string& what) {
        const std::string path = clean(raw);
        if (path.empty()) {
            return;
        }
        std::error_code ec;
        fs::path target =
            fs::path(path).is_absolute() ? fs::path(path) : context_.source_root() / path;
        if (!fs::is_regular_file(target, ec)) {
            context_.report_manifest("path", raw, Severity::Error,
                                     what + " '" + path + "' does not exist in the template");
        }
    }

    // The home page is recognised by its address, not its path, so `page` must stay a reference
    // into the manifest's own list; a copy would make the real home page look like a second one.
    // Reading home->path relies on home_page() returning an entry whenever some page is_home().
    void pages() {
        const PageSpec* home = context_.manifest().home_page();
        for (const PageSpec& page : context_.manifest().pages) {
            std::string role = text::trim(page.role);
            file(page.path, (page.is_home() ? std::string("home") : role) + " page");
            if (page.is_home() && &page != home) {
                context_.report_manifest("path", page.path, Severity::Warning,
                                         "a second home page ('" + clean(page.path) +
                                             "') is ignored: only the first, '" +
                                             clean(home->path) + "', is converted");
            }
        }
    }

    void screenshot() {
        const Json& shot = context_.manifest().themeScreenshot;
        if (shot.is_object()) {
            file(json_string(shot, "path"), "theme screenshot");
        }
    }

    LintContext& context_;
};

}  // namespace

void check_manifest_paths(LintContext& context) {
    ManifestChecker(context).run();
}

}  // namespace moxal::lint
