// The tokenizer's driver, its text states and its tag states. Comments name
// the standard's state and the character being handled.
#include "core/html/tokenizer.h"

#include <algorithm>
#include <cstring>

#include "core/html/ascii.h"
#include "core/html/char_refs.h"

namespace moxal::html {

namespace {

constexpr std::string_view kReplacementChar = "\xEF\xBF\xBD";  // U+FFFD
constexpr ByteSet kDataStops{'<', '&', '\0'};
constexpr ByteSet kRawTextStops{'<', '\0'};
constexpr ByteSet kTagNameStops{'\t', '\n', '\f', '\r', ' ', '/', '>', '\0'};

std::string normalize_newlines(std::string_view in) {
    std::string out;
    out.reserve(in.size());
    for (std::size_t i = 0; i < in.size(); ++i) {
        if (in[i] != '\r') {
            out.push_back(in[i]);
        } else if (i + 1 == in.size() || in[i + 1] != '\n') {
            out.push_back('\n');  // a lone CR; the CR of CR LF is just dropped
        }
    }
    return out;
}

}  // namespace

Tokenizer::Tokenizer(std::string_view input, TokenSink& sink) : sink_(sink) {
    if (input.find('\r') != std::string_view::npos) {
        normalized_ = normalize_newlines(input);
        input = normalized_;
    }
    p_ = input.data();
    end_ = p_ + input.size();
    counted_ = p_;
}

void Tokenizer::start_in(TextMode mode) {
    initial_ = state_for(mode);
    last_start_tag_.clear();
}

void Tokenizer::run() {
    State state = initial_;
    while (state != State::Eof) {
        state = step(state);
    }
    flush_text();
}

Tokenizer::State Tokenizer::step(State state) {
    switch (state) {
        case State::Data:
            return data_state();
        case State::RcData:
            return rcdata_state();
        case State::RawText:
            return rawtext_state();
        case State::ScriptData:
            return script_data_state();
        case State::PlainText:
            return plaintext_state();
        case State::TagOpen:
            return tag_open_state();
        case State::EndTagOpen:
            return end_tag_open_state();
        case State::TagName:
            return tag_name_state();
        case State::RcDataLessThanSign:
            return rcdata_less_than_sign_state();
        case State::RawTextLessThanSign:
            return rawtext_less_than_sign_state();
        case State::ScriptDataLessThanSign:
            return script_data_less_than_sign_state();
        case State::ScriptDataEscapeStart:
            return script_data_escape_start_state();
        case State::ScriptDataEscapeStartDash:
            return script_data_escape_start_dash_state();
        case State::ScriptDataEscaped:
            return script_data_escaped_state();
        case State::ScriptDataEscapedDash:
            return script_data_escaped_dash_state();
        case State::ScriptDataEscapedDashDash:
            return script_data_escaped_dash_dash_state();
        case State::ScriptDataEscapedLessThanSign:
            return script_data_escaped_less_than_sign_state();
        case State::ScriptDataDoubleEscapeStart:
            return script_data_double_escape_start_state();
        case State::ScriptDataDoubleEscaped:
            return script_data_double_escaped_state();
        case State::ScriptDataDoubleEscapedDash:
            return script_data_double_escaped_dash_state();
        case State::ScriptDataDoubleEscapedDashDash:
            return script_data_double_escaped_dash_dash_state();
        case State::ScriptDataDoubleEscapedLessThanSign:
            return script_data_double_escaped_less_than_sign_state();
        case State::ScriptDataDoubleEscapeEnd:
            return script_data_double_escape_end_state();
        case State::BeforeAttributeName:
            return before_attribute_name_state();
        case State::AttributeName:
            return attribute_name_state();
        case State::AfterAttributeName:
            return after_attribute_name_state();
        case State::BeforeAttributeValue:
            return before_attribute_value_state();
        case State::AttributeValueDoubleQuoted:
            return attribute_value_quoted_state('"');
        case State::AttributeValueSingleQuoted:
            return attribute_value_quoted_state('\'');
        case State::AttributeValueUnquoted:
            return attribute_value_unquoted_state();
        case State::AfterAttributeValueQuoted:
            return after_attribute_value_quoted_state();
        case State::SelfClosingStartTag:
            return self_closing_start_tag_state();
        case State::BogusComment:
            return bogus_comment_state();
        case State::MarkupDeclarationOpen:
            return markup_declaration_open_state();
        case State::CommentStart:
            return comment_start_state();
        case State::CommentStartDash:
            return comment_start_dash_state();
        case State::Comment:
            return comment_state();
        case State::CommentLessThanSign:
            return comment_less_than_sign_state();
        case State::CommentLessThanSignBang:
            return comment_less_than_sign_bang_state();
        case State::CommentLessThanSignBangDash:
            return comment_less_than_sign_bang_dash_state();
        case State::CommentLessThanSignBangDashDash:
            return comment_less_than_sign_bang_dash_dash_state();
        case State::CommentEndDash:
            return comment_end_dash_state();
        case State::CommentEnd:
            return comment_end_state();
        case State::CommentEndBang:
            return comment_end_bang_state();
        case State::Doctype:
            return doctype_state();
        case State::CdataSection:
            return cdata_section_state();
        case State::Eof:
            break;
    }
    return State::Eof;
}

// --- Text states -----------------------------------------------------------

// Data state.
Tokenizer::State Tokenizer::data_state() {
    for (;;) {
        const char* stop = find_first_in(p_, end_, kDataStops);
        text_.append_input(p_, stop);
        p_ = stop;
        if (at_end()) {
            return State::Eof;
        }
        const char c = *p_++;
        if (c == '<') {  // U+003C LESS-THAN SIGN (<)
            return State::TagOpen;
        }
        if (c == '&') {  // U+0026 AMPERSAND (&)
            text_char_ref();
            continue;
        }
        // U+0000 NULL: the tree builder drops it in HTML content and makes it
        // U+FFFD in SVG and MathML.
        if (sink_.in_foreign_content()) {
            append_replacement_to_text();
        }
    }
}

// RCDATA state (title, textarea): references decoded, no tags.
Tokenizer::State Tokenizer::rcdata_state() {
    for (;;) {
        const char* stop = find_first_in(p_, end_, kDataStops);
        text_.append_input(p_, stop);
        p_ = stop;
        if (at_end()) {
            return State::Eof;
        }
        const char c = *p_++;
        if (c == '<') {  // U+003C LESS-THAN SIGN (<)
            return State::RcDataLessThanSign;
        }
        if (c == '&') {  // U+0026 AMPERSAND (&)
            text_char_ref();
            continue;
        }
        append_replacement_to_text();  // U+0000 NULL
    }
}

// RAWTEXT state (style): everything is text up to the matching end tag.
Tokenizer::State Tokenizer::rawtext_state() {
    for (;;) {
        const char* stop = find_first_in(p_, end_, kRawTextStops);
        text_.append_input(p_, stop);
        p_ = stop;
        if (at_end()) {
            return State::Eof;
        }
        if (*p_++ == '<') {  // U+003C LESS-THAN SIGN (<)
            return State::RawTextLessThanSign;
        }
        append_replacement_to_text();  // U+0000 NULL
    }
}

// PLAINTEXT state: the rest of the input is text.
Tokenizer::State Tokenizer::plaintext_state() {
    while (!at_end()) {
        const void* nul = std::memchr(p_, '\0', end_ - p_);
        const char* stop = nul ? static_cast<const char*>(nul) : end_;
        text_.append_input(p_, stop);
        p_ = stop;
        if (!at_end()) {
            ++p_;
            append_replacement_to_text();  // U+0000 NULL
        }
    }
    return State::Eof;
}

// RCDATA less-than sign state.
Tokenizer::State Tokenizer::rcdata_less_than_sign_state() {
    if (!at_end() && *p_ == '/') {  // U+002F SOLIDUS (/)
        ++p_;
        return text_end_tag_open(p_ - 2, State::RcData);
    }
    text_.append_input(p_ - 1, p_);  // the "<" is text
    return State::RcData;
}

// RAWTEXT less-than sign state.
Tokenizer::State Tokenizer::rawtext_less_than_sign_state() {
    if (!at_end() && *p_ == '/') {  // U+002F SOLIDUS (/)
        ++p_;
        return text_end_tag_open(p_ - 2, State::RawText);
    }
    text_.append_input(p_ - 1, p_);
    return State::RawText;
}

// RCDATA / RAWTEXT / script data (escaped) end tag open and end tag name
// states: `lt` points at the "<" of "</". Only the end tag of the element
// being read counts; anything else stays text.
Tokenizer::State Tokenizer::text_end_tag_open(const char* lt, State back) {
    const char* name_begin = p_;
    while (!at_end() && is_ascii_alpha(*p_)) {
        ++p_;
    }
    const std::string_view letters(name_begin, p_ - name_begin);
    if (at_end() || letters.empty() || !is_appropriate_end_tag(letters)) {
        text_.append_input(lt, p_);
        return back;
    }
    const char c = *p_;
    if (!is_html_space(c) && c != '/' && c != '>') {
        text_.append_input(lt, p_);  // "</scripts" is text
        return back;
    }
    ++p_;
    start_tag_token(true);
    tag_.name = last_start_tag_;
    if (c == '/') {  // U+002F SOLIDUS (/)
        return State::SelfClosingStartTag;
    }
    if (c == '>') {  // U+003E GREATER-THAN SIGN (>)
        return emit_tag();
    }
    return State::BeforeAttributeName;  // whitespace
}

bool Tokenizer::is_appropriate_end_tag(std::string_view letters) const {
    return !last_start_tag_.empty() && ascii_iequals(letters, last_start_tag_);
}

// --- Tag states ------------------------------------------------------------

// Tag open state: after "<".
Tokenizer::State Tokenizer::tag_open_state() {
    if (at_end()) {
        text_.append_input(p_ - 1, p_);  // EOF: the "<" is text
        return State::Eof;
    }
    const char c = *p_;
    if (c == '!') {  // U+0021 EXCLAMATION MARK (!)
        ++p_;
        return State::MarkupDeclarationOpen;
    }
    if (c == '/') {  // U+002F SOLIDUS (/)
        ++p_;
        return State::EndTagOpen;
    }
    if (is_ascii_alpha(c)) {
        start_tag_token(false);
        locate_tag(p_ - 1);
        return State::TagName;
    }
    if (c == '?') {  // U+003F QUESTION MARK (?): "<?xml ...?>" is a bogus comment
        comment_.clear();
        return State::BogusComment;
    }
    text_.append_input(p_ - 1, p_);  // "a < b": the "<" is text
    return State::Data;
}

// End tag open state: after "</".
Tokenizer::State Tokenizer::end_tag_open_state() {
    if (at_end()) {
        text_.append_input(p_ - 2, p_);  // EOF: "</" is text
        return State::Eof;
    }
    const char c = *p_;
    if (is_ascii_alpha(c)) {
        start_tag_token(true);
        return State::TagName;
    }
    if (c == '>') {  // U+003E GREATER-THAN SIGN (>): "</>" is dropped
        ++p_;
        return State::Data;
    }
    comment_.clear();  // "</ foo>", "</3>": a bogus comment
    return State::BogusComment;
}

// Tag name state.
Tokenizer::State Tokenizer::tag_name_state() {
    for (;;) {
        const char* stop = find_first_in(p_, end_, kTagNameStops);
        const std::size_t old = tag_.name.size();
        tag_.name.append(p_, stop);
        std::transform(tag_.name.begin() + old, tag_.name.end(), tag_.name.begin() + old,
                       to_ascii_lower);
        p_ = stop;
        if (at_end()) {
            return State::Eof;  // EOF in a tag: the tag is dropped
        }
        const char c = *p_++;
        if (c == '/') {  // U+002F SOLIDUS (/)
            return State::SelfClosingStartTag;
        }
        if (c == '>') {  // U+003E GREATER-THAN SIGN (>)
            return emit_tag();
        }
        if (c == '\0') {  // U+0000 NULL
            tag_.name.append(kReplacementChar);
            continue;
        }
        return State::BeforeAttributeName;  // whitespace
    }
}

// --- Helpers -----------------------------------------------------------------

// Character reference state, returning to a text state.
void Tokenizer::text_char_ref() {
    const CharRef ref = decode_char_ref(std::string_view(p_, end_ - p_), false);
    if (ref.consumed == 0) {
        text_.append_input(p_ - 1, p_);  // the "&" stands as written
        return;
    }
    append_char_ref(ref, text_.owned());
    p_ += ref.consumed;
}

void Tokenizer::append_replacement_to_text() {
    text_.owned().append(kReplacementChar);
}

void Tokenizer::start_tag_token(bool is_end) {
    tag_.name.clear();
    tag_.attrs.clear();
    tag_.is_end = is_end;
    tag_.self_closing = false;
    repeated_attr_ = false;
    if (!attr_names_.empty()) {
        attr_names_ = {};  // drops the buckets too: clearing them costs their number
    }
}

namespace {

// Characters in [b, e): bytes that are not UTF-8 continuation bytes. Written
// without branches so the compiler turns it into vector code; it runs over
// every byte of the input.
std::uint32_t count_chars(const char* b, const char* e) {
    std::uint32_t n = 0;
    for (; b < e; ++b) {
        n += (static_cast<unsigned char>(*b) & 0xC0) != 0x80;
    }
    return n;
}

std::uint32_t count_line_feeds(const char* b, const char* e) {
    std::uint32_t n = 0;
    for (; b < e; ++b) {
        n += *b == '\n';
    }
    return n;
}

}  // namespace

void Tokenizer::locate_tag(const char* lt) {
    if (counted_ < lt) {
        const void* last_lf = memrchr(counted_, '\n', static_cast<std::size_t>(lt - counted_));
        if (last_lf == nullptr) {
            column_ += count_chars(counted_, lt);
        } else {
            const char* lf = static_cast<const char*>(last_lf);
            line_ += count_line_feeds(counted_, lf + 1);
            column_ = 1 + count_chars(lf + 1, lt);
        }
        counted_ = lt;
    }
    tag_.line = line_;
    tag_.column = column_;
}

Tokenizer::State Tokenizer::emit_tag() {
    drop_repeated_attribute();
    flush_text();
    const TextMode mode = sink_.on_tag(tag_);
    if (tag_.is_end || mode == TextMode::Data) {
        return State::Data;
    }
    last_start_tag_ = tag_.name;
    return state_for(mode);
}

void Tokenizer::flush_text() {
    if (!text_.empty()) {
        sink_.on_text(text_.view());
        text_.clear();
    }
}

Tokenizer::State Tokenizer::state_for(TextMode mode) const {
    switch (mode) {
        case TextMode::RcData:
            return State::RcData;
        case TextMode::RawText:
            return State::RawText;
        case TextMode::ScriptData:
            return State::ScriptData;
        case TextMode::PlainText:
            return State::PlainText;
        case TextMode::Data:
            break;
    }
    return State::Data;
}

}  // namespace moxal::html
