/*
 * Turns lint diagnostics and a verify result into one common row type, and picks from such rows
 * the marks for a single source file. Lint rows carry a normalised path and a position, which is
 * what marks_for_file matches on; verify rows have neither, so they show up as rows but not as
 * marks. Paths are compared as written, without asking the file system.
 */
#include "core/checks/problems.h"

#include <algorithm>

#include "core/util/text.h"

namespace moxal::checks {

namespace fs = std::filesystem;

std::vector<Problem> problems_from_lint(const std::vector<lint::Diagnostic>& diagnostics,
                                        const fs::path& project_dir) {
    std::vector<Problem> rows;
    rows.reserve(diagnostics.size());
    for (const lint::Diagnostic& d : diagnostics) {
        Problem row;
        row.origin = ProblemOrigin::Lint;
        // A lint severity other than Error becomes a Warning, so lint gives no Info rows.
        row.severity =
            d.severity == lint::Severity::Error ? ProblemSeverity::Error : ProblemSeverity::Warning;
        const fs::path file(d.file);
        // Normalising removes "." and "..": "./a/../b.html" under /site becomes /site/b.html.
        // marks_for_file does the same to its argument; without both, its equality test would miss
        // the file.
        row.file = (file.is_absolute() ? file : project_dir / file).lexically_normal();
        row.location = d.file;
        row.line = d.line;
        row.column = d.column;
        row.message = d.message;
        rows.push_back(std::move(row));
    }
    return rows;
}

std::string verify_verdict(const verify::VerifyResult& result) {
    // The report's last line is its verdict (or its only line, for a verify
    // that stopped before building).
    const std::string report = text::trim(verify::format_verify_report(result));
    // Without a newline find_last_of gives npos, and npos + 1 wraps to 0, so the whole text is
    // kept. The trim above matters, because a trailing newline would leave an empty verdict.
    return report.substr(report.find_last_of('\n') + 1);
}

namespace {

Problem verify_row(ProblemSeverity severity, std::string location, std::string message) {
    Problem row;
    row.origin = ProblemOrigin::Verify;
    row.severity = severity;
    row.location = std::move(location);
    row.message = std::move(message);
    return row;
}

}  // namespace

std::vector<Problem> problems_from_verify(const verify::VerifyResult& result) {
    using verify::VerifyStatus;
    std::vector<Problem> rows;
    const ProblemSeverity verdict_severity =
        result.status == VerifyStatus::Passed      ? ProblemSeverity::Info
        : result.status == VerifyStatus::Cancelled ? ProblemSeverity::Warning
                                                   : ProblemSeverity::Error;
    rows.push_back(verify_row(verdict_severity, "verify", verify_verdict(result)));
    if (result.status != VerifyStatus::Passed && result.status != VerifyStatus::Failed) {
        return rows;  // nothing was built: the verdict says why
    }
    for (const std::string& problem : result.build_problems) {
        rows.push_back(verify_row(ProblemSeverity::Error, "build", problem));
    }
    for (const verify::PageReport& page : result.pages) {
        if (page.problems.empty()) {
            rows.push_back(verify_row(ProblemSeverity::Info, page.page, "ok"));
        }
        for (const std::string& problem : page.problems) {
            rows.push_back(verify_row(ProblemSeverity::Error, page.page, problem));
        }
    }
    for (const std::string& note : result.notes) {
        rows.push_back(verify_row(ProblemSeverity::Info, "note", note));
    }
    return rows;
}

std::vector<LineMark> marks_for_file(const std::vector<Problem>& problems, const fs::path& file) {
    std::vector<LineMark> marks;
    const fs::path wanted = file.lexically_normal();
    for (const Problem& p : problems) {
        if (p.line == 0 || p.file.empty() || p.file != wanted) {
            continue;
        }
        // A column of 0 is raised to 1, the lowest column a mark can have here.
        marks.push_back({p.line, std::max<std::uint32_t>(p.column, 1), p.severity, p.message});
    }
    // The sort is stable, so problems at the same line and column keep the order of the rows.
    std::stable_sort(marks.begin(), marks.end(), [](const LineMark& a, const LineMark& b) {
        return a.line != b.line ? a.line < b.line : a.column < b.column;
    });
    return marks;
}

}  // namespace moxal::checks
