// One finding of a check, in the compiler form that editors and CI logs read:
// "FILE:LINE:COL: error|warning: text".
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace moxal::lint {

enum class Severity { Error, Warning };

struct Diagnostic {
    std::string file;  // relative to the project folder, "/" separated
    std::uint32_t line = 1;
    std::uint32_t column = 1;
    Severity severity = Severity::Error;
    std::string message;
};

// "FILE:LINE:COL: error: text" with `prefix` put before FILE (for example
// the project folder as the user named it).
std::string format_diagnostic(const Diagnostic& d, const std::string& prefix = {});

// By file, then line and column; findings of one place keep their order.
void sort_diagnostics(std::vector<Diagnostic>& diagnostics);

bool has_errors(const std::vector<Diagnostic>& diagnostics);

}  // namespace moxal::lint
