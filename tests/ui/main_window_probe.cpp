// moxal-main-window-probe: drives the real main window (built by the
// application object, with the preferences of $HOME) outside the test suites.
//
//   moxal-main-window-probe time PACKAGE [RUNS]
//       Times opening the package until the file tree lists the input folder
//       and the inspector shows the selected home page; prints one line per
//       run (the first one in a fresh window) and the median of the others.
//   moxal-main-window-probe shot PACKAGE PAGE OUT.png
//       Opens the package, selects PAGE (relative to the source root) and
//       saves the window as a PNG.
#include <QApplication>
#include <QElapsedTimer>
#include <QFileSystemModel>
#include <QLabel>
#include <QTreeView>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "app/main_window_factory.h"
#include "app/moxal_application.h"
#include "ui/widgets/inspector_panel.h"
#include "ui/widgets/junk_filter_proxy_model.h"
#include "ui/widgets/project_sidebar.h"
#include "ui/windows/main_window.h"
#include "ui/windows/startup_window_recent.h"

using namespace moxal;

namespace {

// Runs the event loop until `ready` holds or `limit_ms` pass.
template <typename Ready>
bool wait_until(Ready ready, int limit_ms = 10000) {
    QElapsedTimer clock;
    clock.start();
    while (!ready()) {
        if (clock.elapsed() > limit_ms) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 2);
    }
    return true;
}

// Makes the page the tree's current item once the tree lists it.
bool select_page(ui::MainWindow* window, const QString& relative) {
    ui::ProjectSidebar* sidebar = window->projectSidebar();
    const QString path = ui::from_fs_path(*window->session().source_root()) + "/" + relative;
    QModelIndex index;
    const bool listed = wait_until([&] {
        const QModelIndex root = sidebar->tree()->rootIndex();
        index = sidebar->proxy_model()->mapFromSource(sidebar->file_model()->index(path));
        return index.isValid() && sidebar->proxy_model()->rowCount(root) > 0;
    });
    if (!listed) {
        return false;
    }
    sidebar->tree()->setCurrentIndex(index);
    return wait_until([&] { return window->inspectorPanel()->path_label()->text() == relative; });
}

double open_once(ui::MainWindow* window, const QString& package) {
    QElapsedTimer clock;
    clock.start();
    window->open_project_folder(package, QStringLiteral("Open Project"));
    if (!window->session().has_project() || !select_page(window, "index.html")) {
        return -1;
    }
    return clock.nsecsElapsed() / 1e9;
}

int run_time(ui::MainWindow* window, const QString& package, int runs) {
    std::vector<double> warm;
    for (int i = 0; i < runs; ++i) {
        const double seconds = open_once(window, package);
        if (seconds < 0) {
            std::fprintf(stderr, "open %d: the project did not load\n", i + 1);
            return 1;
        }
        std::printf("open %d%s: %.3f s\n", i + 1, i == 0 ? " (fresh window)" : "", seconds);
        if (i > 0) {
            warm.push_back(seconds);
        }
    }
    if (!warm.empty()) {
        std::sort(warm.begin(), warm.end());
        std::printf("median of reopenings: %.3f s\n", warm[warm.size() / 2]);
    }
    return 0;
}

int run_shot(ui::MainWindow* window, const QString& package, const QString& page,
             const QString& out) {
    window->open_project_folder(package, QStringLiteral("Open Project"));
    if (!window->session().has_project() || !select_page(window, page)) {
        std::fprintf(stderr, "could not select %s\n", qPrintable(page));
        return 1;
    }
    // The section folder open, so that the tree shows its pages.
    ui::ProjectSidebar* sidebar = window->projectSidebar();
    const QString blog = ui::from_fs_path(*window->session().source_root()) + "/blog";
    sidebar->tree()->expand(
        sidebar->proxy_model()->mapFromSource(sidebar->file_model()->index(blog)));
    // Let the tree read the expanded folders and the status bar settle.
    wait_until([] { return false; }, 600);
    return window->grab().save(out) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication qt_app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("moxal"));
    QApplication::setApplicationDisplayName(QStringLiteral("Moxal"));
    const QStringList args = QApplication::arguments();
    const bool timing = args.size() >= 3 && args[1] == "time";
    const bool shot = args.size() == 5 && args[1] == "shot";
    if (!timing && !shot) {
        std::fprintf(stderr,
                     "usage: moxal-main-window-probe time PACKAGE [RUNS]\n"
                     "       moxal-main-window-probe shot PACKAGE PAGE OUT.png\n");
        return 2;
    }
    MoxalApplication app(&qt_app);
    std::unique_ptr<QWidget> widget(create_main_window(app, app.logger(), app.analytics()));
    auto* window = static_cast<ui::MainWindow*>(widget.get());
    window->resize(1280, 800);
    window->show();
    wait_until([&] { return window->isVisible(); }, 2000);
    return timing ? run_time(window, args[2], args.size() > 3 ? args[3].toInt() : 10)
                  : run_shot(window, args[2], args[3], args[4]);
}
