// The inspector: filling from a selection, one payload 150 ms after the last
// edit with the fields of the chosen assignment, rows shown and hidden by
// assignment, kind and engine, the summary and the error line.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTextBrowser>
#include <QTimer>

#include "core/assignment/assignment_options.h"
#include "ui/widgets/custom_combo_box.h"
#include "ui/widgets/inspector_panel.h"
#include "ui_test_main.h"

using namespace moxal;
using namespace moxal::ui;

namespace {

// The names shown_fields() probes with is_field_shown(). A row whose name is missing here can be
// shown by the panel without visible_rows() noticing, so a new form field has to be added to this
// list as well. The order has no effect, because the result is sorted before it is compared.
const QStringList kAllFields = {"pelicanStaticDir",
                                "name",
                                "pelicanTarget",
                                "pelicanInclude",
                                "pelicanExclude",
                                "slug",
                                "layoutSection",
                                "layoutName",
                                "url",
                                "sidebarId",
                                "sidebarName",
                                "sidebarDescription",
                                "postType",
                                "label",
                                "pluralLabel",
                                "postTypeSlug",
                                "supports",
                                "copySubdirs",
                                "index",
                                "useForAllSections",
                                "scaffold",
                                "exposeNavigation",
                                "generatePageBuilderPage",
                                "defaultLandingPage",
                                "sidebarEnabled",
                                "sidebarAutoInject",
                                "hasArchive",
                                "showInRest"};

// Builds the item a test hands to set_selection(). The option list comes from the real
// _assignment_options() for the same folder flag and engine, so a key that does not belong to that
// combination is missing from the list and reaches the panel's fallback. The fields argument is
// JSON text holding the stored values; leaving it out means nothing is stored and the panel's
// defaults apply.
assignment::ItemSelection selection(bool is_dir, const char* selected, const char* engine,
                                    const char* fields = "{}") {
    assignment::ItemSelection item;
    item.display_path = is_dir ? "blog" : "about.html";
    // The std::string is needed because comparing two const char pointers with == compares
    // addresses, not text.
    item.status = std::string(selected) == "none" ? "Unmapped" : "Mapped";
    item.is_dir = is_dir;
    item.options = assignment::_assignment_options(is_dir, false, engine);
    item.selected = selected;
    item.fields = Json::parse(fields);
    // The order matters: "blog" comes first and is what the layoutSection field falls back to when
    // the stored section is not in this list, while "content/news" shows that a later entry can be
    // picked.
    item.sections = {{"Blog", "blog"}, {"News", "content/news"}};
    item.engine = engine;
    return item;
}

// Asks the panel about one known field after another and returns the names it shows, sorted, so
// that a comparison checks the whole set: a row too many fails just like a row too few.
QStringList shown_fields(const InspectorPanel& panel) {
    QStringList shown;
    for (const QString& field : kAllFields) {
        if (panel.is_field_shown(field)) {
            shown << field;
        }
    }
    shown.sort();
    return shown;
}

// Takes the list by value, so the caller's copy keeps its order. Expected rows can then be written
// in reading order and still match shown_fields().
QStringList sorted(QStringList list) {
    list.sort();
    return list;
}

// Unpacks one recorded emission: the first index picks the emission, the second its first
// argument. QSignalSpy stores arguments as QVariant, hence the value<AssignmentPayload>()
// conversion.
Json payload_json(const QSignalSpy& spy, int at) {
    return spy.at(at).at(0).value<AssignmentPayload>().to_json();
}

}  // namespace

// Drives one InspectorPanel through its public accessors and listens to assignmentChanged. Most
// paths start with set_selection(), which fills the form without emitting; an edit then updates
// rows and summary at once and starts the emission timer, and the payload follows when it runs out
// or when flush_pending_payload() is called. The two table-driven tests skip the timer and read
// the collected fields and shown rows directly.
class InspectorTest : public QObject {
    Q_OBJECT

  private slots:
    // Qt Test calls this before each test function and again before each data row, so no
    // selection, pending timer or error text carries over from one case to the next.
    void init() { panel_ = std::make_unique<InspectorPanel>(); }
    void cleanup() { panel_.reset(); }

    // The checks use isHidden() and not isVisible(), because the panel itself is never shown: a
    // child of an unshown parent reports isVisible() as false even when nothing has hidden it.
    void starts_empty_and_clears_on_an_empty_path() {
        QVERIFY(!panel_->empty_label()->isHidden());
        QVERIFY(panel_->form()->isHidden());
        QVERIFY(panel_->path_label()->isHidden());
        panel_->set_selection(selection(true, "section", "hugo"));
        QVERIFY(panel_->empty_label()->isHidden());
        QVERIFY(!panel_->form()->isHidden());
        QCOMPARE(panel_->path_label()->text(), QString("blog"));
        QCOMPARE(panel_->status_badge()->text(), QString("Mapped"));
        // An error is set first so that the last check proves something: with no error the label
        // would be hidden whether or not clear_selection() resets it.
        panel_->set_error("boom");
        panel_->clear_selection();
        QVERIFY(!panel_->empty_label()->isHidden());
        QVERIFY(panel_->form()->isHidden());
        QVERIFY(panel_->status_badge()->isHidden());
        QVERIFY(panel_->error_label()->isHidden());
    }

    // "post_type" is not offered for a page under hugo, so the panel selects the first option,
    // whose key is "none". Neither the filling nor this correction counts as an edit, so no
    // payload may follow.
    void filling_sends_nothing_and_unknown_keys_fall_back_to_the_first_option() {
        QSignalSpy sent(panel_.get(), &InspectorPanel::assignmentChanged);
        panel_->set_selection(selection(false, "post_type", "hugo"));
        QCOMPARE(panel_->mapping_box()->currentText(), QString("Unmapped"));
        QCOMPARE(panel_->current_key(), QString("none"));
        QCOMPARE(panel_->mapping_box()->count(), 4);
        // Waiting twice the delay leaves time for a wrongly started timer to fire; checking the
        // count straight away would pass even with one pending.
        QTest::qWait(InspectorPanel::EMIT_DELAY_MS * 2);
        QCOMPARE(sent.count(), 0);
    }

    // Clearing the box and typing six characters changes the text several times, yet one payload
    // goes out with the final text. The typed leading space is gone in it: " about" is sent as
    // "about".
    void a_burst_of_typing_sends_one_payload() {
        panel_->set_selection(selection(false, "landing", "hugo", R"({"slug": "old"})"));
        // The spy is attached after the selection is set, so it counts what the edits cause and
        // nothing else.
        QSignalSpy sent(panel_.get(), &InspectorPanel::assignmentChanged);
        QCOMPARE(panel_->emission_timer()->interval(), 150);
        QLineEdit* slug = panel_->text_field("slug");
        slug->clear();
        QTest::keyClicks(slug, " about");
        // Nothing may go out while typing; the timer being active shows that the payload is
        // pending and not lost.
        QCOMPARE(sent.count(), 0);
        QVERIFY(panel_->emission_timer()->isActive());
        QTRY_COMPARE(sent.count(), 1);
        // QTRY_COMPARE returns as soon as the count reaches 1, so a further wait is needed to
        // catch a second payload from the same burst.
        QTest::qWait(InspectorPanel::EMIT_DELAY_MS * 2);
        QCOMPARE(sent.count(), 1);
        // Comparing the dumped text pins the order of the keys as well as their values. The
        // selection stored only a slug, but defaultLandingPage and url are sent too, with their
        // empty defaults.
        QCOMPARE(
            payload_json(sent, 0).dump(),
            R"({"assignment":"landing","is_dir":false,"fields":{"slug":"about","defaultLandingPage":false,"url":""}})");
    }

    // The rows follow the new mapping immediately, which is why "index" is checked before any
    // waiting, while the payload comes after the delay.
    void changing_the_mapping_sends_the_new_key() {
        panel_->set_selection(selection(true, "none", "jekyll"));
        QSignalSpy sent(panel_.get(), &InspectorPanel::assignmentChanged);
        // Options are looked up by key, stored as the item's data, and not by their label.
        // findData() returns -1 for a key that is not offered, which would leave the box with no
        // current item.
        panel_->mapping_box()->setCurrentIndex(panel_->mapping_box()->findData("posts"));
        QVERIFY(panel_->is_field_shown("index"));
        QTRY_COMPARE(sent.count(), 1);
        QCOMPARE(payload_json(sent, 0).dump(),
                 R"({"assignment":"posts","is_dir":true,"fields":{"index":false,"name":""}})");
    }

    // Covers both ways a pending payload can end early: flushing sends it at once, selecting
    // another item discards it.
    void flush_sends_a_pending_payload_and_a_new_selection_drops_it() {
        panel_->set_selection(selection(false, "home", "hugo"));
        QSignalSpy sent(panel_.get(), &InspectorPanel::assignmentChanged);
        panel_->toggle("scaffold")->setChecked(true);
        // The count is checked without waiting, so the flush has to emit before it returns.
        panel_->flush_pending_payload();
        QCOMPARE(sent.count(), 1);
        QCOMPARE(payload_json(sent, 0)["fields"]["scaffold"], Json(true));
        // With nothing pending a flush must do nothing; the wait further down would also reveal a
        // timer the first flush had left running.
        panel_->flush_pending_payload();
        QCOMPARE(sent.count(), 1);

        // This edit is still pending when the next item is selected. The payload's JSON names no
        // path, so one sent late could be taken for an edit of the new item. The count therefore
        // stays at 1.
        panel_->toggle("scaffold")->setChecked(false);
        panel_->set_selection(selection(true, "assets", "hugo"));
        QTest::qWait(InspectorPanel::EMIT_DELAY_MS * 2);
        QCOMPARE(sent.count(), 1);
    }

    // Each row gives the stored fields and the exact JSON text expected back. Fields are chosen by
    // assignment and engine, not by which rows are visible, and absent values are filled with
    // defaults, so expected is often longer than fields.
    void collected_fields_data() {
        QTest::addColumn<bool>("is_dir");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("fields");
        QTest::addColumn<QString>("expected");
        // Written without the outer braces so that it can be joined to the fields that come before
        // it.
        const QString wp_sidebar_defaults =
            R"("sidebarEnabled":false,"sidebarAutoInject":true,"sidebarId":"primary-sidebar",)"
            R"("sidebarName":"Primary Sidebar","sidebarDescription":"Main theme sidebar widget area")";
        // An absent copySubdirs counts as true, unlike most other switches here, which default to
        // false. The static folder loses its surrounding spaces.
        QTest::newRow("assets, copySubdirs absent")
            << true << "assets"
            << "pelican.v4_11_plus"
            << R"({"pelicanStaticDir": " theme "})"
            << R"({"copySubdirs":true,"pelicanStaticDir":"theme"})";
        // A stored sidebarId that is blank is treated like a missing one and gives way to
        // "primary-sidebar". sidebarAutoInject defaults to true even though sidebarEnabled
        // defaults to false.
        QTest::newRow("posts under wordpress, sidebar defaults")
            << true << "posts"
            << "wordpress.v6_9_plus"
            << R"({"sidebarId": ""})"
            << R"({"index":false,"name":"",)" + wp_sidebar_defaults + "}";
        // Stored values need not be booleans: the text "yes" becomes true and null becomes false.
        // index and name are sent although visible_rows() expects their rows to be hidden for a
        // pelican section.
        QTest::newRow("section under pelican")
            << true << "section"
            << "pelican"
            << R"({"pelicanInclude": "tag, archives", "useForAllSections": "yes", "index": null})"
            << R"({"index":false,"name":"","pelicanTarget":"","useForAllSections":true,)"
               R"("pelicanInclude":"tag, archives","pelicanExclude":""})";
        // Stored and default values mix field by field: "Side" replaces the default sidebar name,
        // while the id and description, which were not stored, keep theirs.
        QTest::newRow("post type under wordpress")
            << true << "post_type"
            << "wordpress"
            << R"({"postType": "episode", "supports": "title, editor", "hasArchive": true,
                   "sidebarEnabled": true, "sidebarName": "Side"})"
            << R"({"postType":"episode","label":"","pluralLabel":"","postTypeSlug":"",)"
               R"("supports":"title, editor","hasArchive":true,"showInRest":false,)"
               R"("sidebarEnabled":true,"sidebarAutoInject":true,"sidebarId":"primary-sidebar",)"
               R"("sidebarName":"Side","sidebarDescription":"Main theme sidebar widget area"})";
        // Under hugo only the scaffold row is shown for this key, but the two other switches are
        // still sent, as false. No sidebar fields are included, in contrast to the wordpress rows
        // above.
        QTest::newRow("home elsewhere") << false << "home"
                                        << "hugo"
                                        << R"({"scaffold": true})"
                                        << R"({"scaffold":true,"exposeNavigation":false,)"
                                           R"("generatePageBuilderPage":false})";
        QTest::newRow("additional layout picks its section")
            << false << "additional_layout"
            << "hugo"
            << R"({"layoutSection": "content/news", "layoutName": "wide"})"
            << R"({"layoutSection":"content/news","layoutName":"wide"})";
        // "gone" matches neither section of the selection, so the box stays on the first one and
        // "blog" is what gets sent.
        QTest::newRow("additional layout with an unknown section takes the first")
            << false << "additional_layout"
            << "hugo"
            << R"({"layoutSection": "gone"})"
            << R"({"layoutSection":"blog","layoutName":""})";
        // The number 1 is accepted as true and goes out as a real boolean.
        QTest::newRow("search") << false << "search"
                                << ""
                                << R"({"exposeNavigation": 1})"
                                << R"({"exposeNavigation":true})";
        QTest::newRow("screenshot sends no fields") << false << "screenshot"
                                                    << "wordpress"
                                                    << "{}"
                                                    << "{}";
        QTest::newRow("none sends no fields") << true << "none"
                                              << "wordpress"
                                              << "{}"
                                              << "{}";
    }
    // Reads the fields straight from the panel, so the table runs without waiting for the timer.
    void collected_fields() {
        QFETCH(bool, is_dir);
        QFETCH(QString, key);
        QFETCH(QString, engine);
        QFETCH(QString, fields);
        QFETCH(QString, expected);
        // The toUtf8() temporaries live until the end of this full expression, which covers both
        // selection() and set_selection(). Storing their char pointers in variables first would
        // leave them dangling.
        panel_->set_selection(selection(is_dir, key.toUtf8(), engine.toUtf8(), fields.toUtf8()));
        // Checked before the fields, so that a key the engine does not offer is reported as a
        // fallback to another key and not as a puzzling difference in JSON.
        QCOMPARE(panel_->current_key(), key);
        QCOMPARE(QString::fromStdString(panel_->_collect_fields_for_assignment().dump()), expected);
    }

    // Each row lists every field expected to be visible for one mix of kind, key and engine; a
    // field left out of the list is expected to be hidden.
    void visible_rows_data() {
        QTest::addColumn<bool>("is_dir");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("fields");
        QTest::addColumn<QStringList>("shown");
        // The checkbox plus the four rows that depend on it. With the sidebar off, only
        // "sidebarEnabled" itself stays visible.
        const QStringList sidebar_on = {"sidebarEnabled", "sidebarAutoInject", "sidebarId",
                                        "sidebarName", "sidebarDescription"};
        QTest::newRow("unmapped folder") << true << "none"
                                         << "wordpress"
                                         << "{}" << QStringList{};
        QTest::newRow("assets under hugo") << true << "assets"
                                           << "hugo"
                                           << "{}" << QStringList{"copySubdirs"};
        QTest::newRow("assets under pelican")
            << true << "assets"
            << "pelican"
            << "{}" << QStringList{"copySubdirs", "pelicanStaticDir"};
        // Uses an engine id with a version suffix where the next row uses the bare name; both must
        // be recognised as jekyll.
        QTest::newRow("jekyll section") << true << "section"
                                        << "jekyll.v4_4_1_plus"
                                        << "{}" << QStringList{"index", "name"};
        QTest::newRow("jekyll posts") << true << "posts"
                                      << "jekyll"
                                      << "{}" << QStringList{"index", "name"};
        // Pelican replaces the index and name rows of a jekyll section with four of its own.
        QTest::newRow("pelican section") << true << "section"
                                         << "pelican"
                                         << "{}"
                                         << QStringList{"pelicanTarget", "useForAllSections",
                                                        "pelicanInclude", "pelicanExclude"};
        QTest::newRow("wordpress section, sidebar off") << true << "section"
                                                        << "wordpress"
                                                        << "{}" << QStringList{"sidebarEnabled"};
        // Seven post type rows and five sidebar rows, twelve in total, because the stored
        // sidebarEnabled is true.
        QTest::newRow("wordpress post type, sidebar on")
            << true << "post_type"
            << "wordpress"
            << R"({"sidebarEnabled": true})"
            << QStringList{"postType", "label",      "pluralLabel", "postTypeSlug",
                           "supports", "hasArchive", "showInRest"} +
                   sidebar_on;
        QTest::newRow("home under hugo") << false << "home"
                                         << "hugo"
                                         << "{}" << QStringList{"scaffold"};
        QTest::newRow("home under wordpress")
            << false << "home"
            << "wordpress"
            << R"({"sidebarEnabled": true})"
            << QStringList{"scaffold", "exposeNavigation", "generatePageBuilderPage"} + sidebar_on;
        QTest::newRow("landing under pelican") << false << "landing"
                                               << "pelican"
                                               << "{}" << QStringList{"slug", "url"};
        QTest::newRow("landing under wordpress")
            << false << "landing"
            << "wordpress"
            << "{}" << QStringList{"slug", "defaultLandingPage", "sidebarEnabled"};
        QTest::newRow("additional layout") << false << "additional_layout"
                                           << "astro"
                                           << "{}" << QStringList{"layoutSection", "layoutName"};
        // An empty list means that no field row may show. The exposeNavigation value is still
        // collected for "search", as the table above expects, so hiding a row does not remove its
        // value.
        QTest::newRow("search under wordpress keeps navigation hidden") << false << "search"
                                                                        << "wordpress"
                                                                        << "{}" << QStringList{};
    }
    void visible_rows() {
        QFETCH(bool, is_dir);
        QFETCH(QString, key);
        QFETCH(QString, engine);
        QFETCH(QString, fields);
        QFETCH(QStringList, shown);
        panel_->set_selection(selection(is_dir, key.toUtf8(), engine.toUtf8(), fields.toUtf8()));
        QCOMPARE(shown_fields(*panel_), sorted(shown));
    }

    // Hiding is purely visual: the values stay in the widgets and go out with the next payload, so
    // checking the box again loses nothing the user typed.
    void unchecking_sidebar_widgets_hides_its_rows_but_keeps_their_values() {
        panel_->set_selection(selection(false, "home", "wordpress.v6_9_plus",
                                        R"({"sidebarEnabled": true, "sidebarId": "side"})"));
        QVERIFY(panel_->is_field_shown("sidebarId"));
        QSignalSpy sent(panel_.get(), &InspectorPanel::assignmentChanged);
        panel_->toggle("sidebarEnabled")->setChecked(false);
        // The rows must be hidden as soon as the box is unchecked, before the payload is sent. The
        // field name is passed as the message so a failure tells which row it was.
        for (const char* field :
             {"sidebarAutoInject", "sidebarId", "sidebarName", "sidebarDescription"}) {
            QVERIFY2(!panel_->is_field_shown(field), field);
        }
        QTRY_COMPARE(sent.count(), 1);
        const Json fields = payload_json(sent, 0)["fields"];
        QCOMPARE(fields["sidebarEnabled"], Json(false));
        QCOMPARE(fields["sidebarId"], Json("side"));
        // sidebarAutoInject was never stored, so this is its default of true, sent even while the
        // sidebar is off.
        QCOMPARE(fields["sidebarAutoInject"], Json(true));
    }

    // The summary is rebuilt on each edit without waiting for the emission timer: the text is read
    // right after setText(). An empty slug reads "(required)" and is replaced once there is one.
    void summary_follows_the_fields() {
        panel_->set_selection(selection(false, "landing", "hugo"));
        QCOMPARE(panel_->summary_text(),
                 QString("- Moxal will copy this page into your generated site as a landing "
                         "page.\n- URL slug: (required)"));
        QVERIFY(!panel_->summary_body()->isHidden());
        panel_->text_field("slug")->setText("about");
        QVERIFY(panel_->summary_text().endsWith("- URL slug: about"));

        panel_->set_selection(selection(true, "assets", "hugo"));
        // Nothing was stored for copySubdirs, so both the checked box and the summary sentence
        // come from its default of true.
        QVERIFY(panel_->toggle("copySubdirs")->isChecked());
        QVERIFY(panel_->summary_text().endsWith("- Subfolders will be copied."));
    }

    void no_summary_for_unmapped_keys_data() {
        QTest::addColumn<QString>("key");
        QTest::newRow("none") << "none";
        QTest::newRow("unmapped") << "unmapped";
    }
    // Starts from a mapped key with a visible summary, so that hiding it has to be the result of
    // the change. Both "none" and "unmapped" count as unmapped.
    void no_summary_for_unmapped_keys() {
        QFETCH(QString, key);
        assignment::ItemSelection item = selection(true, "section", "hugo");
        // Appended by hand so that findData() is certain to find the "unmapped" key;
        // set_selection() has to come after it to fill the box with the extra entry.
        item.options.push_back({"Unmapped (old)", "unmapped"});
        panel_->set_selection(item);
        QVERIFY(!panel_->summary_body()->isHidden());
        panel_->mapping_box()->setCurrentIndex(panel_->mapping_box()->findData(key));
        QVERIFY(panel_->summary_body()->isHidden());
        QVERIFY(panel_->summary_text().isEmpty());
        // The height must be released as well, or a minimum left from the longer text would still
        // be set on the empty body.
        QCOMPARE(panel_->summary_body()->minimumHeight(), 0);
    }

    // The message is trimmed before it is shown, so a text of spaces counts as no error and hides
    // the line. Selecting an item also drops the error, even when the selection is the same as
    // before.
    void error_line() {
        panel_->set_selection(selection(false, "landing", "hugo"));
        panel_->set_error("  Landing pages need a slug.  ");
        QVERIFY(!panel_->error_label()->isHidden());
        QCOMPARE(panel_->error_label()->text(), QString("Landing pages need a slug."));
        panel_->set_error("   ");
        QVERIFY(panel_->error_label()->isHidden());
        panel_->set_error("again");
        panel_->set_selection(selection(false, "landing", "hugo"));
        QVERIFY(panel_->error_label()->isHidden());
    }

  private:
    std::unique_ptr<InspectorPanel> panel_;
};

MOXAL_UI_TEST_MAIN(InspectorTest)
#include "inspector_test.moc"
