// The desktop program's entry point. Qt takes its own options from the
// command line; what remains may name one project package or folder to open
// (`moxal FILE`, as the desktop entry passes a double-clicked file).
#include <QApplication>
#include <QStringList>

#include "app/moxal_application.h"

int main(int argc, char** argv) {
    QApplication qt_app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("moxal"));
    QApplication::setApplicationDisplayName(QStringLiteral("Moxal"));
    const QStringList arguments = QApplication::arguments();
    moxal::MoxalApplication app(&qt_app);
    app.run(arguments.size() > 1 ? arguments.at(1) : QString());
    return QApplication::exec();
}
