/*
 * Turns findings into text lines, orders them by place and tells whether an error is among them.
 */
#include "core/lint/diagnostic.h"

#include <algorithm>
#include <tuple>

namespace moxal::lint {

std::string format_diagnostic(const Diagnostic& d, const std::string& prefix) {
    return prefix + d.file + ":" + std::to_string(d.line) + ":" + std::to_string(d.column) +
           (d.severity == Severity::Error ? ": error: " : ": warning: ") + d.message;
}

void sort_diagnostics(std::vector<Diagnostic>& diagnostics) {
    std::stable_sort(
        diagnostics.begin(), diagnostics.end(), [](const Diagnostic& a, const Diagnostic& b) {
            return std::tie(a.file, a.line, a.column) < std::tie(b.file, b.line, b.column);
        });
}

// An empty list or one of warnings alone gives false.
bool has_errors(const std::vector<Diagnostic>& diagnostics) {
    return std::any_of(diagnostics.begin(), diagnostics.end(),
                       [](const Diagnostic& d) { return d.severity == Severity::Error; });
}

}  // namespace moxal::lint
