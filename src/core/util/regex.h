// Regular expressions on PCRE2: UTF-8 subjects, Unicode-aware classes, with
// look-around, back-references and non-greedy repetition. A Regex is compiled
// once when constructed; keep patterns used in loops as `static const` locals.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace moxal {

class RegexMatch {
  public:
    static constexpr size_t npos = std::string_view::npos;

    // The whole match (group 0) or a capture group; empty when the group did
    // not take part in the match.
    std::string_view group(size_t index = 0) const;
    std::string_view group(std::string_view name) const;
    std::string str(size_t index = 0) const { return std::string(group(index)); }
    bool matched(size_t index) const;
    size_t start(size_t index = 0) const;  // npos when the group did not match
    size_t end(size_t index = 0) const;
    size_t group_count() const { return spans_.size(); }

  private:
    friend class Regex;
    std::string_view subject_;
    std::vector<std::pair<size_t, size_t>> spans_;
    const class Regex* regex_ = nullptr;
};

class Regex {
  public:
    enum Flags : unsigned {
        None = 0,
        IgnoreCase = 1u << 0,
        DotAll = 1u << 1,     // "." also matches line ends
        Multiline = 1u << 2,  // "^" and "$" match at line ends
        Verbose = 1u << 3,    // whitespace and #-comments in the pattern are ignored
    };

    // Throws moxal::Error when the pattern does not compile.
    explicit Regex(std::string_view pattern, unsigned flags = None);
    ~Regex();
    Regex(Regex&&) noexcept;
    Regex& operator=(Regex&&) noexcept;

    // First match at or after `offset`.
    bool search(std::string_view subject, RegexMatch* match = nullptr, size_t offset = 0) const;
    // Match anchored at the start of the subject (need not reach the end).
    bool match_prefix(std::string_view subject, RegexMatch* match = nullptr) const;
    // Match that covers the whole subject.
    bool full_match(std::string_view subject, RegexMatch* match = nullptr) const;
    std::vector<RegexMatch> find_all(std::string_view subject) const;

    using Replacer = std::function<std::string(const RegexMatch&)>;
    // Replaces matches (all when `max_count` is 0) by the replacer's result.
    std::string replace(std::string_view subject, const Replacer& replacer,
                        size_t max_count = 0) const;
    // Replaces matches by a template where $0..$99 / ${n} / ${name} stand for
    // groups and $$ for a dollar sign.
    std::string replace(std::string_view subject, std::string_view templ,
                        size_t max_count = 0) const;
    std::vector<std::string> split(std::string_view subject) const;

    const std::string& pattern() const { return pattern_; }
    int group_index(std::string_view name) const;  // -1 when unknown

    // Escapes every regex metacharacter of `literal`.
    static std::string escape(std::string_view literal);

  private:
    bool run(std::string_view subject, size_t offset, unsigned options, RegexMatch* match) const;

    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::string pattern_;
};

}  // namespace moxal
