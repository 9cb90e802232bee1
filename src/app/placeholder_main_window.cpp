/*
 * Builds a window with one central panel that shows a heading and the path stored under
 * last_project_path, which is read once at construction, so a later change of the preference
 * doesn't reach the label.
 */
#include "app/placeholder_main_window.h"

#include <QLabel>
#include <QVBoxLayout>

#include "ui/application_context.h"
#include "ui/preferences_access.h"
#include "ui/widgets/status_bar.h"

namespace moxal {

PlaceholderMainWindow::PlaceholderMainWindow(ui::ApplicationContext* app, QWidget* parent)
    : ui::FramelessWindow(parent), project_path_(ui::pref_text(app->prefs(), "last_project_path")) {
    setWindowTitle(QStringLiteral("Moxal"));
    resize(1100, 720);

    auto* body = new QWidget(this);
    body->setObjectName(QStringLiteral("MainPreviewPanel"));
    // Lets a style sheet paint the background of this plain widget.
    body->setAttribute(Qt::WA_StyledBackground, true);
    auto* column = new QVBoxLayout(body);
    column->setContentsMargins(32, 32, 32, 32);
    column->setSpacing(8);
    auto* title = new QLabel(QStringLiteral("Project"), body);
    title->setObjectName(QStringLiteral("PanelTitle"));
    auto* path = new QLabel(project_path_, body);
    path->setObjectName(QStringLiteral("AssignmentsPath"));
    path->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(title);
    column->addWidget(path);
    // Takes up the spare height, so the labels stay at the top.
    column->addStretch();
    setCentralWidget(body);
    setStatusBar(new ui::MoxalStatusBar(this));
}

}  // namespace moxal
