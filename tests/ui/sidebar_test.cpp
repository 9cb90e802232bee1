// The project sidebar: junk folders and files stay out of the tree, the
// filter keeps matching names and loaded folders that hold them, selections
// reach the main window in the right order, the engine box and the folder
// fields answer as the main window expects.
#include <QDir>
#include <QFile>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTreeView>

#include "ui/theme/theme_controller.h"
#include "ui/widgets/custom_combo_box.h"
#include "ui/widgets/file_icon_provider.h"
#include "ui/widgets/junk_filter_proxy_model.h"
#include "ui/widgets/project_sidebar.h"
#include "ui_test_main.h"

using namespace moxal::ui;

namespace {

// Creates the missing parent folders, then an empty file; a file that exists is emptied. A failed
// QVERIFY leaves this helper only, and the caller goes on with the next path.
void touch(const QString& path) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
}

// A project folder whose "input" template holds real pages and the usual
// clutter of tools and caches.
void make_project(const QString& root) {
    // Three names directly under input are expected to survive: index.html, styles and vendor.
    // cache.PYC is there in capitals to show that the ending is matched in any case, and
    // project.json lies outside the input folder.
    for (const char* file :
         {"input/index.html", "input/styles/main.css", "input/vendor/lib.css",
          "input/node_modules/x/index.js", "input/dist/app.js", "input/.git/HEAD",
          "input/__pycache__/m.pyc", "input/thumbs.db", "input/cache.PYC", "input/.gitignore",
          "input/.DS_Store", "project.json"}) {
        touch(root + "/" + file);
    }
}

// The names the tree shows under `parent` (its root when invalid), sorted.
QStringList shown_names(const ProjectSidebar& sidebar, QModelIndex parent = {}) {
    // Before a project is set the tree has no model, which reads as no names.
    QAbstractItemModel* model = sidebar.tree()->model();
    if (model == nullptr) {
        return {};
    }
    // A failed lookup passed as the parent is invalid too and lists the root, so callers wait for
    // the folder's row before they ask for its children.
    if (!parent.isValid()) {
        parent = sidebar.tree()->rootIndex();
    }
    QStringList names;
    for (int row = 0; row < model->rowCount(parent); ++row) {
        names << model->index(row, 0, parent).data().toString();
    }
    // Sorted so that the expected lists do not depend on the order in which the model delivers its
    // rows.
    names.sort();
    return names;
}

// Needs a tree that has a model, so it is called after set_project_context(). It searches the
// first level only and gives an invalid index when the name is not there yet, which the retrying
// checks rely on. The callers look the index up again for each use, because an index may go stale
// when rows change.
QModelIndex shown_index(const ProjectSidebar& sidebar, const QString& name) {
    const QModelIndex root = sidebar.tree()->rootIndex();
    QAbstractItemModel* model = sidebar.tree()->model();
    for (int row = 0; row < model->rowCount(root); ++row) {
        const QModelIndex index = model->index(row, 0, root);
        if (index.data().toString() == name) {
            return index;
        }
    }
    return {};
}

}  // namespace

// Each function, and each data row, gets a new temporary project and a new sidebar without a main
// window. The tests set the project context, wait with the QTRY macros until the rows are loaded,
// then act on the widgets and check the rows or the emitted signals.
class SidebarTest : public QObject {
    Q_OBJECT

  private slots:
    void init() {
        dir_ = std::make_unique<QTemporaryDir>();
        make_project(dir_->path());
        sidebar_ = std::make_unique<ProjectSidebar>();
    }
    void cleanup() {
        // The sidebar goes first, so that its file model no longer looks at the folder when that
        // is deleted.
        sidebar_.reset();
        dir_.reset();
    }

    void shows_nothing_before_a_project() {
        QVERIFY(sidebar_->tree()->model() == nullptr);
        QVERIFY(sidebar_->project_dir().isEmpty());
    }

    void hides_junk_folders_and_files() {
        sidebar_->set_project_context(dir_->path(), "input", "Demo");
        QCOMPARE(sidebar_->input_dir(), QDir(dir_->path()).canonicalPath() + "/input");
        // The file-system model reads the folder on another thread.
        QTRY_COMPARE(shown_names(*sidebar_), (QStringList{"index.html", "styles", "vendor"}));
    }

    void input_folder_with_a_hidden_name_still_shows_its_files() {
        touch(dir_->path() + "/build/page.html");
        // The input folder is passed as an absolute path here and as a relative one elsewhere;
        // both are accepted. The junk rules must spare the root itself, since a proxy that
        // filtered it out would leave the tree nothing to be rooted at.
        sidebar_->set_project_context(dir_->path(), dir_->path() + "/build");
        QTRY_COMPARE(shown_names(*sidebar_), QStringList{"page.html"});
    }

    void missing_project_folder_clears_the_tree() {
        // A valid project comes first, so the second call has a folder and a model to clear.
        sidebar_->set_project_context(dir_->path(), "input");
        sidebar_->set_project_context(dir_->path() + "/nope", "input");
        QVERIFY(sidebar_->project_dir().isEmpty());
        QVERIFY(sidebar_->tree()->model() == nullptr);
    }

    void filter_data() {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<bool>("active");
        // styles was expanded before filtering, vendor never was.
        QTest::newRow("loaded folder holding a match") << "css" << QStringList{"styles"} << true;
        // The text is trimmed and compared without case: "  INDEX " finds index.html.
        QTest::newRow("upper case and blanks") << "  INDEX " << QStringList{"index.html"} << true;
        QTest::newRow("slash alone is no filter")
            << "/" << QStringList{"index.html", "styles", "vendor"} << false;
        QTest::newRow("backslash alone is no filter")
            << "\\" << QStringList{"index.html", "styles", "vendor"} << false;
        QTest::newRow("nothing matches") << "zzz" << QStringList{} << true;
    }
    void filter() {
        QFETCH(QString, filter);
        QFETCH(QStringList, expected);
        QFETCH(bool, active);
        sidebar_->set_project_context(dir_->path(), "input");
        QTRY_VERIFY(shown_index(*sidebar_, "styles").isValid());
        // Expanding makes the model read styles. The filter must not be typed before main.css has
        // arrived, or styles would hold no loaded match and vanish like vendor.
        sidebar_->tree()->expand(shown_index(*sidebar_, "styles"));
        QTRY_COMPARE(shown_names(*sidebar_, shown_index(*sidebar_, "styles")),
                     QStringList{"main.css"});

        sidebar_->search_input()->setText(filter);
        QCOMPARE(sidebar_->filter_active(), active);
        // No retry is needed: the rows are loaded by now and the filter takes effect at once.
        QCOMPARE(shown_names(*sidebar_), expected);
        // Still rooted at the input folder, never at the file system's root.
        QCOMPARE(sidebar_->file_model()->filePath(
                     sidebar_->proxy_model()->mapToSource(sidebar_->tree()->rootIndex())),
                 sidebar_->input_dir());
    }

    void allowed_paths_keep_their_folders() {
        sidebar_->set_project_context(dir_->path(), "input");
        QTRY_VERIFY(shown_index(*sidebar_, "styles").isValid());
        // The empty entry is ignored. The one real path keeps its folder styles in the tree, while
        // index.html and vendor go.
        sidebar_->set_allowed_paths({"", dir_->path() + "/input/styles/main.css"});
        QCOMPARE(shown_names(*sidebar_), QStringList{"styles"});
        // An empty list lifts the restriction; it does not hide everything.
        sidebar_->set_allowed_paths({});
        QCOMPARE(shown_names(*sidebar_), (QStringList{"index.html", "styles", "vendor"}));
    }

    void selecting_reports_items_then_files() {
        sidebar_->set_project_context(dir_->path(), "input");
        QTRY_VERIFY(shown_index(*sidebar_, "index.html").isValid());
        // Both signals write to one list, since two separate spies would not show which came
        // first. A folder reports 1 and sends no file signal; a file reports 0 and is then
        // followed by one.
        QStringList events;
        connect(sidebar_.get(), &ProjectSidebar::itemSelected, this,
                [&](const QString& path, bool is_dir) {
                    events << QString("item %1 %2").arg(QFileInfo(path).fileName()).arg(is_dir);
                });
        connect(sidebar_.get(), &ProjectSidebar::fileSelected, this,
                [&](const QString& path) { events << "file " + QFileInfo(path).fileName(); });

        sidebar_->tree()->setCurrentIndex(shown_index(*sidebar_, "styles"));
        QCOMPARE(events, QStringList{"item styles 1"});
        events.clear();
        sidebar_->tree()->setCurrentIndex(shown_index(*sidebar_, "index.html"));
        QCOMPARE(events, (QStringList{"item index.html 0", "file index.html"}));
    }

    void engine_box_lists_every_engine_in_order() {
        QStringList entries;
        for (int i = 0; i < sidebar_->engine_select()->count(); ++i) {
            entries << sidebar_->engine_select()->itemText(i);
        }
        QCOMPARE(entries, (QStringList{"WordPress", "Hugo", "Jekyll", "Eleventy", "Astro",
                                       "Pelican", "Publii"}));
    }

    void set_engine_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("emitted");
        QTest::newRow("known key") << "hugo"
                                   << "Hugo" << 1;
        QTest::newRow("trimmed and lower-cased") << " PUBLII "
                                                 << "Publii" << 1;
        // Not one of the accepted keys, so the box keeps its entry and nothing is emitted.
        QTest::newRow("unknown key leaves the box") << "11ty"
                                                    << "WordPress" << 0;
        QTest::newRow("empty selects WordPress, already shown") << ""
                                                                << "WordPress" << 0;
    }
    void set_engine() {
        QFETCH(QString, key);
        QFETCH(QString, shown);
        QFETCH(int, emitted);
        QCOMPARE(sidebar_->engine_select()->currentText(), QString("WordPress"));
        // The spy counts from its creation on, so it is set up right before the call. The signal
        // is expected only when the shown engine really changes.
        QSignalSpy changed(sidebar_.get(), &ProjectSidebar::engineChanged);
        sidebar_->set_engine(key);
        QCOMPARE(sidebar_->engine_select()->currentText(), shown);
        QCOMPARE(changed.count(), emitted);
    }

    void empty_engine_returns_to_wordpress() {
        sidebar_->set_engine("astro");
        // Created after the switch to Astro, so that only the way back is counted. The signal
        // carries the label shown in the box and not the lower-case key.
        QSignalSpy changed(sidebar_.get(), &ProjectSidebar::engineChanged);
        sidebar_->set_engine(QString());
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.at(0).at(0).toString(), QString("WordPress"));
    }

    void folder_fields_show_raw_values_and_ask_for_folders() {
        // "~/out" must stay as written: the home folder is not filled in for display.
        sidebar_->set_input_output_paths("input", "~/out");
        QCOMPARE(sidebar_->input_path()->text(), QString("input"));
        QCOMPARE(sidebar_->output_path()->toolTip(), QString("~/out"));
        QVERIFY(sidebar_->input_path()->isReadOnly());

        QSignalSpy input(sidebar_.get(), &ProjectSidebar::inputBrowseRequested);
        QSignalSpy output(sidebar_.get(), &ProjectSidebar::outputBrowseRequested);
        // The input count stays 0 here, which shows that each field asks for its own folder only.
        QTest::mouseDClick(sidebar_->output_path(), Qt::LeftButton);
        QCOMPARE(input.count(), 0);
        QCOMPARE(output.count(), 1);
        QTest::mouseDClick(sidebar_->input_path(), Qt::LeftButton);
        QCOMPARE(input.count(), 1);
    }

    void folder_icon_follows_the_appearance() {
        MoxalFileIconProvider provider(false);
        QVERIFY(!provider.folder_icon().isNull());
        // The cache key identifies an icon's content, so another key means that another icon is in
        // use. Comparing keys across calls works because the provider hands out the same stored
        // icon until the appearance changes.
        const qint64 light = provider.folder_icon().cacheKey();
        provider.set_dark(true);
        QVERIFY(provider.folder_icon().cacheKey() != light);
        QCOMPARE(provider.icon(QFileInfo(dir_->path())).cacheKey(),
                 provider.folder_icon().cacheKey());

        // The second argument is the folder to look for the pictures in. This one has none, and
        // the result is a null icon.
        MoxalFileIconProvider missing(false, dir_->path());
        QVERIFY(missing.folder_icon().isNull());
    }

    void sidebar_switches_folder_icons_with_the_theme() {
        // Created before the sidebar, so it outlives the sidebar that holds a pointer to it.
        ThemeController theme(qApp);
        ProjectSidebar sidebar(&theme);
        QVERIFY(!sidebar.icon_provider()->is_dark());
        // The signal is emitted by hand, so the sidebar has to follow its argument without the
        // controller's own setting being changed.
        emit theme.themeChanged(true);
        QVERIFY(sidebar.icon_provider()->is_dark());
        QCOMPARE(sidebar.file_model()->iconProvider(), sidebar.icon_provider());
    }

  private:
    std::unique_ptr<QTemporaryDir> dir_;
    // Declared after dir_, so it is also destroyed before the folder if cleanup() did not run.
    std::unique_ptr<ProjectSidebar> sidebar_;
};

MOXAL_UI_TEST_MAIN(SidebarTest)
#include "sidebar_test.moc"
