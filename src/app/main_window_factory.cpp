#include "app/main_window_factory.h"

#include "app/moxal_application.h"
#include "ui/windows/main_window.h"

namespace moxal {

QWidget* create_main_window(MoxalApplication& app, Logger& logger, AnalyticsManager& analytics) {
    return new ui::MainWindow(&app, &logger, &analytics);
}

}  // namespace moxal
