/*
 * Builds the main window without a Qt parent, so whoever calls this has to own and delete the
 * result.
 */
#include "app/main_window_factory.h"

#include <QString>

#include "app/moxal_application.h"
#include "ui/windows/main_window.h"

namespace moxal {

QWidget* create_main_window(MoxalApplication& app, Logger& logger, AnalyticsManager& analytics,
                            const QString& project) {
    return new ui::MainWindow(&app, &logger, &analytics, nullptr, project);
}

}  // namespace moxal
