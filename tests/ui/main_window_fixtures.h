// Shared pieces of the main window tests: the bundled example as a project
// folder and as a package, a window over a test context, selecting a path
// in the sidebar's tree, and answering the next message box.
#pragma once

#include <QAbstractButton>
#include <QFileSystemModel>
#include <QLabel>
#include <QMessageBox>
#include <QTreeView>
#include <QtTest>
#include <memory>
#include <sstream>

#include "core/log/analytics.h"
#include "core/log/logger.h"
#include "core/util/fs_utils.h"
#include "ui/widgets/junk_filter_proxy_model.h"
#include "ui/widgets/project_sidebar.h"
#include "ui/windows/main_window.h"
#include "ui_fixtures.h"

#ifndef MOXAL_SOURCE_DIR
#error "MOXAL_SOURCE_DIR must name the source tree"
#endif

namespace moxal::test {

namespace fs = std::filesystem;

// The example project copied into `dir` as "demo.moxalproj" (without its
// output folder) and packed as "demo-pack.moxalproj".
struct ExampleProject {
    explicit ExampleProject(const QString& dir) {
        folder = dir + "/demo.moxalproj";
        fs_utils::copy_tree(fs::path(MOXAL_SOURCE_DIR) / "examples" / "moxal-demo",
                            ui::to_fs_path(folder));
        fs_utils::remove_tree(ui::to_fs_path(folder + "/output"));
        package = dir + "/demo-pack.moxalproj";
        package::write_moxalproj_package(ui::to_fs_path(folder), ui::to_fs_path(package));
    }
    QString folder;
    QString package;
};

// A main window with its own logger and analytics recorder.
struct WindowUnderTest {
    explicit WindowUnderTest(TestContext& context)
        : analytics(analytics_out),
          window(std::make_unique<ui::MainWindow>(&context, &logger, &analytics)) {}
    ui::MainWindow* operator->() const { return window.get(); }

    RecordingLogger logger;
    std::ostringstream analytics_out;
    AnalyticsManager analytics;
    std::unique_ptr<ui::MainWindow> window;
};

inline Json read_json(const QString& path) {
    return read_json_object_or_empty(ui::to_fs_path(path));
}

// A JSON file as stored inside a package.
inline Json packaged_json(const QString& package_file, const char* name) {
    fs_utils::TempDir out("moxal-ui-check-");
    package::unpack_moxalproj_package(ui::to_fs_path(package_file), out.path());
    return read_json_object_or_empty(out.path() / name);
}

// Makes `path` the current item of the sidebar's tree, once the file-system
// model has read its folder; false when it never shows up.
inline bool select_in_tree(ui::ProjectSidebar* sidebar, const QString& path) {
    QModelIndex index;
    for (int i = 0; i < 200 && !index.isValid(); ++i) {
        index = sidebar->proxy_model()->mapFromSource(sidebar->file_model()->index(path));
        if (!index.isValid()) {
            QTest::qWait(10);
        }
    }
    if (!index.isValid()) {
        return false;
    }
    sidebar->tree()->setCurrentIndex(index);
    return true;
}

// Presses the button with `text` in the next message box that opens, and
// records its title and text.
class MessageBoxAnswer {
  public:
    explicit MessageBoxAnswer(QString button_text) : button_text_(std::move(button_text)) {
        QObject::connect(&timer_, &QTimer::timeout, [this] { poll(); });
        timer_.start(10);
    }
    bool answered() const { return answered_; }
    QString title() const { return title_; }
    QString text() const { return text_; }

  private:
    void poll() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || answered_ || !box->isVisible()) {
            return;
        }
        answered_ = true;
        timer_.stop();
        title_ = box->windowTitle();
        text_ = box->text();
        for (QAbstractButton* button : box->buttons()) {
            if (button->text().remove('&') == button_text_) {
                button->click();
                return;
            }
        }
        box->reject();
    }

    QString button_text_;
    QTimer timer_;
    bool answered_ = false;
    QString title_;
    QString text_;
};

}  // namespace moxal::test
