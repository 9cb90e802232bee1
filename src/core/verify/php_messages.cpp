#include "core/verify/php_messages.h"

#include <algorithm>
#include <regex>

#include "core/util/text.h"

namespace moxal::verify {

namespace {

std::string without_tags(std::string_view line) {
    std::string out;
    bool in_tag = false;
    for (char c : line) {
        if (c == '<') {
            in_tag = true;
        } else if (c == '>' && in_tag) {
            in_tag = false;
        } else if (!in_tag) {
            out += c;
        }
    }
    return text::join(text::split_whitespace(out), " ");
}

}  // namespace

std::vector<std::string> php_messages(const std::string& page) {
    // The kind leads the line; the place (" in FILE on line N" or, for an
    // uncaught error, " in FILE:N") tells PHP's message from a page's text
    // that happens to start with "Warning:".
    static const std::regex message(
        R"(^(?:PHP )?(Fatal error|Parse error|Recoverable fatal error|Warning|Notice|Deprecated|Strict Standards): .*( in \S+ on line \d+| in \S+:\d+)\b.*$)");
    std::vector<std::string> out;
    std::string text = text::replace_all(page, "<br />", "\n");
    for (const std::string& raw : text::split(text, '\n')) {
        if (raw.find(':') == std::string::npos) {
            continue;
        }
        std::string line = without_tags(raw);
        if (std::regex_match(line, message) &&
            std::find(out.begin(), out.end(), line) == out.end()) {
            out.push_back(std::move(line));
        }
    }
    return out;
}

}  // namespace moxal::verify
