// The tokenizer's attribute states, from "before attribute name" to
// "self-closing start tag". Comments name the character being handled.
#include <algorithm>

#include "core/html/ascii.h"
#include "core/html/char_refs.h"
#include "core/html/tokenizer.h"

namespace moxal::html {

namespace {

constexpr std::string_view kReplacementChar = "\xEF\xBF\xBD";  // U+FFFD
constexpr ByteSet kAttrNameStops{'\t', '\n', '\f', '\r', ' ', '/', '>', '=', '\0'};
constexpr ByteSet kDoubleQuotedStops{'"', '&', '\0'};
constexpr ByteSet kSingleQuotedStops{'\'', '&', '\0'};
constexpr ByteSet kUnquotedStops{'\t', '\n', '\f', '\r', ' ', '&', '>', '\0'};

const char* skip_spaces(const char* p, const char* end) {
    while (p < end && is_html_space(*p)) {
        ++p;
    }
    return p;
}

}  // namespace

// Before attribute name state.
Tokenizer::State Tokenizer::before_attribute_name_state() {
    p_ = skip_spaces(p_, end_);
    if (at_end() || *p_ == '/' || *p_ == '>') {
        return State::AfterAttributeName;  // reconsume
    }
    start_attribute();
    if (*p_ == '=') {  // U+003D EQUALS SIGN (=): starts the name, as an error
        tag_.attrs.back().name.push_back('=');
        ++p_;
    }
    return State::AttributeName;
}

// Attribute name state. Quotes and "<" are errors but part of the name.
Tokenizer::State Tokenizer::attribute_name_state() {
    std::string& name = tag_.attrs.back().name;
    for (;;) {
        const char* stop = find_first_in(p_, end_, kAttrNameStops);
        const std::size_t old = name.size();
        name.append(p_, stop);
        std::transform(name.begin() + old, name.end(), name.begin() + old, to_ascii_lower);
        p_ = stop;
        if (at_end() || *p_ != '\0') {
            break;
        }
        ++p_;  // U+0000 NULL
        name.append(kReplacementChar);
    }
    end_attribute_name();
    if (!at_end() && *p_ == '=') {  // U+003D EQUALS SIGN (=)
        ++p_;
        return State::BeforeAttributeValue;
    }
    return State::AfterAttributeName;  // whitespace, "/", ">" or EOF: reconsume
}

// After attribute name state.
Tokenizer::State Tokenizer::after_attribute_name_state() {
    p_ = skip_spaces(p_, end_);
    if (at_end()) {
        return State::Eof;  // EOF in a tag: the tag is dropped
    }
    switch (*p_) {
        case '/':  // U+002F SOLIDUS (/)
            ++p_;
            return State::SelfClosingStartTag;
        case '=':  // U+003D EQUALS SIGN (=)
            ++p_;
            return State::BeforeAttributeValue;
        case '>':  // U+003E GREATER-THAN SIGN (>)
            ++p_;
            return emit_tag();
        default:
            start_attribute();
            return State::AttributeName;
    }
}

// Before attribute value state.
Tokenizer::State Tokenizer::before_attribute_value_state() {
    p_ = skip_spaces(p_, end_);
    if (!at_end()) {
        switch (*p_) {
            case '"':  // U+0022 QUOTATION MARK (")
                ++p_;
                return State::AttributeValueDoubleQuoted;
            case '\'':  // U+0027 APOSTROPHE (')
                ++p_;
                return State::AttributeValueSingleQuoted;
            case '>':  // U+003E GREATER-THAN SIGN (>): missing value, the attribute is empty
                ++p_;
                return emit_tag();
            default:
                break;
        }
    }
    return State::AttributeValueUnquoted;
}

// Attribute value (double-quoted) and (single-quoted) states.
Tokenizer::State Tokenizer::attribute_value_quoted_state(char quote) {
    const ByteSet& stops = quote == '"' ? kDoubleQuotedStops : kSingleQuotedStops;
    std::string& value = tag_.attrs.back().value;
    for (;;) {
        const char* stop = find_first_in(p_, end_, stops);
        value.append(p_, stop);
        p_ = stop;
        if (at_end()) {
            return State::Eof;  // EOF in a tag: the tag is dropped
        }
        const char c = *p_++;
        if (c == quote) {
            return State::AfterAttributeValueQuoted;
        }
        if (c == '&') {  // U+0026 AMPERSAND (&)
            attribute_char_ref();
        } else {  // U+0000 NULL
            value.append(kReplacementChar);
        }
    }
}

// Attribute value (unquoted) state. Quotes, "<", "=" and "`" are errors but
// part of the value.
Tokenizer::State Tokenizer::attribute_value_unquoted_state() {
    std::string& value = tag_.attrs.back().value;
    for (;;) {
        const char* stop = find_first_in(p_, end_, kUnquotedStops);
        value.append(p_, stop);
        p_ = stop;
        if (at_end()) {
            return State::Eof;  // EOF in a tag: the tag is dropped
        }
        const char c = *p_++;
        if (c == '&') {  // U+0026 AMPERSAND (&)
            attribute_char_ref();
        } else if (c == '>') {  // U+003E GREATER-THAN SIGN (>)
            return emit_tag();
        } else if (c == '\0') {  // U+0000 NULL
            value.append(kReplacementChar);
        } else {
            return State::BeforeAttributeName;  // whitespace
        }
    }
}

// After attribute value (quoted) state.
Tokenizer::State Tokenizer::after_attribute_value_quoted_state() {
    if (at_end()) {
        return State::Eof;  // EOF in a tag: the tag is dropped
    }
    const char c = *p_;
    if (is_html_space(c)) {
        ++p_;
        return State::BeforeAttributeName;
    }
    if (c == '/') {  // U+002F SOLIDUS (/)
        ++p_;
        return State::SelfClosingStartTag;
    }
    if (c == '>') {  // U+003E GREATER-THAN SIGN (>)
        ++p_;
        return emit_tag();
    }
    return State::BeforeAttributeName;  // missing whitespace between attributes
}

// Self-closing start tag state.
Tokenizer::State Tokenizer::self_closing_start_tag_state() {
    if (at_end()) {
        return State::Eof;  // EOF in a tag: the tag is dropped
    }
    if (*p_ == '>') {  // U+003E GREATER-THAN SIGN (>)
        ++p_;
        tag_.self_closing = true;
        return emit_tag();
    }
    return State::BeforeAttributeName;  // a stray "/": reconsume
}

// Character reference state, returning to an attribute value state.
void Tokenizer::attribute_char_ref() {
    std::string& value = tag_.attrs.back().value;
    const CharRef ref = decode_char_ref(std::string_view(p_, end_ - p_), true);
    if (ref.consumed == 0) {
        value.push_back('&');
        return;
    }
    append_char_ref(ref, value);
    p_ += ref.consumed;
}

void Tokenizer::start_attribute() {
    drop_repeated_attribute();
    tag_.attrs.emplace_back();
}

// Leaving the attribute name state: a name already on the tag makes this
// attribute a repeat, whose value is read and then dropped (first one wins).
// A few names are compared one by one; past that a set of the names keeps
// the check constant per attribute, so a tag with thousands of attributes
// stays linear.
void Tokenizer::end_attribute_name() {
    constexpr std::size_t kLinearScanLimit = 16;
    const std::string& name = tag_.attrs.back().name;
    const std::size_t earlier = tag_.attrs.size() - 1;
    if (earlier < kLinearScanLimit) {
        for (std::size_t i = 0; i < earlier; ++i) {
            if (tag_.attrs[i].name == name) {
                repeated_attr_ = true;
                return;
            }
        }
        return;
    }
    if (attr_names_.empty()) {
        for (std::size_t i = 0; i < earlier; ++i) {
            attr_names_.insert(tag_.attrs[i].name);
        }
    }
    repeated_attr_ = !attr_names_.insert(name).second;
}

void Tokenizer::drop_repeated_attribute() {
    if (repeated_attr_) {
        tag_.attrs.pop_back();
        repeated_attr_ = false;
    }
}

}  // namespace moxal::html
