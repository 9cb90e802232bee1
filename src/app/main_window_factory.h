// The one place that decides which window the start window hands over to.
#pragma once

class QString;
class QWidget;

namespace moxal {

class AnalyticsManager;
class Logger;
class MoxalApplication;

// A new, not yet shown main window. It opens `project` while it is built and
// says so when that fails; without one it opens the preference
// "last_project_path" silently.
QWidget* create_main_window(MoxalApplication& app, Logger& logger, AnalyticsManager& analytics,
                            const QString& project);

}  // namespace moxal
