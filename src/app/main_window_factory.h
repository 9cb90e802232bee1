// The one place that decides which window the start window hands over to.
#pragma once

class QWidget;

namespace moxal {

class AnalyticsManager;
class Logger;
class MoxalApplication;

// A new, not yet shown main window. It opens the preference
// "last_project_path" while it is built.
QWidget* create_main_window(MoxalApplication& app, Logger& logger, AnalyticsManager& analytics);

}  // namespace moxal
