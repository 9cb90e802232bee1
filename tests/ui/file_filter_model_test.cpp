// The file tree's filter model stays a consistent item model while folders
// load, files come and go on disk and the filter text, the allowed paths, the
// tree's root and the sort order change: QAbstractItemModelTester checks every
// signal and answer of the proxy, and each step also checks what the tree
// would show.
#include <QAbstractItemModelTester>
#include <QDir>
#include <QFile>
#include <QFileSystemModel>
#include <QTemporaryDir>
#include <memory>

#include "ui/widgets/junk_filter_proxy_model.h"
#include "ui_test_main.h"

using namespace moxal::ui;

namespace {

bool touch(const QString& path) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly);
}

}  // namespace

class FileFilterModelTest : public QObject {
    Q_OBJECT

  private slots:
    void init() {
        dir_ = std::make_unique<QTemporaryDir>();
        input_ = dir_->path() + "/input";
        for (const char* file :
             {"index.html", "about.html", "styles/main.css", "styles/print.css", "blog/list.html",
              "node_modules/x/index.js", ".git/HEAD", "cache.pyc", "Thumbs.db"}) {
            QVERIFY(touch(input_ + "/" + file));
        }
        model_ = std::make_unique<QFileSystemModel>();
        model_->setReadOnly(true);
        model_->setFilter(QDir::AllEntries | QDir::NoDotAndDotDot);
        proxy_ = std::make_unique<JunkFilterProxyModel>();
        proxy_->setSourceModel(model_.get());
        // The tester walks the whole model: the allowed paths keep it to the
        // template folder (and the folders above it) instead of the disk.
        proxy_->set_allowed_paths({input_});
        proxy_->set_root_path(input_);
        tester_ = std::make_unique<QAbstractItemModelTester>(
            proxy_.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);

        model_->setRootPath(input_);
        // Reads the root and its two folders, as a user expanding them would.
        for (const QString& folder : {input_, input_ + "/styles", input_ + "/blog"}) {
            model_->fetchMore(model_->index(folder));
        }
        QTRY_VERIFY(model_->rowCount(model_->index(input_ + "/styles")) == 2);
        QTRY_VERIFY(model_->rowCount(model_->index(input_ + "/blog")) == 1);
        QTRY_COMPARE(shown(), (QStringList{"about.html", "blog", "index.html", "styles"}));
    }

    void cleanup() {
        tester_.reset();
        proxy_.reset();
        model_.reset();
        dir_.reset();
    }

    void stays_consistent_through_filter_changes_data() {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("allowed");
        QTest::addColumn<QStringList>("expected");
        const QStringList everything{"about.html", "blog", "index.html", "styles"};
        QTest::newRow("name match") << "index" << QStringList{"."} << QStringList{"index.html"};
        QTest::newRow("folder kept for a loaded child")
            << "print" << QStringList{"."} << QStringList{"styles"};
        QTest::newRow("matches nothing") << "zzz" << QStringList{"."} << QStringList{};
        QTest::newRow("allowed folder") << "" << QStringList{"styles"} << QStringList{"styles"};
        QTest::newRow("allowed file and filter")
            << "html" << QStringList{"blog/list.html", "about.html"}
            << QStringList{"about.html", "blog"};
        QTest::newRow("template folder") << "" << QStringList{"."} << everything;
    }
    void stays_consistent_through_filter_changes() {
        QFETCH(QString, filter);
        QFETCH(QStringList, allowed);
        QFETCH(QStringList, expected);
        QStringList absolute;
        for (const QString& path : allowed) {
            absolute << input_ + "/" + path;
        }
        proxy_->set_allowed_paths(absolute);
        proxy_->set_filter_text(filter);
        QCOMPARE(shown(), expected);
        // And back: the same rows as before.
        proxy_->set_allowed_paths({input_});
        proxy_->set_filter_text(QString());
        QCOMPARE(shown(), (QStringList{"about.html", "blog", "index.html", "styles"}));
    }

    void stays_consistent_while_files_change_on_disk() {
        QVERIFY(touch(input_ + "/contact.html"));
        QVERIFY(touch(input_ + "/dist/app.js"));
        QTRY_COMPARE(shown(),
                     (QStringList{"about.html", "blog", "contact.html", "index.html", "styles"}));
        QVERIFY(QFile::rename(input_ + "/about.html", input_ + "/team.html"));
        QTRY_COMPARE(shown(),
                     (QStringList{"blog", "contact.html", "index.html", "styles", "team.html"}));
        QVERIFY(QFile::remove(input_ + "/contact.html"));
        QVERIFY(QDir(input_ + "/blog").removeRecursively());
        QTRY_COMPARE(shown(), (QStringList{"index.html", "styles", "team.html"}));
    }

    void stays_consistent_when_sorted_and_rooted_elsewhere() {
        proxy_->sort(0, Qt::DescendingOrder);
        // Folders before files, both in natural order of their names.
        // Descending reverses the whole order.
        QCOMPARE(shown(false), (QStringList{"index.html", "about.html", "styles", "blog"}));
        proxy_->sort(0, Qt::AscendingOrder);
        QCOMPARE(shown(false), (QStringList{"blog", "styles", "about.html", "index.html"}));

        // A root inside a hidden folder is still shown with what it holds.
        proxy_->set_root_path(input_ + "/node_modules");
        model_->fetchMore(model_->index(input_ + "/node_modules"));
        QTRY_COMPARE(shown_under(input_ + "/node_modules"), QStringList{"x"});
        proxy_->set_root_path(input_);
        QCOMPARE(shown(), (QStringList{"about.html", "blog", "index.html", "styles"}));
    }

  private:
    // The names under `folder` in the proxy, sorted unless `sorted` is false
    // (then in the proxy's own order).
    QStringList shown_under(const QString& folder, bool sorted = true) const {
        const QModelIndex parent = proxy_->mapFromSource(model_->index(folder));
        QStringList names;
        for (int row = 0; row < proxy_->rowCount(parent); ++row) {
            names << proxy_->index(row, 0, parent).data().toString();
        }
        if (sorted) {
            names.sort();
        }
        return names;
    }
    QStringList shown(bool sorted = true) const { return shown_under(input_, sorted); }

    std::unique_ptr<QTemporaryDir> dir_;
    QString input_;
    std::unique_ptr<QFileSystemModel> model_;
    std::unique_ptr<JunkFilterProxyModel> proxy_;
    std::unique_ptr<QAbstractItemModelTester> tester_;
};

MOXAL_UI_TEST_MAIN(FileFilterModelTest)
#include "file_filter_model_test.moc"
