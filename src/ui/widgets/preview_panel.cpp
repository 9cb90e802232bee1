/*
 * Shows a file in a source editor and writes each change straight back to disk. load_file decodes
 * the file, remembers its format and whether it may be written, and fills the editor under the
 * loading_ flag so that the fill does not count as an edit. A later change goes through
 * _on_source_text_changed, which encodes the text in the remembered format, replaces the file and
 * reports success or failure by signal. current_file_, format_ and write_protected_ therefore
 * describe one file together and have to be set before the text.
 */
#include "ui/widgets/preview_panel.h"

#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTabWidget>
#include <QVBoxLayout>
#include <filesystem>
#include <system_error>

#include "core/util/fs_utils.h"
#include "ui/preferences_access.h"
#include "ui/widgets/code_editor.h"
#include "ui/widgets/html_highlighter.h"

namespace moxal::ui {

namespace {

constexpr int kDefaultPointSize = 13;

// The editor's text exactly as typed: blocks joined by "\n", no-break spaces
// kept (toPlainText would turn them into plain spaces).
QString editor_text(const QPlainTextEdit* editor) {
    QString text = editor->document()->toRawText();
    // toRawText() separates blocks with U+2029; left in place, those characters would end up in
    // the file instead of line feeds.
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return text;
}

std::filesystem::path to_fs_path(const QString& path) {
    // Passing UTF-16 states the encoding, so names with non-ASCII letters do not depend on the
    // system's 8-bit code page.
    return std::filesystem::path(path.toStdU16String());
}

// Replaces the file through a temporary beside it: a crash mid-write leaves
// the old template, never a truncated one. The file (behind a symbolic link,
// when it is one) keeps its permission bits.
void replace_file(const QString& path, const QByteArray& bytes) {
    // Writing to the resolved target keeps a symbolic link a link; replacing `path` itself would
    // put a plain file in its place. The path is used as given when it cannot be resolved.
    const QString canonical = QFileInfo(path).canonicalFilePath();
    const std::filesystem::path target = to_fs_path(canonical.isEmpty() ? path : canonical);
    std::error_code ec;
    // Read before the write, because the file that takes the old one's place is a new one with its
    // own permissions.
    const auto perms = std::filesystem::status(target, ec).permissions();
    const bool had_perms = !ec;
    fs_utils::write_file_atomic(target, std::string_view(bytes.constData(), size_t(bytes.size())));
    if (had_perms) {
        // Uses the error_code form, so a failure to restore the bits does not throw: the content
        // is already written, and the caller would report a failed write.
        std::filesystem::permissions(target, perms, std::filesystem::perm_options::replace, ec);
    }
}

}  // namespace

// Goes by the suffix alone, in any letter case, and never opens the file: "Logo.PNG" is an image.
bool PreviewPanel::is_image_path(const QString& path) {
    static const QStringList suffixes = {".bmp", ".gif", ".ico",  ".jpg",
                                         ".png", ".svg", ".jpeg", ".webp"};
    for (const QString& suffix : suffixes) {
        if (path.endsWith(suffix, Qt::CaseInsensitive)) {
            return true;
        }
    }
    return false;
}

PreviewPanel::PreviewPanel(Preferences* prefs, QWidget* parent) : QWidget(parent) {
    // Lets the style sheet paint the panel's background.
    setAttribute(Qt::WA_StyledBackground, true);
    const QString mode = pref_text(prefs, "theme_mode").toLower();
    const bool dark = mode != QLatin1String("light");  // "system" and others count as dark

    source_editor_ = new CodeEditor(this);
    source_editor_->setObjectName("SourceEditor");
    source_editor_->setPlaceholderText("Select a file to edit.");
    preview_editor_ = new QPlainTextEdit(this);
    preview_editor_->setObjectName("PreviewEditor");
    preview_editor_->setReadOnly(true);
    preview_editor_->setPlaceholderText("Preview output will appear here.");

    tabs_ = new QTabWidget(this);
    tabs_->setObjectName("PreviewTabs");
    tabs_->addTab(source_editor_, "SOURCE");
    tabs_->addTab(preview_editor_, "Preview");
    // The tab is created but starts hidden; its editor exists all the same, so load_file can fill
    // it.
    tabs_->setTabVisible(1, false);

    notice_ = new QLabel(this);
    notice_->setObjectName("EditorNotice");
    notice_->hide();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);
    layout->addWidget(notice_);
    layout->addWidget(tabs_);

    source_highlighter_ = new HtmlHighlighter(source_editor_->document(), "dark");
    preview_highlighter_ = new HtmlHighlighter(preview_editor_->document(), "dark");
    _apply_line_highlight(dark);

    QFont font = source_editor_->font();
    // pointSize() is -1 for a font sized in pixels, which would put "-1pt" into the style sheet
    // built by apply_font.
    if (font.pointSize() <= 0) {
        font.setPointSize(kDefaultPointSize);
    }
    apply_font(font);

    connect(source_editor_, &QPlainTextEdit::textChanged, this,
            &PreviewPanel::_on_source_text_changed);
}

void PreviewPanel::load_file(const QString& path) {
    const QFileInfo info(path);
    // Reset before the early returns, so the line ends or other traits of the previous file never
    // carry over.
    format_ = session::TextFileFormat{};
    if (!info.isFile()) {
        // An empty current_file_ is what stops later typing from being written anywhere.
        current_file_.clear();
        write_protected_ = false;
        set_editor_text(QString());
        return;
    }
    if (is_image_path(path)) {
        current_file_ = path;
        // The editor holds a placeholder text, not the file's content; the flag keeps an edit of
        // it from being written over the image.
        write_protected_ = true;
        set_editor_text(QStringLiteral("[Image file hidden] ") + info.fileName());
        return;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        // Nothing to show, and nothing typed may overwrite the unread file.
        current_file_.clear();
        write_protected_ = false;
        set_editor_text(QString());
        return;
    }
    const QByteArray bytes = file.readAll();
    const session::DecodedTextFile decoded =
        session::decode_text_file(std::string_view(bytes.constData(), size_t(bytes.size())));
    current_file_ = path;
    format_ = decoded.format;
    // Writing back text with replacement characters would destroy the
    // undecodable bytes: such a file is shown read-only.
    write_protected_ = !decoded.valid_utf8;
    // Valid text comes from the decoder, to be paired with its format when written back. Otherwise
    // the raw bytes are shown with replacement characters, and CRLF pairs are turned into plain
    // line feeds.
    const QString text =
        decoded.valid_utf8
            ? QString::fromUtf8(decoded.text.data(), qsizetype(decoded.text.size()))
            : QString::fromUtf8(bytes).replace(QLatin1String("\r\n"), QLatin1String("\n"));
    set_editor_text(text);
    // A preview that already has text is left alone, so loading a second file does not replace it.
    if (preview_editor_->toPlainText().trimmed().isEmpty()) {
        preview_editor_->setPlainText(text);
    }
}

void PreviewPanel::set_editor_text(const QString& text) {
    // setPlainText emits textChanged before it returns. Without the flag, _on_source_text_changed
    // would take the load for an edit and write the file at once.
    loading_ = true;
    update_read_only();
    source_editor_->setPlainText(text);
    source_editor_->set_line_highlight_color(source_editor_->line_highlight_color());
    loading_ = false;
}

void PreviewPanel::update_read_only() {
    // Images are write-protected too but get no notice, and this lock does not apply to them;
    // their edits are dropped in _on_source_text_changed instead.
    const bool not_utf8 = write_protected_ && !is_image_path(current_file_);
    source_editor_->setReadOnly(not_utf8 || !editing_enabled_);
    notice_->setText(not_utf8 ? QString::fromLatin1(NOT_UTF8_NOTICE) : QString());
    notice_->setVisible(not_utf8);
}

void PreviewPanel::set_editing_enabled(bool enabled) {
    // Kept as a separate flag, so that enabling editing does not unlock a file that is not valid
    // UTF-8, and the choice survives loading another file.
    editing_enabled_ = enabled;
    update_read_only();
}

void PreviewPanel::_on_source_text_changed() {
    // Three cases write nothing: text being loaded, no file, and a file whose content the editor
    // does not truly hold.
    if (loading_ || current_file_.isEmpty() || write_protected_) {
        return;
    }
    const QByteArray utf8 = editor_text(source_editor_).toUtf8();
    // The format read at load time is applied again, so an edit changes the text and not the
    // file's encoding traits.
    const std::string bytes =
        session::encode_text_file(std::string_view(utf8.constData(), size_t(utf8.size())), format_);
    try {
        replace_file(current_file_, QByteArray::fromStdString(bytes));
    } catch (const std::exception& error) {
        // The editor keeps the text, the file stays as it was.
        emit sourceWriteFailed(current_file_, QString::fromUtf8(error.what()));
        return;
    }
    // Reached after a successful write, so a receiver that reads the file finds the new content.
    emit sourceEdited(current_file_);
}

// An empty family or a size of 0 or less leaves that part of the current font unchanged.
void PreviewPanel::set_editor_font(const QString& family, int point_size) {
    QFont font = source_editor_->font();
    if (!family.isEmpty()) {
        font.setFamily(family);
    }
    if (point_size > 0) {
        font.setPointSize(point_size);
    }
    apply_font(font);
}

void PreviewPanel::apply_font(const QFont& font) {
    // The application's style sheet sets a font on every widget and is
    // applied anew on each theme switch; a sheet of the editor's own keeps
    // its family and size through that.
    QString sheet = QStringLiteral("font-size: %1pt;").arg(font.pointSize());
    if (!font.family().isEmpty()) {
        QString family = font.family();
        // A quote inside the name would end the quoted value early and break the sheet.
        family.remove(QLatin1Char('"'));
        sheet += QStringLiteral(" font-family: \"%1\";").arg(family);
    }
    // The cast gives both list elements the same type, which the loop over a braced list needs.
    for (QPlainTextEdit* editor : {static_cast<QPlainTextEdit*>(source_editor_), preview_editor_}) {
        editor->setStyleSheet(sheet);
        editor->setFont(font);
        editor->document()->setDefaultFont(font);
    }
}

// The highlighters and the current-line colour are set apart from each other, so a theme switch
// has to update them together.
void PreviewPanel::set_dark_mode(bool dark) {
    const QString mode = dark ? QStringLiteral("dark") : QStringLiteral("light");
    source_highlighter_->set_theme(mode);
    preview_highlighter_->set_theme(mode);
    _apply_line_highlight(dark);
}

void PreviewPanel::_apply_line_highlight(bool dark) {
    source_editor_->set_line_highlight_color(dark ? QColor("#2E333A") : QColor("#F2F4F7"));
}

}  // namespace moxal::ui
