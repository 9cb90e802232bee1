// moxal-update-dialog-probe: shows the update dialog over a main window built
// by the application object (appearance from the preferences of $HOME) and
// saves the message box as a PNG, for scripts/screenshots.sh.
//
//   moxal-update-dialog-probe available|required OUT.png
#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <cstdio>
#include <memory>

#include "app/main_window_factory.h"
#include "app/moxal_application.h"
#include "ui/dialogs/update_dialog.h"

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
    if (args.size() != 3 || (args[1] != "available" && args[1] != "required")) {
        std::fprintf(stderr, "usage: moxal-update-dialog-probe available|required OUT.png\n");
        return 2;
    }
    const bool required = args[1] == "required";
    MoxalApplication app(&qt_app);
    std::unique_ptr<QWidget> window(
        create_main_window(app, app.logger(), app.analytics(), QString()));
    window->show();
    const UpdateInfo info{"1.2.0",
                          0,
                          required ? "1.2.0" : "0.0.0",
                          "https://moxal.app/notes/1.2.0",
                          "https://moxal.app/download",
                          required};
    ui::UpdateDialog dialog(info, window.get());
    const ui::UpdateDialog::Box built = dialog.build_box();
    built.box->show();
    settle(700);
    return built.box->grab().save(args[2]) ? 0 : 1;
}
