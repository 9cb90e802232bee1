// The HTML tokenizer: the standard's tokenizer states, one member function
// each, turning the input into tags, text, comments and doctypes that leave
// through a TokenSink. It knows nothing of the tree; the sink answers the two
// questions the standard asks of the tree builder (how a start tag's content
// reads, and whether the current node is SVG or MathML).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "core/html/node.h"
#include "core/html/text_buffer.h"

namespace moxal::html {

// How the content after a start tag is read.
enum class TextMode : std::uint8_t { Data, RcData, RawText, ScriptData, PlainText };

struct TagToken {
    std::string name;  // lower-cased
    std::vector<Attribute> attrs;
    bool is_end = false;
    bool self_closing = false;
    std::uint32_t line = 0;  // where the start tag's "<" stands, from 1
    std::uint32_t column = 0;
};

class TokenSink {
  public:
    virtual ~TokenSink() = default;
    // A start or end tag. The sink may move the attributes out. For a start
    // tag the answer says how the element's content reads.
    virtual TextMode on_tag(TagToken& tag) = 0;
    // Adjacent pieces of one text run may arrive in several calls.
    virtual void on_text(std::string_view text) = 0;
    virtual void on_comment(std::string_view data) = 0;
    // Everything between "<!" and ">", as written.
    virtual void on_doctype(std::string_view data) = 0;
    // True when the current node is an SVG or MathML element.
    virtual bool in_foreign_content() const = 0;
};

class Tokenizer {
  public:
    // Line ends are normalised first (CR LF and lone CR become LF), as the
    // standard's input preprocessing does.
    Tokenizer(std::string_view input, TokenSink& sink);
    // Starts inside an element whose content reads as `mode` (a fragment
    // parsed into a script or a textarea): no end tag leaves it.
    void start_in(TextMode mode);
    void run();

  private:
    enum class State : std::uint8_t {
        Data,
        RcData,
        RawText,
        ScriptData,
        PlainText,
        TagOpen,
        EndTagOpen,
        TagName,
        RcDataLessThanSign,
        RawTextLessThanSign,
        ScriptDataLessThanSign,
        ScriptDataEscapeStart,
        ScriptDataEscapeStartDash,
        ScriptDataEscaped,
        ScriptDataEscapedDash,
        ScriptDataEscapedDashDash,
        ScriptDataEscapedLessThanSign,
        ScriptDataDoubleEscapeStart,
        ScriptDataDoubleEscaped,
        ScriptDataDoubleEscapedDash,
        ScriptDataDoubleEscapedDashDash,
        ScriptDataDoubleEscapedLessThanSign,
        ScriptDataDoubleEscapeEnd,
        BeforeAttributeName,
        AttributeName,
        AfterAttributeName,
        BeforeAttributeValue,
        AttributeValueDoubleQuoted,
        AttributeValueSingleQuoted,
        AttributeValueUnquoted,
        AfterAttributeValueQuoted,
        SelfClosingStartTag,
        BogusComment,
        MarkupDeclarationOpen,
        CommentStart,
        CommentStartDash,
        Comment,
        CommentLessThanSign,
        CommentLessThanSignBang,
        CommentLessThanSignBangDash,
        CommentLessThanSignBangDashDash,
        CommentEndDash,
        CommentEnd,
        CommentEndBang,
        Doctype,
        CdataSection,
        Eof,
    };

    State step(State state);

    // Text states (tokenizer.cpp).
    State data_state();
    State rcdata_state();
    State rawtext_state();
    State plaintext_state();
    State rcdata_less_than_sign_state();
    State rawtext_less_than_sign_state();
    // The "... end tag open" and "... end tag name" states of RCDATA, RAWTEXT
    // and script data: `back` is the text state to return to.
    State text_end_tag_open(const char* lt, State back);
    // Tag states (tokenizer.cpp).
    State tag_open_state();
    State end_tag_open_state();
    State tag_name_state();
    // Attribute states (tokenizer_attributes.cpp).
    State before_attribute_name_state();
    State attribute_name_state();
    State after_attribute_name_state();
    State before_attribute_value_state();
    State attribute_value_quoted_state(char quote);
    State attribute_value_unquoted_state();
    State after_attribute_value_quoted_state();
    State self_closing_start_tag_state();
    // Script data states (tokenizer_script.cpp).
    State script_data_state();
    State script_data_less_than_sign_state();
    State script_data_escape_start_state();
    State script_data_escape_start_dash_state();
    State script_data_escaped_state();
    State script_data_escaped_dash_state();
    State script_data_escaped_dash_dash_state();
    State script_data_escaped_less_than_sign_state();
    State script_data_double_escape_start_state();
    State script_data_double_escaped_state();
    State script_data_double_escaped_dash_state();
    State script_data_double_escaped_dash_dash_state();
    State script_data_double_escaped_less_than_sign_state();
    State script_data_double_escape_end_state();
    // Markup declarations: comments, doctype, CDATA (tokenizer_markup.cpp).
    State markup_declaration_open_state();
    State bogus_comment_state();
    State comment_start_state();
    State comment_start_dash_state();
    State comment_state();
    State comment_less_than_sign_state();
    State comment_less_than_sign_bang_state();
    State comment_less_than_sign_bang_dash_state();
    State comment_less_than_sign_bang_dash_dash_state();
    State comment_end_dash_state();
    State comment_end_state();
    State comment_end_bang_state();
    State doctype_state();
    State cdata_section_state();

    // Helpers.
    bool at_end() const { return p_ == end_; }
    void text_char_ref();               // "&" seen in text (data or RCDATA)
    void attribute_char_ref();          // "&" seen in an attribute value
    void append_replacement_to_text();  // U+FFFD for a NULL in text
    void start_tag_token(bool is_end);
    // Moves the line and column count on to `lt` and stores it in the tag.
    void locate_tag(const char* lt);
    void start_attribute();
    void end_attribute_name();
    void drop_repeated_attribute();
    State emit_tag();
    void emit_comment();
    void flush_text();
    // The text state that reads the content of the element just opened.
    State state_for(TextMode mode) const;
    // Whether the lower-cased letters after "</" name the element whose
    // content is being read ("appropriate end tag").
    bool is_appropriate_end_tag(std::string_view letters) const;

    std::string normalized_;  // the input with line ends normalised, when needed
    const char* p_;
    const char* end_;
    TokenSink& sink_;
    State initial_ = State::Data;
    TextBuffer text_;
    TagToken tag_;
    bool repeated_attr_ = false;  // the attribute being read repeats a name
    // Names of the tag's attributes, filled only once a tag has many of them.
    std::unordered_set<std::string> attr_names_;
    std::string comment_;
    std::string last_start_tag_;  // of the element whose raw content is read
    std::string temp_;            // the standard's temporary buffer (script data)
    // Line and column of `counted_`; tags come in order, so counting runs
    // over the input once.
    const char* counted_;
    std::uint32_t line_ = 1;
    std::uint32_t column_ = 1;
};

}  // namespace moxal::html
