// The start window: recent cards from the preferences, search and its width,
// card marking, opening a recent project, New Project, Open Project, the
// notices of every failure, closing, and the reaction to the appearance.
#include <sys/stat.h>
#include <utime.h>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>

#include "core/package/moxalproj_package.h"
#include "ui/windows/startup_window.h"
#include "ui/windows/startup_window_card.h"
#include "ui/windows/startup_window_logo.h"
#include "ui/windows/startup_window_recent.h"
#include "ui_fixtures.h"
#include "ui_test_main.h"

using namespace moxal;
using namespace moxal::test;
using moxal::ui::RecentProjectCard;
using moxal::ui::StartupWindow;

namespace {

// Sets a path's modification time to a local date-time.
void set_mtime(const QString& path, const QDateTime& when) {
    // utime() takes whole seconds, so any fraction is lost. The same value is set as access time
    // and as modification time.
    const time_t seconds = static_cast<time_t>(when.toSecsSinceEpoch());
    utimbuf times{seconds, seconds};
    // The path is converted to the file system's 8-bit encoding; the temporary bytes live until
    // the call has returned. A failure is recorded here, but the calling test goes on.
    QCOMPARE(utime(QFile::encodeName(path).constData(), &times), 0);
}

// Uses the full name and not the title label's text, which may be shortened with an ellipsis. The
// order is that of the cards.
QStringList card_names(const StartupWindow& window) {
    QStringList names;
    for (RecentProjectCard* card : window.cards()) {
        names << card->full_name();
    }
    return names;
}

// Searching hides items and leaves them in the list, so the hidden ones are skipped here. The path
// of a card is stored under Qt::UserRole.
QStringList shown_paths(const StartupWindow& window) {
    QStringList paths;
    for (int row = 0; row < window.recent_list()->count(); ++row) {
        const QListWidgetItem* item = window.recent_list()->item(row);
        if (!item->isHidden()) {
            paths << item->data(Qt::UserRole).toString();
        }
    }
    return paths;
}

}  // namespace

// Builds start windows over preferences that each test fills itself, mostly with packages made in
// its own home folder. The tests store recent entries first, because the window reads them when it
// is constructed, then call its slots or click its buttons and check cards, notices and signals.
// File dialogs are answered by a DialogAnswers object that is set up before the click.
class StartupWindowTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    // The home folder of the running test or data row; it holds the projects folder and, in some
    // tests, the save folder.
    QString home_;
    std::unique_ptr<TestContext> context_;

  private slots:
    void init() {
        // The rows of a data-driven function share its name, so the time in milliseconds is added
        // to tell their folders apart. Preferences and packages of one row are then not found by
        // the next.
        home_ = dir_.path() + "/" + QTest::currentTestFunction() + "-" +
                QString::number(QDateTime::currentMSecsSinceEpoch());
        QDir().mkpath(home_ + "/projects");
        context_ = std::make_unique<TestContext>(home_);
    }
    void cleanup() { context_.reset(); }

    void format_last_opened_data() {
        QTest::addColumn<QString>("iso");
        QTest::addColumn<QString>("text");
        QTest::newRow("seconds") << "2025-03-05T14:03:22"
                                 << "Mar 05, 2025 14:03";
        // The seconds and the fraction are cut off, not rounded: 23:59:59.123 stays 23:59 and does
        // not move to the next day.
        QTest::newRow("fraction") << "2024-12-31T23:59:59.123"
                                  << "Dec 31, 2024 23:59";
        // A date without a time counts as midnight.
        QTest::newRow("date only") << "2024-07-01"
                                   << "Jul 01, 2024 00:00";
        QTest::newRow("empty") << ""
                               << "";
        // Text that is no date gives an empty string, the same as an empty value.
        QTest::newRow("garbage") << "yesterday"
                                 << "";
    }
    void format_last_opened() {
        QFETCH(QString, iso);
        QFETCH(QString, text);
        QCOMPARE(ui::format_last_opened(iso), text);
    }

    void engine_label_data() {
        QTest::addColumn<QString>("generator");
        QTest::addColumn<QString>("label");
        // Blanks count as no engine, and the label falls back to the word Project.
        QTest::newRow("empty") << "  "
                               << "Project";
        QTest::newRow("hugo") << "hugo"
                              << "Hugo";
        // Shows that the known keys have labels of their own: title case alone would turn this
        // into "Wordpress".
        QTest::newRow("trimmed and lowered") << " WordPress "
                                             << "WordPress";
        QTest::newRow("eleventy") << "eleventy"
                                  << "Eleventy";
        // An unknown engine is lower-cased and each word gets a capital, where a hyphen starts a
        // new word as a blank does.
        QTest::newRow("unknown in title case") << "my-ENGINE x"
                                               << "My-Engine X";
        QTest::newRow("alias is not a key here") << "wp"
                                                 << "Wp";
    }
    void engine_label() {
        QFETCH(QString, generator);
        QFETCH(QString, label);
        QCOMPARE(ui::recent_engine_label(generator), label);
    }

    void cards_come_from_the_recent_list() {
        const QString projects = home_ + "/projects";
        // The blanks around the name are part of the test; the card has to show "Alpha Site".
        const QString alpha = make_package(projects, "alpha.moxalproj", "  Alpha Site ", "hugo");
        const QString beta = make_project_folder(projects + "/beta.moxalproj", "Beta", "Pelican");
        // With an empty project name the card falls back to the file name. The engine is not a
        // known one, so its pill comes from title-casing: Custom-Engine.
        const QString gamma = make_package(projects, "gamma.moxalproj", "", "custom-engine");
        const QString broken = projects + "/broken.moxalproj";
        // Begins like a package, but no project record can be read from it. The card stays in the
        // list, with the file name as title and Project as engine.
        write_text(broken, "MOXALPROJ\x01\x01 not a real payload");
        // Only the path is made, the file is never written. Such an entry keeps its card as well,
        // so the user can see that it is missing.
        const QString missing = projects + "/missing.moxalproj";
        set_mtime(alpha, QDateTime(QDate(2024, 1, 2), QTime(3, 4, 5)));
        // For a project folder the time of project.json counts, so that file is set and not the
        // folder.
        set_mtime(beta + "/project.json", QDateTime(QDate(2023, 6, 7), QTime(8, 9)));
        // Six entries go in and five cards come out: notes.txt is no project path and is dropped,
        // while the broken and the missing package stay. The order is that of the stored list.
        store_recent(context_->prefs(),
                     {recent(alpha, "alpha.moxalproj"), recent(beta, "beta.moxalproj"),
                      recent(gamma, "gamma.moxalproj", "2020-01-01T00:00:00"),
                      recent(broken, "broken.moxalproj"),
                      recent(missing, "missing.moxalproj", "2025-11-03T09:41:00"),
                      recent(projects + "/notes.txt", "notes.txt")});

        StartupWindow window(context_.get(), context_->prefs());
        QCOMPARE(card_names(window), QStringList({"Alpha Site", "Beta", "gamma.moxalproj",
                                                  "broken.moxalproj", "missing.moxalproj"}));
        const QList<RecentProjectCard*>& cards = window.cards();
        QCOMPARE(cards[0]->pill_label()->text(), QString("Hugo"));
        QCOMPARE(cards[1]->pill_label()->text(), QString("Pelican"));
        QCOMPARE(cards[2]->pill_label()->text(), QString("Custom-Engine"));
        QCOMPARE(cards[3]->pill_label()->text(), QString("Project"));
        QCOMPARE(cards[4]->pill_label()->text(), QString("Project"));
        // The file's (or project.json's) time, not the stored one; the stored
        // one only when there is no file.
        QCOMPARE(cards[0]->meta_label()->text(), QString("Jan 02, 2024 03:04"));
        QCOMPARE(cards[1]->meta_label()->text(), QString("Jun 07, 2023 08:09"));
        // This package was written a moment ago, so its time cannot be given as a fixed text. It
        // is enough that the stored 2020 date is not shown.
        QVERIFY(cards[2]->meta_label()->text() != QString("Jan 01, 2020 00:00"));
        QCOMPARE(cards[4]->meta_label()->text(), QString("Nov 03, 2025 09:41"));
        QCOMPARE(cards[0]->path_label()->toolTip(), alpha);
        QCOMPARE(cards[0]->title_label()->toolTip(), QString("Alpha Site"));

        const QListWidgetItem* first = window.recent_list()->item(0);
        QCOMPARE(first->data(Qt::UserRole).toString(), alpha);
        // The search text is the name, a blank and the path, all in lower case. A query therefore
        // only has to be lower-cased once to match either part in any case.
        QCOMPARE(first->data(StartupWindow::SEARCH_ROLE).toString(),
                 ("Alpha Site " + alpha).toLower());
        // The list cell is 16 pixels wider and 20 higher than the card, which leaves the gap
        // between neighbouring cards.
        QCOMPARE(first->sizeHint(), QSize(296, 220));
        QCOMPARE(cards[0]->size(), QSize(280, 200));
        // The property holds the text "yes" or "no", not a boolean.
        QCOMPARE(cards[0]->surface()->property("cardSelected").toString(), QString("no"));
        // The window is never shown in this test, so isVisible() would be false for every widget.
        // isHidden() looks at the widget's own flag and answers without that.
        QVERIFY(!window.recent_list()->isHidden());
        QVERIFY(!window.search_row()->isHidden());
        QVERIFY(window.empty_label()->isHidden());
    }

    void empty_recent_list_shows_only_the_empty_label() {
        // The home folder is new, so no recent project is stored.
        StartupWindow window(context_.get(), context_->prefs());
        QCOMPARE(window.recent_list()->count(), 0);
        QVERIFY(window.recent_list()->isHidden());
        QVERIFY(window.search_row()->isHidden());
        QVERIFY(window.search_field()->isHidden());
        QVERIFY(!window.empty_label()->isHidden());
        QCOMPARE(window.empty_label()->text(), QString("No recent projects yet."));
    }

    void search_matches_name_or_path_in_any_case_data() {
        QTest::addColumn<QString>("query");
        // Rows name the packages by letter because their paths are not known yet: the _data
        // function runs before init() has chosen the home folder of the row.
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("blank shows all") << "   " << QStringList{"a", "b", "c"};
        // Package a matches through its file name hugo-blog and c through its project name My Hugo
        // Theme, so one query covers both parts of the search text.
        QTest::newRow("HUGO with blanks") << "  HUGO " << QStringList{"a", "c"};
        QTest::newRow("name only") << "portfolio" << QStringList{"b"};
        QTest::newRow("nothing") << "zzz" << QStringList{};
    }
    void search_matches_name_or_path_in_any_case() {
        QFETCH(QString, query);
        QFETCH(QStringList, shown);
        const QString projects = home_ + "/projects";
        // The engine is not part of the search text. Package a is found by its path alone, since
        // its name is just Blog.
        const QMap<QString, QString> paths = {
            {"a", make_package(projects, "hugo-blog.moxalproj", "Blog", "hugo")},
            {"b", make_package(projects, "site.moxalproj", "Portfolio", "jekyll")},
            {"c", make_package(projects, "other.moxalproj", "My Hugo Theme", "astro")}};
        store_recent(context_->prefs(),
                     {recent(paths["a"]), recent(paths["b"]), recent(paths["c"])});
        StartupWindow window(context_.get(), context_->prefs());
        window.search_field()->setText(query);
        QStringList expected;
        for (const QString& key : shown) {
            expected << paths[key];
        }
        QCOMPARE(shown_paths(window), expected);
    }

    void search_field_spans_the_first_row_of_cards() {
        QList<QJsonObject> entries;
        // Seven cards, so that a row can fill up at different window widths.
        for (int i = 0; i < 7; ++i) {
            entries << recent(make_package(home_ + "/projects", QString("p%1.moxalproj").arg(i),
                                           QString("Project %1").arg(i), "hugo"));
        }
        store_recent(context_->prefs(), entries);
        StartupWindow window(context_.get(), context_->prefs());
        // The same window is resized three times, wider and then narrower, so the field has to
        // follow in both directions.
        for (const QSize size : {QSize(980, 620), QSize(1300, 700), QSize(860, 520)}) {
            window.resize(size);
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            // Gives the event loop time to deliver the resize and lay out the list before its
            // rectangles are read.
            QTest::qWait(20);
            QListWidget* list = window.recent_list();
            const QRect first = list->visualItemRect(list->item(0));
            // Walks along the list while the next item has the same top edge as the first. The
            // loop ends at the first item of the second row or at the end of the list, and
            // last_in_row is then the index of the rightmost card in the first row.
            int last_in_row = 0;
            while (last_in_row + 1 < list->count() &&
                   list->visualItemRect(list->item(last_in_row + 1)).top() == first.top()) {
                ++last_in_row;
            }
            const QRect last = list->visualItemRect(list->item(last_in_row));
            // Two levels above the search row lies a widget that contains both the row and the
            // list. mapTo() needs such a common ancestor, and only in its coordinates can the two
            // be compared.
            QWidget* panel = window.search_row()->parentWidget()->parentWidget();
            const int first_x = list->viewport()->mapTo(panel, first.topLeft()).x();
            const int last_x = list->viewport()->mapTo(panel, last.topRight()).x();
            const QRect field(window.search_field()->mapTo(panel, QPoint(0, 0)),
                              window.search_field()->size());
            QCOMPARE(field.left(), first_x);
            // topRight() is the last pixel inside the cell, so the span needs the + 1; the field
            // ends 15 pixels short of it. For example, three adjoining cells 296 wide from x 20
            // end at 907: 907 - 20 + 1 = 888, and the field is 873 wide.
            QCOMPARE(field.width(), last_x - first_x + 1 - 15);
            // With a single card in the row the test would not show that the field spans several.
            QVERIFY(last_in_row >= 1);
            // The notice label has to take over the field's left edge and width at each of the
            // window sizes.
            window._notify("Notice");
            const QRect notice(window.notice_label()->mapTo(panel, QPoint(0, 0)),
                               window.notice_label()->size());
            QCOMPARE(notice.left(), field.left());
            QCOMPARE(notice.width(), field.width());
        }
    }

    void clicking_a_card_marks_only_that_card() {
        store_recent(context_->prefs(),
                     {recent(make_package(home_ + "/projects", "a.moxalproj", "A", "hugo")),
                      recent(make_package(home_ + "/projects", "b.moxalproj", "B", "hugo"))});
        StartupWindow window(context_.get(), context_->prefs());
        // Called directly with the list's item, so no mouse position is involved. Marking the
        // other card afterwards shows that the earlier mark is taken back.
        window._mark_card(window.recent_list()->item(1));
        QCOMPARE(window.cards()[0]->surface()->property("cardSelected").toString(), QString("no"));
        QCOMPARE(window.cards()[1]->surface()->property("cardSelected").toString(), QString("yes"));
        // The marked card's style sheet has to name the window's current link colour, which is
        // read from the palette so that the test does not depend on the platform's colours.
        const QString link = window.palette().color(QPalette::Link).name();
        QVERIFY(window.cards()[1]->surface()->styleSheet().contains(link));
        // The light theme's colour, found on an unmarked card too, stays in the style sheet:
        // marking adds the link colour and does not replace this one.
        QVERIFY(window.cards()[1]->surface()->styleSheet().contains("#D5DAE0"));
        window._mark_card(window.recent_list()->item(0));
        QCOMPARE(window.cards()[0]->surface()->property("cardSelected").toString(), QString("yes"));
        QCOMPARE(window.cards()[1]->surface()->property("cardSelected").toString(), QString("no"));
    }

    void long_names_are_elided() {
        // Four times 25 characters less the final blank gives a name of 99 characters, far wider
        // than a card of 280 pixels.
        const QString name = QString("A Very Long Project Name ").repeated(4).trimmed();
        // Six nested folders add 84 characters to the path, so the path label has to shorten its
        // text as well.
        const QString deep = home_ + "/projects/" + QString("nested-folder/").repeated(6);
        QDir().mkpath(deep);
        store_recent(context_->prefs(), {recent(make_package(deep, "long.moxalproj", name, ""))});
        StartupWindow window(context_.get(), context_->prefs());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        RecentProjectCard* card = window.cards().first();
        // The text is shortened once the label has its real width, which may come after the window
        // is exposed, hence the retry.
        QTRY_VERIFY(card->title_label()->text().endsWith(QChar(0x2026)));
        QVERIFY(card->title_label()->text().startsWith("A Very Long"));
        const QString path_text = card->path_label()->text();
        QVERIFY(path_text.contains(QChar(0x2026)));
        // The path loses characters before its end, so the file name stays readable, while the
        // title is cut at the end.
        QVERIFY(path_text.endsWith("long.moxalproj"));
        // The tool tip keeps the full name, so nothing is lost to the user by shortening.
        QCOMPARE(card->title_label()->toolTip(), name);
        QVERIFY(card->meta_label()->isVisibleTo(card));
    }

    void double_click_notices_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("notice");
        QTest::newRow("missing") << "missing"
                                 << "Project missing: not found at %1.";
        QTest::newRow("not a package") << "text"
                                       << "Invalid project: select a .moxalproj file or folder.";
    }
    void double_click_notices() {
        QFETCH(QString, kind);
        QFETCH(QString, notice);
        const QString path = home_ + "/projects/x.moxalproj";
        // In the "missing" case no file is written, and the stored path leads nowhere.
        if (kind == "text") {
            write_text(path, "just some text, not a package");
        }
        store_recent(context_->prefs(), {recent(path, "x.moxalproj", "2024-02-03T04:05:06")});
        StartupWindow window(context_.get(), context_->prefs());
        QSignalSpy selected(&window, &StartupWindow::projectSelected);
        window._open_selected_recent(window.recent_list()->item(0));
        // arg() is called only when the text has a place for the path, since Qt prints a warning
        // when there is none.
        QCOMPARE(window.notice_label()->text(), notice.contains("%1") ? notice.arg(path) : notice);
        QVERIFY(!window.notice_label()->isHidden());
        QVERIFY(!window.selection_made());
        // A selection would be sent on a later turn of the event loop, so counting at once would
        // prove nothing. The wait lets such a signal arrive.
        QTest::qWait(10);
        QCOMPARE(selected.count(), 0);
    }

    void notice_hides_after_its_time() {
        StartupWindow window(context_.get(), context_->prefs());
        QCOMPARE(StartupWindow::NOTICE_MS, 3500);
        // A short time is passed so that the test need not wait the usual 3500 ms, which is
        // checked as a constant instead.
        window._notify("Short notice", 30);
        QVERIFY(!window.notice_label()->isHidden());
        QTRY_VERIFY_WITH_TIMEOUT(window.notice_label()->isHidden(), 1000);
    }

    void double_click_opens_once() {
        const QString a = make_package(home_ + "/projects", "a.moxalproj", "A", "hugo");
        const QString b = make_project_folder(home_ + "/projects/b.moxalproj", "B", "hugo");
        store_recent(context_->prefs(), {recent(a), recent(b)});
        StartupWindow window(context_.get(), context_->prefs());
        QSignalSpy selected(&window, &StartupWindow::projectSelected);
        QSignalSpy closed(&window, &StartupWindow::closed);
        // Opens the second card, a project folder; the first is a package. The choice is final
        // from here on: the flag is set and the list is disabled before the signal goes out.
        window._open_selected_recent(window.recent_list()->item(1));
        QVERIFY(window.selection_made());
        QVERIFY(!window.recent_list()->isEnabled());
        QCOMPARE(selected.count(), 0);  // sent on the next turn of the event loop
        // Both calls come after the choice and have to be ignored. Otherwise a second project
        // would be selected, or the first card would be marked while b is being opened.
        window._open_selected_recent(window.recent_list()->item(0));
        window._mark_card(window.recent_list()->item(0));
        QTRY_COMPARE(selected.count(), 1);
        QCOMPARE(selected.first().first().toString(), b);
        QCOMPARE(window.cards()[0]->surface()->property("cardSelected").toString(), QString("no"));
        // Closing after a choice is part of opening the project, so it must not be reported as
        // closed; the next test covers the window closed without a choice.
        window.close();
        QCOMPARE(closed.count(), 0);
    }

    void closing_without_a_choice_sends_closed() {
        StartupWindow window(context_.get(), context_->prefs());
        QSignalSpy closed(&window, &StartupWindow::closed);
        window.show();
        window.close();
        QCOMPARE(closed.count(), 1);
    }

    void new_project_writes_a_blank_package_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("created");
        QTest::newRow("no suffix") << "My Site"
                                   << "My Site.moxalproj";
        // The other suffix is replaced, not extended: notes.txt becomes notes.moxalproj and not
        // notes.txt.moxalproj.
        QTest::newRow("other suffix") << "notes.txt"
                                      << "notes.moxalproj";
        // The suffix is recognised in any case and the name is kept as typed.
        QTest::newRow("suffix in other case") << "Loud.MOXALPROJ"
                                              << "Loud.MOXALPROJ";
        // An empty name means that the test accepts the dialog with the name it proposes.
        QTest::newRow("proposed name") << ""
                                       << "Untitled.moxalproj";
    }
    void new_project_writes_a_blank_package() {
        QFETCH(QString, typed);
        QFETCH(QString, created);
        const QString save_dir = home_ + "/saves";
        QDir().mkpath(save_dir);
        ui::set_pref_text(context_->prefs(), "default_save_dir", save_dir);
        // Blanks and the capital are there on purpose; the package has to record the plain key
        // "hugo".
        ui::set_pref_text(context_->prefs(), "default_engine", " Hugo ");
        StartupWindow window(context_.get(), context_->prefs());
        QSignalSpy selected(&window, &StartupWindow::projectSelected);
        QString start_dir;
        QStringList filters;
        // The first answer looks at the dialog before accepting it, and writes to the variables
        // above by reference, so they have to be declared before the answers. The second one
        // cancels the question for a template folder, which must not undo the new project.
        DialogAnswers answers({[&](QFileDialog* dialog) {
                                   start_dir = dialog->directory().absolutePath();
                                   filters = dialog->nameFilters();
                                   if (!typed.isEmpty()) {
                                       dialog->selectFile(save_dir + "/" + typed);
                                   }
                                   // accept() is protected in QFileDialog but public in QDialog.
                                   // The call goes through the base class and, being virtual,
                                   // still runs the file dialog's own version.
                                   static_cast<QDialog*>(dialog)->accept();
                               },
                               cancel()});
        window.new_project_button()->click();
        QCOMPARE(answers.titles(), (QStringList{"Create New Project", "Choose Template Folder"}));
        QCOMPARE(start_dir, save_dir);
        QCOMPARE(filters, QStringList{"Moxal Project (*.moxalproj)"});

        const QString target = save_dir + "/" + created;
        // Unlike a recent project, the selection has already been sent when the click returns, so
        // the count is compared without waiting.
        QCOMPARE(selected.count(), 1);
        QCOMPARE(selected.first().first().toString(), target);
        QVERIFY(window.selection_made());
        QVERIFY(package::is_moxalproj_package(ui::to_fs_path(target)));
        const Json record = package::read_packaged_project_json(ui::to_fs_path(target));
        // The project takes its name from the file without the last suffix: My Site.moxalproj
        // gives "My Site".
        QCOMPARE(QString::fromStdString(record.value("name", "")),
                 QFileInfo(target).completeBaseName());
        QCOMPARE(QString::fromStdString(record.value("generatorType", "")), QString("hugo"));
        QTemporaryDir unpacked;
        package::unpack_moxalproj_package(ui::to_fs_path(target), ui::to_fs_path(unpacked.path()));
        // Exactly these two entries are in the package; entryList() sorts by name, so the order is
        // fixed. No template folder was chosen, and none is packed at this point.
        QCOMPARE(QDir(unpacked.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList({"manifest.json", "project.json"}));
        const Json manifest = read_json_file(ui::to_fs_path(unpacked.path() + "/manifest.json"));
        // dump() without arguments writes compact JSON, so the text can be compared whole.
        QCOMPARE(QString::fromStdString(manifest.dump()),
                 QString("{\"engine\":\"hugo.v0_146_plus\"}"));
    }

    void new_project_failures_leave_no_selection_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("notice_start");
        // The typed name gets the suffix first and then meets the folder of that name created
        // below.
        QTest::newRow("a folder is in the way")
            << "Existing"
            << "Cannot create project: a folder exists at %1/Existing.moxalproj.";
        // blocker is a plain file, so no package can be created below it. The text after the colon
        // depends on the failure, which is why only the start of the notice is compared.
        QTest::newRow("package cannot be written") << "blocker/new.moxalproj"
                                                   << "Could not create project package: ";
        // A marker for this test only; it selects the cancelling answer and is never typed into a
        // dialog.
        QTest::newRow("cancelled") << "<cancel>"
                                   << "";
    }
    void new_project_failures_leave_no_selection() {
        QFETCH(QString, typed);
        QFETCH(QString, notice_start);
        const QString save_dir = home_ + "/saves";
        // Also creates the save folder itself, since mkpath() makes the missing parents.
        QDir().mkpath(save_dir + "/Existing.moxalproj");
        write_text(save_dir + "/blocker", "a file where a folder would have to be");
        ui::set_pref_text(context_->prefs(), "default_save_dir", save_dir);
        StartupWindow window(context_.get(), context_->prefs());
        QSignalSpy selected(&window, &StartupWindow::projectSelected);
        DialogAnswers answers(
            {typed == "<cancel>" ? cancel() : choose_file(save_dir + "/" + typed)});
        window.new_project_button()->click();
        // One dialog was answered, so after a failure the window does not go on to ask for a
        // template folder.
        QCOMPARE(answers.answered(), 1);
        QCOMPARE(selected.count(), 0);
        QVERIFY(!window.selection_made());
        if (notice_start.isEmpty()) {
            // Cancelling is no error and shows no notice.
            QVERIFY(window.notice_label()->isHidden());
        } else {
            QVERIFY2(window.notice_label()->text().startsWith(notice_start.arg(save_dir)),
                     qPrintable(window.notice_label()->text()));
            QVERIFY(!window.notice_label()->isHidden());
        }
    }

    void open_project_dialogs_data() {
        // The file dialog comes first, and the folder dialog appears only when it was cancelled. A
        // wrong file therefore ends with a notice and does not lead to the second question.
        QTest::addColumn<QString>("file");    // chosen in the file dialog, empty = cancel
        QTest::addColumn<QString>("folder");  // chosen in the folder dialog, empty = cancel
        QTest::addColumn<QString>("opened");
        QTest::addColumn<QString>("notice");
        QTest::newRow("package") << "good.moxalproj"
                                 << ""
                                 << "good.moxalproj"
                                 << "";
        // The suffix is right but the content is plain text, so the name alone must not be enough.
        QTest::newRow("not a package") << "fake.moxalproj"
                                       << ""
                                       << ""
                                       << "Invalid project: select a valid .moxalproj file.";
        QTest::newRow("project folder") << ""
                                        << "dir.moxalproj"
                                        << "dir.moxalproj"
                                        << "";
        // An existing folder with neither the suffix nor a project.json is refused.
        QTest::newRow("plain folder") << ""
                                      << "plain"
                                      << ""
                                      << "Invalid project: select a valid .moxalproj folder.";
        QTest::newRow("both cancelled") << ""
                                        << ""
                                        << ""
                                        << "";
    }
    void open_project_dialogs() {
        QFETCH(QString, file);
        QFETCH(QString, folder);
        QFETCH(QString, opened);
        QFETCH(QString, notice);
        const QString projects = home_ + "/projects";
        make_package(projects, "good.moxalproj", "Good", "hugo");
        write_text(projects + "/fake.moxalproj", "plain text");
        make_project_folder(projects + "/dir.moxalproj", "Dir", "astro");
        QDir().mkpath(projects + "/plain");
        StartupWindow window(context_.get(), context_->prefs());
        QSignalSpy selected(&window, &StartupWindow::projectSelected);
        QList<std::function<void(QFileDialog*)>> handlers;
        // One answer is prepared for each dialog that should appear, and the titles below confirm
        // both the number and the order.
        handlers << (file.isEmpty() ? cancel() : choose_file(projects + "/" + file));
        if (file.isEmpty()) {
            handlers << (folder.isEmpty() ? cancel() : choose_folder(projects + "/" + folder));
        }
        DialogAnswers answers(handlers);
        window.open_project_button()->click();
        QStringList titles = {"Open Project File (.moxalproj)"};
        if (file.isEmpty()) {
            titles << "Open Project Folder (.moxalproj)";
        }
        QCOMPARE(answers.titles(), titles);
        QCOMPARE(selected.count(), opened.isEmpty() ? 0 : 1);
        if (!opened.isEmpty()) {
            QCOMPARE(selected.first().first().toString(), projects + "/" + opened);
        }
        QCOMPARE(window.selection_made(), !opened.isEmpty());
        // A hidden label counts as an empty notice, so the rows with an empty notice require that
        // none is shown at all.
        QCOMPARE(window.notice_label()->isHidden() ? QString() : window.notice_label()->text(),
                 notice);
    }

    void appearance_switch_restyles_cards_and_logo() {
        store_recent(context_->prefs(),
                     {recent(make_package(home_ + "/projects", "a.moxalproj", "A", "hugo"))});
        StartupWindow window(context_.get(), context_->prefs());
        RecentProjectCard* card = window.cards().first();
        // Checked before the switch, so that the dark colour found later is known to be a change.
        QVERIFY(card->surface()->styleSheet().contains("#D5DAE0"));
        const QImage light_logo = window.logo()->pixmap().toImage();
        QVERIFY(!light_logo.isNull());
        // The card and the logo are compared right after this call, so the window has to restyle
        // itself while the theme is being set.
        context_->theme_controller()->set_user_theme("dark");
        QVERIFY(card->surface()->styleSheet().contains("#2F353A"));
        QVERIFY(window.logo()->pixmap().toImage() != light_logo);
        // Compared with the dark picture itself; a logo that merely differs from the light one
        // would not be enough.
        QCOMPARE(window.logo()->pixmap().toImage(),
                 QPixmap(QString(ui::APP_ICON_DARK_PATH)).toImage());
    }

    void logo_without_picture_draws_three_squares() {
        ui::LogoWidget logo;
        // An empty path leaves the widget without a picture, and it then paints the squares
        // itself.
        logo.set_logo_path(QString());
        QVERIFY(logo.pixmap().isNull());
        logo.resize(122, 122);
        // grab() paints the widget into a pixmap without showing it. The image is read in device
        // pixels, so the three points match widget positions when the pixel ratio is 1. They lie
        // near the top right, near the bottom left and close to the centre.
        const QImage image = logo.grab().toImage();
        QCOMPARE(image.pixelColor(110, 10), QColor("#4C6FFF"));
        QCOMPARE(image.pixelColor(15, 110), QColor("#22D3EE"));
        QCOMPARE(image.pixelColor(60, 60), QColor("#22D3EE"));
        // Setting a real path afterwards brings the picture back, so the drawn form is not a
        // lasting state.
        logo.set_logo_path(QString(ui::APP_ICON_PATH));
        QVERIFY(!logo.pixmap().isNull());
    }
};

MOXAL_UI_TEST_MAIN(StartupWindowTest)
#include "startup_window_test.moc"
