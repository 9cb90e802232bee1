/*
 * Converts a project into a theme, builds a sample site with it in the target engine, checks the
 * built pages and turns the outcome into a text report. The stages run strictly in order, since
 * each reads what the one before left on disk, and an early failure returns with a status of its
 * own. Cancellation is looked at after the conversion and after the build. Problems from the
 * build, from single files and from page checks are gathered in one result, and the final status
 * is derived from those lists. The report is formatted from that result alone.
 */
#include "core/verify/verifier.h"

#include <algorithm>

#include "core/conversion.h"
#include "core/engine_keys.h"
#include "core/log/logger.h"
#include "core/project/manifest.h"
#include "core/templates_root.h"
#include "core/util/text.h"
#include "core/verify/expectations.h"
#include "core/verify/sample_content.h"
#include "core/verify/site_builder.h"

namespace moxal::verify {

namespace fs = std::filesystem;

namespace {

// Both the control and its callback are optional; without them progress is dropped.
void report_step(ConversionControl* control, int index, const std::string& label) {
    if (control != nullptr && control->on_step) {
        control->on_step({index, VERIFY_STEPS, label});
    }
}

bool cancelled(const ConversionControl* control) {
    return control != nullptr && control->cancelled();
}

// The conversion's own steps are shown as parts of the first verify step.
bool convert(const VerifyRequest& request, const fs::path& output, VerifyResult& result) {
    // The request is const, so the output path is redirected on a copy and the conversion writes
    // into the work folder.
    Project project = request.project;
    project.outputPath = output.string();
    RecordingLogger log;
    ConversionControl* control = request.control;
    std::function<void(const ConversionStep&)> outer;
    if (control != nullptr) {
        outer = control->on_step;
        // The converter counts its own steps, so each is passed on as step 1 of the verify run
        // with only its label kept. The hook holds outer by reference and must be taken off again
        // before this function returns.
        control->on_step = [&outer](const ConversionStep& step) {
            if (outer) {
                outer({1, VERIFY_STEPS, "Converting: " + step.label});
            }
        };
    }
    const bool ok = ThemeConverter(&log).convert(project, request.manifest, control);
    if (control != nullptr) {
        // Puts the caller's callback back, so that steps 2 and 3 are not labelled as converting.
        control->on_step = outer;
    }
    result.conversion_log = log.text();
    // Set on failure as well. The slug must match the folder name that the converter gives the
    // theme.
    result.theme_dir = output / theme_folder_slug(project.name);
    return ok;
}

// The problems a page showed while the engine rendered it lead its report;
// a page that left no built file gets a report of its own.
void join_render_problems(std::vector<PageReport>& pages, std::vector<PageReport> render) {
    for (PageReport& r : render) {
        auto it = std::find_if(pages.begin(), pages.end(),
                               [&](const PageReport& p) { return p.page == r.page; });
        // A page added here is found by a later report of the same name, which then joins it, so
        // each name gains at most one new entry.
        if (it == pages.end()) {
            pages.push_back(std::move(r));
        } else {
            // Inserting at the front keeps the engine's messages in their order, ahead of what the
            // page checks found.
            it->problems.insert(it->problems.begin(), r.problems.begin(), r.problems.end());
        }
    }
    // New pages were appended at the end, so the list is brought back into name order.
    std::sort(pages.begin(), pages.end(),
              [](const PageReport& a, const PageReport& b) { return a.page < b.page; });
}

}  // namespace

// Outcomes are reported through the status, with the other fields filled only as far as the run
// got. The work folder receives both the theme and the site.
VerifyResult verify_theme(const VerifyRequest& request) {
    VerifyResult result;
    result.engine = text::to_lower(engine_base(request.project.generatorType));
    SiteBuilderFn builder = site_builder(result.engine);
    // An engine without a builder is reported as a failed conversion, and the message is stored as
    // the log because the report takes its text from there.
    if (builder == nullptr) {
        result.status = VerifyStatus::ConversionFailed;
        result.conversion_log = "Unsupported engine: '" + result.engine + "'";
        return result;
    }
    // Eleventy's configuration finds the theme under the project's themes/.
    const fs::path output = result.engine == "eleventy" ? request.work_dir / "site" / "themes"
                                                        : request.work_dir / "themes";
    report_step(request.control, 1, "Converting");
    const bool converted = convert(request, output, result);
    // Tested before the conversion's own result, so that a cancelled conversion is not reported as
    // a failed one.
    if (cancelled(request.control)) {
        result.status = VerifyStatus::Cancelled;
        return result;
    }
    if (!converted) {
        result.status = VerifyStatus::ConversionFailed;
        return result;
    }
    Manifest manifest = Manifest::load(request.manifest);
    const fs::path root = source_root(request.project.inputPath, manifest.inputRoot);
    SampleContent content = make_sample_content(manifest, root, result.engine);
    // The request holds pointers to content and manifest, so both must outlive the builder call.
    // The theme's name is its folder name, which the Hugo builder relies on.
    SiteRequest site{result.theme_dir, request.work_dir, result.theme_dir.filename().string(),
                     &content,         &manifest,        data_dir()};
    report_step(request.control, 2,
                "Building the site with " + engine_label_from_key(result.engine));
    SiteBuild build;
    {
        // The inner braces limit the cancel check to the builder call; it ends before the results
        // are read.
        ProcessCancelScope scope([control = request.control] { return cancelled(control); });
        build = builder(site);
    }
    // A build cut short can look like a failed one or a missing engine, so cancellation is decided
    // first.
    if (cancelled(request.control)) {
        result.status = VerifyStatus::Cancelled;
        return result;
    }
    result.engine_version = build.engine_version;
    if (!build.installed) {
        result.status = VerifyStatus::NotInstalled;
        result.install_hint = build.install_hint;
        return result;
    }
    result.build_problems = build.problems;
    result.build_log = build.log;
    result.notes = build.notes;
    result.site_dir = build.output_dir;
    // Reports on theme files, such as those of the PHP syntax check, come first. The built pages
    // are appended after them and sorted only among themselves.
    result.pages = build.file_reports;
    report_step(request.control, 3, "Checking the built pages");
    std::error_code ec;
    if (!build.output_dir.empty() && fs::is_directory(build.output_dir, ec)) {
        std::vector<PageReport> pages = check_built_site(
            build.output_dir, expectations_of(manifest, root, result.engine), build.check_options);
        join_render_problems(pages, build.render_problems);
        result.pages.insert(result.pages.end(), pages.begin(), pages.end());
    } else if (build.file_reports.empty()) {
        // No output folder is a problem only when nothing else was checked. A WordPress theme
        // whose files were checked but not rendered has file reports and is not faulted here.
        result.build_problems.push_back("the engine built no pages");
    }
    // A pass needs an engine that ran, no build problems and no problem on a page or file. Notes
    // do not count against it.
    bool all_ok = build.ran && result.build_problems.empty();
    for (const PageReport& page : result.pages) {
        all_ok = all_ok && page.problems.empty();
    }
    result.status = all_ok ? VerifyStatus::Passed : VerifyStatus::Failed;
    return result;
}

// The first three statuses give one line and return. Passed and Failed share the full report
// below.
std::string format_verify_report(const VerifyResult& r) {
    std::string out;
    if (r.status == VerifyStatus::NotInstalled) {
        return r.engine + " is not installed: " + r.install_hint + "\n";
    }
    if (r.status == VerifyStatus::Cancelled) {
        return "verify cancelled\n";
    }
    if (r.status == VerifyStatus::ConversionFailed) {
        std::string_view log = text::trim_view(r.conversion_log);
        // Only the last log line is shown. Without a newline find_last_of returns npos, and adding
        // 1 wraps to 0, so the whole log is taken. A leading "[INFO] " is 7 characters long and is
        // cut off, while other prefixes stay.
        std::string_view last = log.substr(log.find_last_of('\n') + 1);
        return "conversion failed: " +
               std::string(last.substr(last.starts_with("[INFO] ") ? 7 : 0)) + "\n";
    }
    // The version text replaces the engine's key when there is one, as it usually names the engine
    // already.
    out += "engine: " + (r.engine_version.empty() ? r.engine : r.engine_version) + "\n";
    if (r.build_problems.empty()) {
        out += "build: ok\n";
    } else {
        out += "build: FAILED\n";
        for (const std::string& p : r.build_problems) {
            out += "  - " + p + "\n";
        }
    }
    std::size_t failed = 0;
    for (const PageReport& page : r.pages) {
        // Counts pages, not problems: a page with three problems adds 1.
        failed += page.problems.empty() ? 0 : 1;
        out += (page.problems.empty() ? "ok    " : "FAIL  ") + page.page + "\n";
        for (const std::string& p : page.problems) {
            out += "      - " + p + "\n";
        }
    }
    for (const std::string& note : r.notes) {
        out += "note: " + note + "\n";
    }
    // The count covers theme files as well as built pages, and one entry reads "1 file checked".
    const std::string count =
        std::to_string(r.pages.size()) + " file" + (r.pages.size() == 1 ? "" : "s") + " checked";
    if (r.status == VerifyStatus::Passed) {
        out += "PASS: " + count + ", every check holds\n";
    } else {
        // Three entries of which one has problems, plus a build problem, give "FAIL: 3 files
        // checked, 1 with problems, build problems".
        out += "FAIL: " + count + ", " + std::to_string(failed) + " with problems" +
               (r.build_problems.empty() ? "" : ", build problems") + "\n";
    }
    return out;
}

}  // namespace moxal::verify
