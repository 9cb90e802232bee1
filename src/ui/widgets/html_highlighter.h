// HTML colouring for the source editor: tags, attribute names, quoted values,
// comments and punctuation, line by line without state, in a dark and a
// light colour set.
#pragma once

#include <QColor>
#include <QString>
#include <QSyntaxHighlighter>
#include <QTextCharFormat>

namespace moxal::ui {

struct CodeColors {
    QColor tag;
    QColor attr;
    QColor string;
    QColor comment;
    QColor punct;

    static const CodeColors DARK;
    static const CodeColors LIGHT;
};

class HtmlHighlighter : public QSyntaxHighlighter {
    Q_OBJECT
  public:
    explicit HtmlHighlighter(QTextDocument* document, const QString& mode = QStringLiteral("dark"));

    // "dark" uses the dark set, anything else the light one; recolours the
    // whole document.
    void set_theme(const QString& mode);
    const CodeColors& colors() const { return *colors_; }

  protected:
    void highlightBlock(const QString& text) override;

  private:
    void build_formats();

    const CodeColors* colors_;
    QTextCharFormat tag_format_;
    QTextCharFormat attr_format_;
    QTextCharFormat string_format_;
    QTextCharFormat comment_format_;
    QTextCharFormat punct_format_;
};

}  // namespace moxal::ui
