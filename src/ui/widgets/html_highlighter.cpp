/*
 * Colours HTML one text block at a time by running five regular expressions over it in a fixed
 * order, where a later match replaces the format of an earlier one. The mode picks one of two
 * static colour sets, and the text formats are built from it. A theme change has to rebuild those
 * formats before the document is highlighted again.
 */
#include "ui/widgets/html_highlighter.h"

#include <QRegularExpression>

namespace moxal::ui {

const CodeColors CodeColors::DARK{QColor("#569CD6"), QColor("#9CDCFE"), QColor("#CE9178"),
                                  QColor("#6A9955"), QColor("#D4D4D4")};
const CodeColors CodeColors::LIGHT{QColor("#0000FF"), QColor("#001080"), QColor("#A31515"),
                                   QColor("#008000"), QColor("#1e1e1e")};

namespace {

const QRegularExpression& comment_pattern() {
    // The lazy match stops at the first "-->", so two comments on one line leave the text between
    // them uncoloured by this rule.
    static const QRegularExpression pattern("<!--.*?-->");
    return pattern;
}

const QRegularExpression& punct_pattern() {
    static const QRegularExpression pattern("[<>/=]");
    return pattern;
}

// The name after "<" or "</"; \w takes Unicode letters and digits too.
const QRegularExpression& tag_pattern() {
    // Group 1 holds the bare name, so in "</div>" only "div" takes the tag format and "</" keeps
    // the punctuation one.
    static const QRegularExpression pattern("</?([\\w:-]+)",
                                            QRegularExpression::UseUnicodePropertiesOption);
    return pattern;
}

const QRegularExpression& attr_pattern() {
    // The lookarounds require a space before and an equals sign after without matching them: in
    // "<a href=x>" only "href" is coloured.
    static const QRegularExpression pattern("(?<=\\s)[a-zA-Z_:][-a-zA-Z0-9_:.]*(?=\\s*=\\s*)");
    return pattern;
}

const QRegularExpression& string_pattern() {
    static const QRegularExpression pattern("\"[^\"]*\"|'[^']*'");
    return pattern;
}

QTextCharFormat colored(const QColor& color) {
    QTextCharFormat format;
    format.setForeground(color);
    return format;
}

}  // namespace

HtmlHighlighter::HtmlHighlighter(QTextDocument* document, const QString& mode)
    : QSyntaxHighlighter(document),
      colors_(mode == "dark" ? &CodeColors::DARK : &CodeColors::LIGHT) {
    build_formats();
}

void HtmlHighlighter::set_theme(const QString& mode) {
    colors_ = mode == "dark" ? &CodeColors::DARK : &CodeColors::LIGHT;
    build_formats();
    rehighlight();
}

void HtmlHighlighter::build_formats() {
    tag_format_ = colored(colors_->tag);
    tag_format_.setFontWeight(QFont::Bold);
    attr_format_ = colored(colors_->attr);
    string_format_ = colored(colors_->string);
    comment_format_ = colored(colors_->comment);
    comment_format_.setFontItalic(true);
    punct_format_ = colored(colors_->punct);
}

// Each rule paints over the earlier ones; no state is carried between lines.
void HtmlHighlighter::highlightBlock(const QString& text) {
    const auto paint = [&](const QRegularExpression& pattern, const QTextCharFormat& format,
                           int group) {
        auto matches = pattern.globalMatch(text);
        while (matches.hasNext()) {
            const QRegularExpressionMatch match = matches.next();
            setFormat(int(match.capturedStart(group)), int(match.capturedLength(group)), format);
        }
    };
    paint(comment_pattern(), comment_format_, 0);
    paint(punct_pattern(), punct_format_, 0);
    paint(tag_pattern(), tag_format_, 1);
    paint(attr_pattern(), attr_format_, 0);
    // Strings come last so that the slashes in a quoted "/a/b" lose the punctuation colour they
    // got earlier.
    paint(string_pattern(), string_format_, 0);
}

}  // namespace moxal::ui
