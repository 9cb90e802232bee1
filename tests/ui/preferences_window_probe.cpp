// moxal-preferences-probe: shows the real preferences window (over a main
// window built by the application object, with the preferences of $HOME)
// and saves it as a PNG, for scripts/screenshots.sh.
//
//   moxal-preferences-probe PAGE OUT.png [popup]
//       PAGE: theme, general or help. With "popup" the Theme page's font size
//       list is open and the screen around the dialog is saved.
#include <QApplication>
#include <QElapsedTimer>
#include <QListView>
#include <QScreen>
#include <cstdio>
#include <memory>

#include "app/main_window_factory.h"
#include "app/moxal_application.h"
#include "ui/dialogs/preferences_window.h"
#include "ui/widgets/custom_combo_box.h"

using namespace moxal;

namespace {

void settle(int msecs) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < msecs) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
}

}  // namespace

int main(int argc, char** argv) {
    QApplication qt_app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("moxal"));
    QApplication::setApplicationDisplayName(QStringLiteral("Moxal"));
    const QStringList args = QApplication::arguments();
    const bool popup = args.size() == 4 && args[3] == "popup";
    if (args.size() != 3 && !popup) {
        std::fprintf(stderr, "usage: moxal-preferences-probe PAGE OUT.png [popup]\n");
        return 2;
    }
    MoxalApplication app(&qt_app);
    std::unique_ptr<QWidget> window(
        create_main_window(app, app.logger(), app.analytics(), QString()));
    window->show();
    ui::PreferencesWindow prefs(window.get(), args[1]);
    prefs.show();
    settle(700);
    if (!popup) {
        return prefs.grab().save(args[2]) ? 0 : 1;
    }
    prefs.font_size_box()->showPopup();
    settle(400);
    const QRect area =
        prefs.frameGeometry().united(prefs.font_size_box()->list_view()->frameGeometry());
    return prefs.screen()
                   ->grabWindow(0, area.x(), area.y(), area.width(), area.height())
                   .save(args[2])
               ? 0
               : 1;
}
