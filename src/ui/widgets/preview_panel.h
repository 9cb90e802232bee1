// The main window's centre panel: the "SOURCE" tab edits the file selected
// in the sidebar and writes every change straight back to it (atomically).
// Images are not shown, and a file that is not valid UTF-8 is shown read-only
// (with a notice saying so) and never written, since saving the decoded text
// would replace its bytes. A written file keeps its line ends and its
// byte-order mark.
#pragma once

#include <QString>
#include <QWidget>

#include "core/session/text_file_format.h"

class QLabel;
class QPlainTextEdit;
class QTabWidget;

namespace moxal {
class Preferences;
}

namespace moxal::ui {

class CodeEditor;
class HtmlHighlighter;

class PreviewPanel : public QWidget {
    Q_OBJECT
  public:
    // Suffixes of files shown as a one-line notice instead of their content.
    static bool is_image_path(const QString& path);

    explicit PreviewPanel(Preferences* prefs = nullptr, QWidget* parent = nullptr);

    // Shows the file; a path that is not an existing file empties the editor.
    void load_file(const QString& path);
    // Empty family / size 0 keep the current ones.
    void set_editor_font(const QString& family, int point_size = 0);
    // Switches both highlighters and the current-line colour.
    void set_dark_mode(bool dark);
    // While false the editor takes no typing (a conversion reads the files).
    void set_editing_enabled(bool enabled);

    static constexpr const char* NOT_UTF8_NOTICE = "Not UTF-8: shown read-only";

    // The file whose text is in the source editor ("" when none).
    QString current_file() const { return current_file_; }
    // True when the current file is shown but never written back (an image,
    // or a file that is not valid UTF-8).
    bool is_write_protected() const { return write_protected_; }

    CodeEditor* source_editor() const { return source_editor_; }
    QPlainTextEdit* preview_editor() const { return preview_editor_; }
    QTabWidget* tabs() const { return tabs_; }
    HtmlHighlighter* source_highlighter() const { return source_highlighter_; }
    // The line above the editor saying why a file is read-only.
    QLabel* notice() const { return notice_; }

  signals:
    // The text of `path` was written after an edit.
    void sourceEdited(const QString& path);
    // Writing `path` failed; the editor keeps the text.
    void sourceWriteFailed(const QString& path, const QString& reason);

  private:
    void _apply_line_highlight(bool dark);
    void apply_font(const QFont& font);
    void set_editor_text(const QString& text);
    void _on_source_text_changed();
    void update_read_only();

    CodeEditor* source_editor_ = nullptr;
    QPlainTextEdit* preview_editor_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    HtmlHighlighter* source_highlighter_ = nullptr;
    HtmlHighlighter* preview_highlighter_ = nullptr;
    QLabel* notice_ = nullptr;
    QString current_file_;
    session::TextFileFormat format_;
    bool loading_ = false;
    bool write_protected_ = false;
    bool editing_enabled_ = true;
};

}  // namespace moxal::ui
