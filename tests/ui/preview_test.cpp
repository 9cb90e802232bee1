// The preview panel writes every edit straight back to the file, and never
// writes an image, a file that is not valid UTF-8 or a path that is gone;
// the code editor's number area and current line; the HTML colours.
#include <QDir>
#include <QFile>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include "ui/widgets/code_editor.h"
#include "ui/widgets/html_highlighter.h"
#include "ui/widgets/preview_panel.h"
#include "ui_test_main.h"

using namespace moxal::ui;

namespace {

// The marker sets a file that cannot be opened apart from an empty one, which gives an empty
// array.
QByteArray read_bytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Returns the path, so a call can stand directly inside load_file(). No text mode is set, so line
// ends reach the disk exactly as given, and the file is closed on return.
QString write_bytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(bytes);
    }
    return path;
}

// Types at the end of the editor, as a user would.
void type_at_end(CodeEditor* editor, const QString& text) {
    // The keys go in at the cursor, so it is moved to the end first.
    editor->moveCursor(QTextCursor::End);
    QTest::keyClicks(editor, text);
}

// The character format the highlighter gave to `position` of the first line.
QTextCharFormat format_at(const QTextDocument& document, int position) {
    // A syntax highlighter keeps its formats in the layout of the block, not in the text's own
    // character formats, so they have to be read here.
    const QTextBlock block = document.firstBlock();
    for (const QTextLayout::FormatRange& range : block.layout()->formats()) {
        // The end is exclusive: a range with start 1 and length 1 covers position 1 only.
        if (position >= range.start && position < range.start + range.length) {
            return range.format;
        }
    }
    // A default format means that no range covers the position, which is what the rows without a
    // colour expect.
    return {};
}

}  // namespace

// Most file tests follow one path: write bytes to disk, load the file into the panel, type into
// the source editor and read the bytes back. There is no save call in between, because the edit
// itself triggers the write. A new directory and a new panel for each run keep the current file
// and the write protection of one test out of the next.
class PreviewTest : public QObject {
    Q_OBJECT

  private slots:
    void init() {
        dir_ = std::make_unique<QTemporaryDir>();
        panel_ = std::make_unique<PreviewPanel>(nullptr);
    }
    void cleanup() {
        // The panel goes first, so that it never outlives the directory with the file it has
        // loaded.
        panel_.reset();
        dir_.reset();
    }

    void panel_layout() {
        QCOMPARE(panel_->source_editor()->objectName(), QString("SourceEditor"));
        QCOMPARE(panel_->source_editor()->placeholderText(), QString("Select a file to edit."));
        QCOMPARE(panel_->tabs()->tabText(0), QString("SOURCE"));
        QCOMPARE(panel_->tabs()->tabText(1), QString("Preview"));
        // The second tab exists but stays hidden, so code that addresses tabs by index still finds
        // two.
        QVERIFY(!panel_->tabs()->isTabVisible(1));
        QVERIFY(panel_->preview_editor()->isReadOnly());
        // pointSize() is -1 for a font set in pixels, so this shows that the size is given in
        // points.
        QVERIFY(panel_->source_editor()->font().pointSize() > 0);
    }

    void loading_does_not_write_and_the_first_edit_writes_the_whole_text() {
        // The two line ends differ on purpose: CRLF first, then a plain line feed.
        const QString path = write_bytes(dir_->filePath("page.html"), "<p>a</p>\r\n<p>b</p>\n");
        panel_->load_file(path);
        QCOMPARE(panel_->current_file(), path);
        QCOMPARE(panel_->source_editor()->toPlainText(), QString("<p>a</p>\n<p>b</p>\n"));
        // Still the mixed line ends: loading, which fills the editor, must not count as an edit.
        QCOMPARE(read_bytes(path), QByteArray("<p>a</p>\r\n<p>b</p>\n"));
        // The hidden preview tab gets the first file's text too.
        QCOMPARE(panel_->preview_editor()->toPlainText(), QString("<p>a</p>\n<p>b</p>\n"));

        // The file's first line end is its style: the edit keeps CRLF.
        type_at_end(panel_->source_editor(), "<i>");
        // The whole text is written again in the style of the first line end, so the second line's
        // plain line feed becomes CRLF as well.
        QCOMPARE(read_bytes(path), QByteArray("<p>a</p>\r\n<p>b</p>\r\n<i>"));
    }

    void write_back_keeps_the_characters_of_the_file() {
        // A byte-order mark and no-break spaces survive an edit elsewhere.
        const QByteArray original =
            "\xEF\xBB\xBF<p>a\xC2\xA0"
            "b \xE2\x82\xAC</p>";
        // The literal above is split after \xA0 because "b" is a hexadecimal digit and would
        // otherwise be read as part of the escape.
        const QString path = write_bytes(dir_->filePath("nbsp.html"), original);
        panel_->load_file(path);
        type_at_end(panel_->source_editor(), "!");
        // Only the "!" may be new. QPlainTextEdit's toPlainText() turns no-break spaces into
        // ordinary ones, so writing its result back would change the bytes C2 A0.
        QCOMPARE(read_bytes(path), original + "!");
    }

    void write_back_replaces_the_file_whole() {
        const QString path = write_bytes(dir_->filePath("page.html"), "old");
        // Read and write for the owner, read for the group, nothing for others.
        const auto mode = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup;
        QVERIFY(QFile::setPermissions(path, mode));
        const QString link = dir_->filePath("link.html");
        QVERIFY(QFile::link(path, link));

        // Loads through the link, so that the write has to find the real file behind it.
        panel_->load_file(link);
        type_at_end(panel_->source_editor(), "er");
        QCOMPARE(read_bytes(path), QByteArray("older"));
        // Putting a new file in place under the link's own path would have turned the link into an
        // ordinary file.
        QVERIFY(QFileInfo(link).isSymLink());
        // Qt also reports separate bits for the current user, 0x0700, which were not part of the
        // mode set above. The mask drops them and keeps owner, group and others.
        const auto owner_group_other = QFileDevice::Permissions(0x7077);
        QCOMPARE(QFile::permissions(path) & owner_group_other, mode);
        // No temporary file is left beside the template.
        QCOMPARE(QDir(dir_->path()).entryList(QDir::Files | QDir::System).size(), 2);
    }

    void never_writes_protected_files_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("shown");
        // Image rows expect false: the editor accepts typing there, so the protection of the file
        // cannot rest on the editor being read-only.
        QTest::addColumn<bool>("read_only");
        QTest::newRow("image, any letter case")
            << "logo.PNG" << QByteArray("\x89PNG\r\n") << "[Image file hidden] logo.PNG" << false;
        // An SVG is readable text, but it is hidden and protected like the other images.
        QTest::newRow("svg image")
            << "icon.svg" << QByteArray("<svg/>") << "[Image file hidden] icon.svg" << false;
        // The byte E9 alone is not valid UTF-8 and is shown as U+FFFD. Writing that text back
        // would replace it with the three bytes EF BF BD and lose the original.
        QTest::newRow("not valid UTF-8")
            << "latin1.html" << QByteArray("<p>caf\xE9</p>") << "<p>caf\uFFFD</p>" << true;
    }
    void never_writes_protected_files() {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, shown);
        QFETCH(bool, read_only);
        const QString path = write_bytes(dir_->filePath(name), bytes);
        panel_->load_file(path);
        QCOMPARE(panel_->source_editor()->toPlainText(), shown);
        QVERIFY(panel_->is_write_protected());
        QCOMPARE(panel_->source_editor()->isReadOnly(), read_only);

        type_at_end(panel_->source_editor(), "x");
        // setPlainText() changes the text even in a read-only editor, so this reaches the write
        // guard in the row where the typed "x" was refused.
        panel_->source_editor()->setPlainText("replaced");
        QCOMPARE(read_bytes(path), bytes);
    }

    void a_valid_file_after_a_protected_one_is_editable_again() {
        // A single FF byte can never occur in UTF-8, so this file switches the protection on.
        panel_->load_file(write_bytes(dir_->filePath("bad.html"), "\xFF"));
        const QString path = write_bytes(dir_->filePath("good.html"), "ok");
        panel_->load_file(path);
        // Both the protection and the read-only state belong to the loaded file and must be
        // cleared by the next load.
        QVERIFY(!panel_->is_write_protected());
        QVERIFY(!panel_->source_editor()->isReadOnly());
        type_at_end(panel_->source_editor(), "!");
        QCOMPARE(read_bytes(path), QByteArray("ok!"));
    }

    void a_path_that_is_not_a_file_empties_the_editor_and_writes_nothing() {
        // Loads a real file first, so there is an earlier path that a later edit could wrongly be
        // written to.
        panel_->load_file(write_bytes(dir_->filePath("page.html"), "text"));
        const QString missing = dir_->filePath("gone.html");
        panel_->load_file(missing);
        QVERIFY(panel_->current_file().isEmpty());
        QVERIFY(panel_->source_editor()->toPlainText().isEmpty());
        // The typed text belongs to no file: it must neither create the missing one nor overwrite
        // the one loaded before.
        type_at_end(panel_->source_editor(), "typed");
        QVERIFY(!QFile::exists(missing));
        QCOMPARE(read_bytes(dir_->filePath("page.html")), QByteArray("text"));
    }

    void number_area_width_data() {
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("digits");
        QTest::newRow("empty") << 1 << 1;
        QTest::newRow("nine lines") << 9 << 1;
        QTest::newRow("ten lines") << 10 << 2;
        QTest::newRow("hundred lines") << 100 << 3;
    }
    void number_area_width() {
        QFETCH(int, lines);
        QFETCH(int, digits);
        CodeEditor editor;
        // The last line has no line end, because a trailing one would add another block. For 10
        // lines this makes nine times "x" with a line feed and a final "x".
        editor.setPlainText(QString("x\n").repeated(lines - 1) + "x");
        QCOMPARE(editor.blockCount(), lines);
        // A fixed 10 pixels plus the width of one "9" for each digit of the line count, so 100
        // lines need room for three.
        const int expected = 10 + editor.fontMetrics().horizontalAdvance('9') * digits;
        QCOMPARE(editor.line_number_area_width(), expected);
        // The text starts right of the number area.
        QCOMPARE(editor.viewport()->x() - editor.contentsRect().left(), expected);
    }

    void current_line_follows_the_appearance() {
        CodeEditor* editor = panel_->source_editor();
        panel_->set_dark_mode(false);
        // The highlight of the current line is the only extra selection.
        QCOMPARE(editor->extraSelections().size(), 1);
        QCOMPARE(editor->extraSelections().first().format.background().color(), QColor("#F2F4F7"));
        panel_->set_dark_mode(true);
        QCOMPARE(editor->extraSelections().first().format.background().color(), QColor("#2E333A"));
        editor->setReadOnly(true);
        // QColor() is an invalid colour; a read-only editor with it has no line highlight left.
        editor->set_line_highlight_color(QColor());
        QVERIFY(editor->extraSelections().isEmpty());
    }

    void editor_font() {
        QFont start = panel_->source_editor()->font();
        // An empty family and a size of 0 mean no choice, and leave the font as it was.
        panel_->set_editor_font(QString(), 0);
        QCOMPARE(panel_->source_editor()->font(), start);
        panel_->set_editor_font("DejaVu Sans Mono", 17);
        QCOMPARE(panel_->source_editor()->font().pointSize(), 17);
        QCOMPARE(panel_->source_editor()->font().family(), QString("DejaVu Sans Mono"));
        QCOMPARE(panel_->preview_editor()->document()->defaultFont().pointSize(), 17);
    }

    void highlighter_colours_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("colour");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<bool>("italic");
        // Positions in the rows count from 0 in this string: "<" is 0, href starts at 3, its value
        // is quoted from 8 to 15, and the text "Hi" starts at 30.
        const QString tag = R"(<a href="x.html" data-x = 'y'>Hi</a>)";
        QTest::newRow("opening angle") << tag << 0 << "#D4D4D4" << false << false;
        QTest::newRow("tag name") << tag << 1 << "#569CD6" << true << false;
        QTest::newRow("attribute name") << tag << 3 << "#9CDCFE" << false << false;
        QTest::newRow("equals sign") << tag << 7 << "#D4D4D4" << false << false;
        QTest::newRow("opening quote") << tag << 8 << "#CE9178" << false << false;
        // The slash at 9 is inside the quotes, so it takes the colour of the value and not that of
        // the slash in a closing tag.
        QTest::newRow("slash inside quotes")
            << R"(<a href="/x">)" << 9 << "#CE9178" << false << false;
        QTest::newRow("closing quote") << tag << 15 << "#CE9178" << false << false;
        QTest::newRow("attribute before spaced =") << tag << 17 << "#9CDCFE" << false << false;
        QTest::newRow("single-quoted value") << tag << 26 << "#CE9178" << false << false;
        QTest::newRow("closing slash") << tag << 33 << "#D4D4D4" << false << false;
        QTest::newRow("closing tag name") << tag << 34 << "#569CD6" << true << false;
        QTest::newRow("text") << tag << 30 << "" << false << false;
        QTest::newRow("comment") << "x <!-- note --> y" << 4 << "#6A9955" << false << true;
        QTest::newRow("unicode tag name") << "<café>" << 4 << "#569CD6" << true << false;
        // A comment is coloured only if it is closed on the same line; here the text stays plain.
        QTest::newRow("comment left open on this line")
            << "<!-- starts here" << 6 << "" << false << false;
    }
    void highlighter_colours() {
        QFETCH(QString, line);
        QFETCH(int, position);
        QFETCH(QString, colour);
        QFETCH(bool, bold);
        QFETCH(bool, italic);
        QTextDocument document;
        HtmlHighlighter highlighter(&document);
        document.setPlainText(line);
        // Colours the text at once, as the run that a new highlighter schedules for itself waits
        // for the event loop.
        highlighter.rehighlight();
        const QTextCharFormat format = format_at(document, position);
        if (colour.isEmpty()) {
            // The property is tested because foreground() gives a default brush when none is set,
            // which would look like a real colour.
            QVERIFY(!format.hasProperty(QTextFormat::ForegroundBrush));
        } else {
            QCOMPARE(format.foreground().color(), QColor(colour));
        }
        QCOMPARE(format.fontWeight() == QFont::Bold, bold);
        QCOMPARE(format.fontItalic(), italic);
    }

    void highlighter_switches_colour_sets() {
        QTextDocument document;
        document.setPlainText("<p>\nends here -->");
        // The theme is named here because a highlighter made without one starts with the dark
        // colours, as the test above shows.
        HtmlHighlighter highlighter(&document, "light");
        highlighter.rehighlight();
        QCOMPARE(format_at(document, 1).foreground().color(), QColor("#0000FF"));
        // The new colours must appear without a call to rehighlight().
        highlighter.set_theme("dark");
        QCOMPARE(format_at(document, 1).foreground().color(), QColor("#569CD6"));
        // The highlighter does not ask for the system's appearance: "system" gives the light set.
        highlighter.set_theme("system");
        QCOMPARE(format_at(document, 1).foreground().color(), CodeColors::LIGHT.tag);
    }

  private:
    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<PreviewPanel> panel_;
};

MOXAL_UI_TEST_MAIN(PreviewTest)
#include "preview_test.moc"
