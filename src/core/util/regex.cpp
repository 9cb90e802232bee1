/*
 * Compiles patterns with PCRE2 and offers searching, replacing and splitting on top of them. The
 * three single-match methods differ only in the offset and anchoring they pass to run, which
 * records byte offsets in a RegexMatch. find_all repeats search, and replace and split walk its
 * list. A RegexMatch gives out views into the subject and points back to its Regex for named
 * groups, so the subject must outlive it and the Regex must stay alive and in place.
 */
#include "core/util/regex.h"

#include <pcre2.h>

#include "core/util/error.h"

namespace moxal {

// Owns the compiled pattern. `code` is still null when compilation fails, and pcre2_code_free
// accepts null.
struct Regex::Impl {
    pcre2_code* code = nullptr;
    ~Impl() { pcre2_code_free(code); }
};

namespace {

uint32_t compile_options(unsigned flags) {
    // UCP makes \w, \d, \s and \b Unicode-aware; invalid UTF-8 in a subject
    // simply never matches instead of failing the call.
    uint32_t opts = PCRE2_UTF | PCRE2_UCP | PCRE2_MATCH_INVALID_UTF;
    if (flags & Regex::IgnoreCase) {
        opts |= PCRE2_CASELESS;
    }
    if (flags & Regex::DotAll) {
        opts |= PCRE2_DOTALL;
    }
    if (flags & Regex::Multiline) {
        opts |= PCRE2_MULTILINE;
    }
    if (flags & Regex::Verbose) {
        opts |= PCRE2_EXTENDED;
    }
    return opts;
}

}  // namespace

Regex::Regex(std::string_view pattern, unsigned flags)
    : impl_(std::make_unique<Impl>()), pattern_(pattern) {
    int error_code = 0;
    PCRE2_SIZE error_offset = 0;
    impl_->code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(),
                                compile_options(flags), &error_code, &error_offset, nullptr);
    if (impl_->code == nullptr) {
        PCRE2_UCHAR buffer[256];
        pcre2_get_error_message(error_code, buffer, sizeof buffer);
        throw Error("Invalid regular expression '" + pattern_ + "' at offset " +
                    std::to_string(error_offset) + ": " + reinterpret_cast<char*>(buffer));
    }
    pcre2_jit_compile(impl_->code, PCRE2_JIT_COMPLETE);  // falls back to the interpreter
}

// Defaulted here rather than in the header because destroying or replacing `impl_` needs the
// complete Impl.
Regex::~Regex() = default;
Regex::Regex(Regex&&) noexcept = default;
Regex& Regex::operator=(Regex&&) noexcept = default;

bool Regex::run(std::string_view subject, size_t offset, unsigned options,
                RegexMatch* match) const {
    // Created from the pattern, so it has room for every group and a successful match never
    // reports too few slots.
    pcre2_match_data* data = pcre2_match_data_create_from_pattern(impl_->code, nullptr);
    int rc = pcre2_match(impl_->code, reinterpret_cast<PCRE2_SPTR>(subject.data()), subject.size(),
                         offset, options, data, nullptr);
    bool found = rc >= 0;
    if (found && match != nullptr) {
        uint32_t pairs = pcre2_get_ovector_count(data);
        PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(data);
        match->subject_ = subject;
        match->regex_ = this;
        // Groups that took no part keep npos: "(a)|(b)" on "b" gives spans {0,1}, {npos,npos},
        // {0,1}.
        match->spans_.assign(pairs, {RegexMatch::npos, RegexMatch::npos});
        for (std::size_t i = 0; i < pairs; ++i) {
            if (ovector[2 * i] != PCRE2_UNSET) {
                match->spans_[i] = {ovector[2 * i], ovector[2 * i + 1]};
            }
        }
    }
    // Released before the error check, so the throw below does not leak it.
    pcre2_match_data_free(data);
    if (rc < 0 && rc != PCRE2_ERROR_NOMATCH && rc != PCRE2_ERROR_PARTIAL) {
        PCRE2_UCHAR buffer[256];
        pcre2_get_error_message(rc, buffer, sizeof buffer);
        throw Error("Regular expression '" + pattern_ +
                    "' failed: " + reinterpret_cast<char*>(buffer));
    }
    return found;
}

// The whole subject is passed with an offset instead of a cut-off view, so lookbehind, \b and ^
// still see the text before the offset. An offset equal to the size is valid and can give an empty
// match; a larger one would be an error in PCRE2.
bool Regex::search(std::string_view subject, RegexMatch* match, size_t offset) const {
    if (offset > subject.size()) {
        return false;
    }
    return run(subject, offset, 0, match);
}

bool Regex::match_prefix(std::string_view subject, RegexMatch* match) const {
    return run(subject, 0, PCRE2_ANCHORED, match);
}

// Anchoring the end inside the matcher lets it try other alternatives: "a|ab" matches all of "ab",
// although "a" alone succeeds first.
bool Regex::full_match(std::string_view subject, RegexMatch* match) const {
    return run(subject, 0, PCRE2_ANCHORED | PCRE2_ENDANCHORED, match);
}

std::vector<RegexMatch> Regex::find_all(std::string_view subject) const {
    std::vector<RegexMatch> matches;
    size_t offset = 0;
    RegexMatch m;
    while (offset <= subject.size() && search(subject, &m, offset)) {
        size_t next = m.end();
        // Without this step an empty match would be found again at the same offset forever. Before
        // "é" (bytes C3 A9) at 0 the next offset is 2, not 1. An empty match at the very end moves
        // the offset past the size, which ends the loop.
        if (m.end() == m.start()) {
            // Step over an empty match by one whole code point.
            next = m.end() + 1;
            while (next < subject.size() &&
                   (static_cast<unsigned char>(subject[next]) & 0xC0) == 0x80) {
                ++next;
            }
        }
        matches.push_back(m);
        offset = next;
    }
    return matches;
}

// A `max_count` of 0 means no limit. Matches are all found in the original subject beforehand, so
// the replacer's output is never searched.
std::string Regex::replace(std::string_view subject, const Replacer& replacer,
                           size_t max_count) const {
    std::string out;
    size_t copied = 0;
    size_t count = 0;
    for (const RegexMatch& m : find_all(subject)) {
        if (max_count != 0 && count == max_count) {
            break;
        }
        out.append(subject.substr(copied, m.start() - copied));
        out += replacer(m);
        copied = m.end();
        ++count;
    }
    out.append(subject.substr(copied));
    return out;
}

namespace {

// Expands $n, ${n}, ${name} and $$ of a replacement template.
std::string expand_template(std::string_view templ, const RegexMatch& m) {
    std::string out;
    for (size_t i = 0; i < templ.size(); ++i) {
        char c = templ[i];
        if (c != '$' || i + 1 >= templ.size()) {
            out += c;
            continue;
        }
        char n = templ[i + 1];
        if (n == '$') {
            out += '$';
            ++i;
        } else if (n >= '0' && n <= '9') {
            size_t index = static_cast<size_t>(n - '0');
            ++i;
            // A second digit counts only if that group exists: with a group_count() of 4, "$12" is
            // group 1 followed by "2"; with 13 it is group 12.
            if (i + 1 < templ.size() && templ[i + 1] >= '0' && templ[i + 1] <= '9' &&
                index * 10 + static_cast<size_t>(templ[i + 1] - '0') < m.group_count()) {
                index = index * 10 + static_cast<size_t>(templ[++i] - '0');
            }
            out += m.group(index);
        } else if (n == '{') {
            size_t close = templ.find('}', i + 2);
            if (close == std::string_view::npos) {
                // Without a closing brace the "$" is kept and the scan goes on at the "{".
                out += c;
                continue;
            }
            std::string_view ref = templ.substr(i + 2, close - i - 2);
            bool numeric =
                !ref.empty() && ref.find_first_not_of("0123456789") == std::string_view::npos;
            out += numeric ? m.group(std::stoul(std::string(ref))) : m.group(ref);
            i = close;
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace

std::string Regex::replace(std::string_view subject, std::string_view templ,
                           size_t max_count) const {
    return replace(
        subject, [&](const RegexMatch& m) { return expand_template(templ, m); }, max_count);
}

// Gives one part more than there are matches, empty ones included: "," splits "a,,b" into "a", ""
// and "b". Captured groups are not added to the parts.
std::vector<std::string> Regex::split(std::string_view subject) const {
    std::vector<std::string> parts;
    size_t copied = 0;
    for (const RegexMatch& m : find_all(subject)) {
        parts.emplace_back(subject.substr(copied, m.start() - copied));
        copied = m.end();
    }
    parts.emplace_back(subject.substr(copied));
    return parts;
}

int Regex::group_index(std::string_view name) const {
    // PCRE2 wants a NUL-terminated name, which a view does not promise, hence the copy; it lives
    // until the call returns.
    int n = pcre2_substring_number_from_name(
        impl_->code, reinterpret_cast<PCRE2_SPTR>(std::string(name).c_str()));
    return n < 0 ? -1 : n;
}

// Puts a backslash before each listed character, so "a.b" becomes "a\.b"; other bytes, those of
// UTF-8 sequences included, pass unchanged.
std::string Regex::escape(std::string_view literal) {
    std::string out;
    for (char c : literal) {
        if (std::string_view("\\^$.|?*+()[]{}-/#").find(c) != std::string_view::npos) {
            out += '\\';
        }
        out += c;
    }
    return out;
}

// An unmatched group and one that matched nothing both give an empty view; matched() tells them
// apart.
std::string_view RegexMatch::group(size_t index) const {
    if (!matched(index)) {
        return {};
    }
    return subject_.substr(spans_[index].first, spans_[index].second - spans_[index].first);
}

std::string_view RegexMatch::group(std::string_view name) const {
    // A RegexMatch that run has not filled has no Regex to ask, so every name is unknown to it.
    int index = regex_ ? regex_->group_index(name) : -1;
    return index < 0 ? std::string_view{} : group(static_cast<size_t>(index));
}

bool RegexMatch::matched(size_t index) const {
    return index < spans_.size() && spans_[index].first != npos;
}

size_t RegexMatch::start(size_t index) const {
    return matched(index) ? spans_[index].first : npos;
}
size_t RegexMatch::end(size_t index) const {
    return matched(index) ? spans_[index].second : npos;
}

}  // namespace moxal
