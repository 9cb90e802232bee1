// The tokenizer's markup declaration states: comments (real and bogus), the
// doctype and CDATA sections. Comments name the character being handled.
#include <algorithm>
#include <cstring>

#include "core/html/ascii.h"
#include "core/html/tokenizer.h"

namespace moxal::html {

namespace {

constexpr std::string_view kReplacementChar = "\xEF\xBF\xBD";  // U+FFFD
constexpr ByteSet kBogusCommentStops{'>', '\0'};
constexpr ByteSet kCommentStops{'<', '-', '\0'};

bool starts_with(const char* p, const char* end, std::string_view s) {
    return static_cast<std::size_t>(end - p) >= s.size() && std::memcmp(p, s.data(), s.size()) == 0;
}

}  // namespace

// Markup declaration open state: after "<!".
Tokenizer::State Tokenizer::markup_declaration_open_state() {
    comment_.clear();
    if (starts_with(p_, end_, "--")) {
        p_ += 2;
        return State::CommentStart;
    }
    if (end_ - p_ >= 7 && ascii_iequals(std::string_view(p_, 7), "doctype")) {
        return State::Doctype;  // the doctype keeps "DOCTYPE" as written
    }
    if (starts_with(p_, end_, "[CDATA[")) {
        p_ += 7;
        if (sink_.in_foreign_content()) {
            return State::CdataSection;
        }
        comment_ = "[CDATA[";  // CDATA in HTML content: a bogus comment
        return State::BogusComment;
    }
    return State::BogusComment;  // incorrectly opened comment: "<!foo>"
}

void Tokenizer::emit_comment() {
    flush_text();
    sink_.on_comment(comment_);
}

// Bogus comment state: runs to the first ">".
Tokenizer::State Tokenizer::bogus_comment_state() {
    for (;;) {
        const char* stop = find_first_in(p_, end_, kBogusCommentStops);
        comment_.append(p_, stop);
        p_ = stop;
        if (at_end()) {
            emit_comment();
            return State::Eof;
        }
        if (*p_++ == '>') {  // U+003E GREATER-THAN SIGN (>)
            emit_comment();
            return State::Data;
        }
        comment_.append(kReplacementChar);  // U+0000 NULL
    }
}

// Comment start state: after "<!--".
Tokenizer::State Tokenizer::comment_start_state() {
    if (!at_end() && *p_ == '-') {  // U+002D HYPHEN-MINUS (-)
        ++p_;
        return State::CommentStartDash;
    }
    if (!at_end() && *p_ == '>') {  // U+003E GREATER-THAN SIGN (>): "<!-->" is empty
        ++p_;
        emit_comment();
        return State::Data;
    }
    return State::Comment;
}

// Comment start dash state: after "<!---".
Tokenizer::State Tokenizer::comment_start_dash_state() {
    if (at_end()) {
        emit_comment();
        return State::Eof;
    }
    if (*p_ == '-') {  // U+002D HYPHEN-MINUS (-)
        ++p_;
        return State::CommentEnd;
    }
    if (*p_ == '>') {  // U+003E GREATER-THAN SIGN (>): "<!--->" is empty
        ++p_;
        emit_comment();
        return State::Data;
    }
    comment_.push_back('-');
    return State::Comment;
}

// Comment state.
Tokenizer::State Tokenizer::comment_state() {
    for (;;) {
        const char* stop = find_first_in(p_, end_, kCommentStops);
        comment_.append(p_, stop);
        p_ = stop;
        if (at_end()) {
            emit_comment();
            return State::Eof;
        }
        const char c = *p_++;
        if (c == '<') {  // U+003C LESS-THAN SIGN (<)
            comment_.push_back('<');
            return State::CommentLessThanSign;
        }
        if (c == '-') {  // U+002D HYPHEN-MINUS (-)
            return State::CommentEndDash;
        }
        comment_.append(kReplacementChar);  // U+0000 NULL
    }
}

// Comment less-than sign state.
Tokenizer::State Tokenizer::comment_less_than_sign_state() {
    if (!at_end() && (*p_ == '!' || *p_ == '<')) {  // U+0021 (!), U+003C (<)
        const char c = *p_++;
        comment_.push_back(c);
        return c == '!' ? State::CommentLessThanSignBang : State::CommentLessThanSign;
    }
    return State::Comment;
}

// Comment less-than sign bang state.
Tokenizer::State Tokenizer::comment_less_than_sign_bang_state() {
    if (!at_end() && *p_ == '-') {  // U+002D HYPHEN-MINUS (-)
        ++p_;
        return State::CommentLessThanSignBangDash;
    }
    return State::Comment;
}

// Comment less-than sign bang dash state.
Tokenizer::State Tokenizer::comment_less_than_sign_bang_dash_state() {
    if (!at_end() && *p_ == '-') {  // U+002D HYPHEN-MINUS (-)
        ++p_;
        return State::CommentLessThanSignBangDashDash;
    }
    return State::CommentEndDash;
}

// Comment less-than sign bang dash dash state: "<!--" inside a comment is a
// nested-comment error, and either way the comment end state follows.
Tokenizer::State Tokenizer::comment_less_than_sign_bang_dash_dash_state() {
    return State::CommentEnd;
}

// Comment end dash state.
Tokenizer::State Tokenizer::comment_end_dash_state() {
    if (at_end()) {
        emit_comment();
        return State::Eof;
    }
    if (*p_ == '-') {  // U+002D HYPHEN-MINUS (-)
        ++p_;
        return State::CommentEnd;
    }
    comment_.push_back('-');
    return State::Comment;
}

// Comment end state: after "--".
Tokenizer::State Tokenizer::comment_end_state() {
    if (at_end()) {
        emit_comment();
        return State::Eof;
    }
    switch (*p_) {
        case '>':  // U+003E GREATER-THAN SIGN (>)
            ++p_;
            emit_comment();
            return State::Data;
        case '!':  // U+0021 EXCLAMATION MARK (!)
            ++p_;
            return State::CommentEndBang;
        case '-':  // U+002D HYPHEN-MINUS (-)
            ++p_;
            comment_.push_back('-');
            return State::CommentEnd;
        default:
            comment_.append("--");
            return State::Comment;
    }
}

// Comment end bang state: after "--!".
Tokenizer::State Tokenizer::comment_end_bang_state() {
    if (at_end()) {
        emit_comment();
        return State::Eof;
    }
    if (*p_ == '>') {  // U+003E GREATER-THAN SIGN (>): "--!>" closes, as an error
        ++p_;
        emit_comment();
        return State::Data;
    }
    comment_.append("--!");
    if (*p_ == '-') {  // U+002D HYPHEN-MINUS (-)
        ++p_;
        return State::CommentEndDash;
    }
    return State::Comment;
}

// DOCTYPE state and the ones after it. Every doctype of the standard ends at
// its first ">", even inside a quoted identifier; the tree keeps what lies
// between "<!" and ">" as written.
Tokenizer::State Tokenizer::doctype_state() {
    const void* gt = std::memchr(p_, '>', end_ - p_);
    const char* stop = gt ? static_cast<const char*>(gt) : end_;
    flush_text();
    sink_.on_doctype(std::string_view(p_, stop - p_));
    p_ = gt ? stop + 1 : end_;
    return gt ? State::Data : State::Eof;
}

// CDATA section state (in SVG and MathML only): text up to "]]>".
Tokenizer::State Tokenizer::cdata_section_state() {
    const std::string_view rest(p_, end_ - p_);
    const std::size_t close = rest.find("]]>");
    const char* stop = close == std::string_view::npos ? end_ : p_ + close;
    // CDATA is read only in svg and math, where the tree takes a NULL as
    // U+FFFD, as it does in their text.
    for (const char* nul; (nul = static_cast<const char*>(std::memchr(p_, '\0', stop - p_)));) {
        text_.append_input(p_, nul);
        append_replacement_to_text();
        p_ = nul + 1;
    }
    text_.append_input(p_, stop);
    if (close == std::string_view::npos) {
        p_ = end_;
        return State::Eof;
    }
    p_ = stop + 3;
    return State::Data;
}

}  // namespace moxal::html
