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
//   moxal-main-window-probe repaint PROJECT
//       Converts the project while asking the window to repaint every 10 ms,
//       and prints the longest time between two paints of the window while
//       the conversion ran (the window must never freeze).
//   moxal-main-window-probe state STATE PROJECT OUT.png
//       Saves a PNG of one of the window's states: "empty" (the project's
//       template folder is missing), "converting" (progress bar and log
//       panel mid-conversion), "failed" and "succeeded" (the dialog after a
//       conversion), "readonly" (PAGE given in $MOXAL_PROBE_PAGE is not UTF-8).
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFileSystemModel>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QTimer>
#include <QTreeView>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "app/main_window_factory.h"
#include "app/moxal_application.h"
#include "ui/widgets/conversion_log_panel.h"
#include "ui/widgets/conversion_progress.h"
#include "ui/widgets/inspector_panel.h"
#include "ui/widgets/junk_filter_proxy_model.h"
#include "ui/widgets/project_sidebar.h"
#include "ui/widgets/status_bar.h"
#include "ui/windows/conversion_runner.h"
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

// Records the time of each paint of the watched widget.
class PaintClock : public QObject {
  public:
    explicit PaintClock(QWidget* widget) { widget->installEventFilter(this); }
    void start() {
        clock_.start();
        last_ = 0;
        worst_ = 0;
        paints_ = 0;
    }
    qint64 worst() const { return worst_; }
    int paints() const { return paints_; }

  protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint && clock_.isValid()) {
            const qint64 now = clock_.elapsed();
            worst_ = std::max(worst_, now - last_);
            last_ = now;
            ++paints_;
        }
        return false;
    }

  private:
    QElapsedTimer clock_;
    qint64 last_ = 0;
    qint64 worst_ = 0;
    int paints_ = 0;
};

int run_repaint(ui::MainWindow* window, const QString& project) {
    window->open_project_folder(project, QStringLiteral("Open Project"));
    if (!window->session().has_project()) {
        std::fprintf(stderr, "could not open %s\n", qPrintable(project));
        return 1;
    }
    wait_until([] { return false; }, 500);
    // The status bar's progress bar is what must keep moving.
    QWidget* watched = window->statusBarObj();
    PaintClock clock(watched);
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, watched, [watched] { watched->update(); });
    ticker.start(10);
    // The outcome dialog would wait for a click: the window does not hear
    // the end of the conversion here, this probe does.
    window->conversion_runner()->disconnect(window);
    bool finished = false;
    bool succeeded = false;
    QObject::connect(window->conversion_runner(), &ui::ConversionRunner::finished, &ticker,
                     [&](const ui::ConversionOutcome& outcome) {
                         finished = true;
                         succeeded = outcome.kind == ui::ConversionOutcome::Kind::Succeeded;
                     });
    QElapsedTimer total;
    total.start();
    clock.start();
    window->onConvertTheme();
    if (!wait_until([&] { return finished; }, 600000)) {
        std::fprintf(stderr, "the conversion did not finish\n");
        return 1;
    }
    std::printf("conversion: %.1f s, %s\n", total.elapsed() / 1000.0,
                succeeded ? "succeeded" : "failed");
    std::printf("paints: %d\n", clock.paints());
    std::printf("worst repaint gap: %lld ms\n", static_cast<long long>(clock.worst()));
    return succeeded ? 0 : 1;
}

// The active dialog once one opens, else the window.
QWidget* wait_for_dialog(QWidget* fallback) {
    wait_until([] { return QApplication::activeModalWidget() != nullptr; }, 120000);
    QWidget* dialog = QApplication::activeModalWidget();
    return dialog ? dialog : fallback;
}

int run_state(ui::MainWindow* window, const QString& state, const QString& project,
              const QString& out) {
    window->open_project_folder(project, QStringLiteral("Open Project"));
    wait_until([] { return false; }, 400);
    QWidget* target = window;
    if (state == "converting") {
        window->log_panel()->show();
        window->onConvertTheme();
        wait_until(
            [&] {
                return window->conversion_progress()->bar()->value() >= 2 ||
                       window->log_panel()->text()->blockCount() > 3;
            },
            120000);
        wait_until([] { return false; }, 300);
    } else if (state == "failed" || state == "succeeded") {
        QTimer::singleShot(0, window, [window] { window->onConvertTheme(); });
        target = wait_for_dialog(window);
        wait_until([] { return false; }, 300);
        const bool saved = target->grab().save(out);
        if (auto* dialog = qobject_cast<QDialog*>(target)) {
            dialog->reject();
        }
        return saved ? 0 : 1;
    } else if (state == "readonly") {
        const QString page = qEnvironmentVariable("MOXAL_PROBE_PAGE");
        if (!select_page(window, page)) {
            std::fprintf(stderr, "could not select %s\n", qPrintable(page));
            return 1;
        }
        wait_until([] { return false; }, 300);
    } else if (state != "empty") {
        std::fprintf(stderr, "unknown state %s\n", qPrintable(state));
        return 2;
    }
    const bool saved = target->grab().save(out);
    window->onCancelConversion();
    return saved ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication qt_app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("moxal"));
    QApplication::setApplicationDisplayName(QStringLiteral("Moxal"));
    const QStringList args = QApplication::arguments();
    const bool timing = args.size() >= 3 && args[1] == "time";
    const bool shot = args.size() == 5 && args[1] == "shot";
    const bool repaint = args.size() == 3 && args[1] == "repaint";
    const bool state = args.size() == 5 && args[1] == "state";
    if (!timing && !shot && !repaint && !state) {
        std::fprintf(stderr,
                     "usage: moxal-main-window-probe time PACKAGE [RUNS]\n"
                     "       moxal-main-window-probe shot PACKAGE PAGE OUT.png\n"
                     "       moxal-main-window-probe repaint PROJECT\n"
                     "       moxal-main-window-probe state STATE PROJECT OUT.png\n");
        return 2;
    }
    MoxalApplication app(&qt_app);
    std::unique_ptr<QWidget> widget(
        create_main_window(app, app.logger(), app.analytics(), QString()));
    auto* window = static_cast<ui::MainWindow*>(widget.get());
    window->resize(1280, 800);
    window->show();
    wait_until([&] { return window->isVisible(); }, 2000);
    if (repaint) {
        return run_repaint(window, args[2]);
    }
    if (state) {
        return run_state(window, args[2], args[3], args[4]);
    }
    return timing ? run_time(window, args[2], args.size() > 3 ? args[3].toInt() : 10)
                  : run_shot(window, args[2], args[3], args[4]);
}
