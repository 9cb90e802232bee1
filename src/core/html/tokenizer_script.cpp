// The tokenizer's script data states. A script's content is text as written;
// these states only decide where "</script>" really ends it: inside an
// escaped "<!-- ... <script> ... -->" section it does not.
#include "core/html/ascii.h"
#include "core/html/tokenizer.h"

namespace moxal::html {

namespace {

constexpr ByteSet kScriptDataStops{'<', '\0'};
constexpr ByteSet kEscapedStops{'-', '<', '\0'};

bool ends_double_escape(char c) {
    return is_html_space(c) || c == '/' || c == '>';
}

}  // namespace

// Script data state.
Tokenizer::State Tokenizer::script_data_state() {
    for (;;) {
        const char* stop = find_first_in(p_, end_, kScriptDataStops);
        text_.append_input(p_, stop);
        p_ = stop;
        if (at_end()) {
            return State::Eof;
        }
        if (*p_++ == '<') {  // U+003C LESS-THAN SIGN (<)
            return State::ScriptDataLessThanSign;
        }
        append_replacement_to_text();  // U+0000 NULL
    }
}

// Script data less-than sign state.
Tokenizer::State Tokenizer::script_data_less_than_sign_state() {
    const char* lt = p_ - 1;
    if (!at_end() && *p_ == '/') {  // U+002F SOLIDUS (/)
        ++p_;
        return text_end_tag_open(lt, State::ScriptData);
    }
    if (!at_end() && *p_ == '!') {  // U+0021 EXCLAMATION MARK (!)
        ++p_;
        text_.append_input(lt, p_);
        return State::ScriptDataEscapeStart;
    }
    text_.append_input(lt, p_);
    return State::ScriptData;
}

// Script data escape start state: after "<!".
Tokenizer::State Tokenizer::script_data_escape_start_state() {
    if (!at_end() && *p_ == '-') {  // U+002D HYPHEN-MINUS (-)
        text_.append_input(p_, p_ + 1);
        ++p_;
        return State::ScriptDataEscapeStartDash;
    }
    return State::ScriptData;
}

// Script data escape start dash state: after "<!-".
Tokenizer::State Tokenizer::script_data_escape_start_dash_state() {
    if (!at_end() && *p_ == '-') {  // U+002D HYPHEN-MINUS (-)
        text_.append_input(p_, p_ + 1);
        ++p_;
        return State::ScriptDataEscapedDashDash;
    }
    return State::ScriptData;
}

// Script data escaped state: inside "<!--".
Tokenizer::State Tokenizer::script_data_escaped_state() {
    for (;;) {
        const char* stop = find_first_in(p_, end_, kEscapedStops);
        text_.append_input(p_, stop);
        p_ = stop;
        if (at_end()) {
            return State::Eof;
        }
        const char c = *p_++;
        if (c == '-') {  // U+002D HYPHEN-MINUS (-)
            text_.append_input(p_ - 1, p_);
            return State::ScriptDataEscapedDash;
        }
        if (c == '<') {  // U+003C LESS-THAN SIGN (<)
            return State::ScriptDataEscapedLessThanSign;
        }
        append_replacement_to_text();  // U+0000 NULL
    }
}

// Script data escaped dash state.
Tokenizer::State Tokenizer::script_data_escaped_dash_state() {
    if (at_end()) {
        return State::Eof;
    }
    const char c = *p_++;
    if (c == '-') {  // U+002D HYPHEN-MINUS (-)
        text_.append_input(p_ - 1, p_);
        return State::ScriptDataEscapedDashDash;
    }
    if (c == '<') {  // U+003C LESS-THAN SIGN (<)
        return State::ScriptDataEscapedLessThanSign;
    }
    if (c == '\0') {  // U+0000 NULL
        append_replacement_to_text();
    } else {
        text_.append_input(p_ - 1, p_);
    }
    return State::ScriptDataEscaped;
}

// Script data escaped dash dash state.
Tokenizer::State Tokenizer::script_data_escaped_dash_dash_state() {
    if (at_end()) {
        return State::Eof;
    }
    const char c = *p_++;
    switch (c) {
        case '-':  // U+002D HYPHEN-MINUS (-)
            text_.append_input(p_ - 1, p_);
            return State::ScriptDataEscapedDashDash;
        case '<':  // U+003C LESS-THAN SIGN (<)
            return State::ScriptDataEscapedLessThanSign;
        case '>':  // U+003E GREATER-THAN SIGN (>): "-->" leaves the escape
            text_.append_input(p_ - 1, p_);
            return State::ScriptData;
        case '\0':  // U+0000 NULL
            append_replacement_to_text();
            return State::ScriptDataEscaped;
        default:
            text_.append_input(p_ - 1, p_);
            return State::ScriptDataEscaped;
    }
}

// Script data escaped less-than sign state.
Tokenizer::State Tokenizer::script_data_escaped_less_than_sign_state() {
    const char* lt = p_ - 1;
    if (!at_end() && *p_ == '/') {  // U+002F SOLIDUS (/)
        ++p_;
        return text_end_tag_open(lt, State::ScriptDataEscaped);
    }
    text_.append_input(lt, p_);
    if (!at_end() && is_ascii_alpha(*p_)) {
        temp_.clear();
        return State::ScriptDataDoubleEscapeStart;
    }
    return State::ScriptDataEscaped;
}

// Script data double escape start state: "<script" inside the escape.
Tokenizer::State Tokenizer::script_data_double_escape_start_state() {
    if (at_end()) {
        return State::ScriptDataEscaped;
    }
    const char c = *p_;
    if (ends_double_escape(c)) {
        text_.append_input(p_, p_ + 1);
        ++p_;
        return temp_ == "script" ? State::ScriptDataDoubleEscaped : State::ScriptDataEscaped;
    }
    if (is_ascii_alpha(c)) {
        temp_.push_back(to_ascii_lower(c));
        text_.append_input(p_, p_ + 1);
        ++p_;
        return State::ScriptDataDoubleEscapeStart;
    }
    return State::ScriptDataEscaped;
}

// Script data double escaped state: "</script>" here does not end the script.
Tokenizer::State Tokenizer::script_data_double_escaped_state() {
    for (;;) {
        const char* stop = find_first_in(p_, end_, kEscapedStops);
        text_.append_input(p_, stop);
        p_ = stop;
        if (at_end()) {
            return State::Eof;
        }
        const char c = *p_++;
        if (c == '\0') {  // U+0000 NULL
            append_replacement_to_text();
            continue;
        }
        text_.append_input(p_ - 1, p_);
        return c == '-' ? State::ScriptDataDoubleEscapedDash           // U+002D HYPHEN-MINUS (-)
                        : State::ScriptDataDoubleEscapedLessThanSign;  // U+003C (<)
    }
}

// Script data double escaped dash state.
Tokenizer::State Tokenizer::script_data_double_escaped_dash_state() {
    if (at_end()) {
        return State::Eof;
    }
    const char c = *p_++;
    if (c == '\0') {  // U+0000 NULL
        append_replacement_to_text();
        return State::ScriptDataDoubleEscaped;
    }
    text_.append_input(p_ - 1, p_);
    if (c == '-') {  // U+002D HYPHEN-MINUS (-)
        return State::ScriptDataDoubleEscapedDashDash;
    }
    if (c == '<') {  // U+003C LESS-THAN SIGN (<)
        return State::ScriptDataDoubleEscapedLessThanSign;
    }
    return State::ScriptDataDoubleEscaped;
}

// Script data double escaped dash dash state.
Tokenizer::State Tokenizer::script_data_double_escaped_dash_dash_state() {
    if (at_end()) {
        return State::Eof;
    }
    const char c = *p_++;
    if (c == '\0') {  // U+0000 NULL
        append_replacement_to_text();
        return State::ScriptDataDoubleEscaped;
    }
    text_.append_input(p_ - 1, p_);
    switch (c) {
        case '-':
            return State::ScriptDataDoubleEscapedDashDash;  // U+002D HYPHEN-MINUS (-)
        case '<':
            return State::ScriptDataDoubleEscapedLessThanSign;  // U+003C (<)
        case '>':
            return State::ScriptData;  // U+003E GREATER-THAN SIGN (>)
        default:
            return State::ScriptDataDoubleEscaped;
    }
}

// Script data double escaped less-than sign state.
Tokenizer::State Tokenizer::script_data_double_escaped_less_than_sign_state() {
    if (!at_end() && *p_ == '/') {  // U+002F SOLIDUS (/)
        temp_.clear();
        text_.append_input(p_, p_ + 1);
        ++p_;
        return State::ScriptDataDoubleEscapeEnd;
    }
    return State::ScriptDataDoubleEscaped;
}

// Script data double escape end state: "</script" leaves the double escape.
Tokenizer::State Tokenizer::script_data_double_escape_end_state() {
    if (at_end()) {
        return State::ScriptDataDoubleEscaped;
    }
    const char c = *p_;
    if (ends_double_escape(c)) {
        text_.append_input(p_, p_ + 1);
        ++p_;
        return temp_ == "script" ? State::ScriptDataEscaped : State::ScriptDataDoubleEscaped;
    }
    if (is_ascii_alpha(c)) {
        temp_.push_back(to_ascii_lower(c));
        text_.append_input(p_, p_ + 1);
        ++p_;
        return State::ScriptDataDoubleEscapeEnd;
    }
    return State::ScriptDataDoubleEscaped;
}

}  // namespace moxal::html
