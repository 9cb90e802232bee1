// The desktop program's entry point; command-line arguments go to Qt only.
#include <QApplication>

#include "app/moxal_application.h"

int main(int argc, char** argv) {
    QApplication qt_app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("moxal"));
    QApplication::setApplicationDisplayName(QStringLiteral("Moxal"));
    moxal::MoxalApplication app(&qt_app);
    app.run();
    return QApplication::exec();
}
