/*
 * Builds the sidebar's controls and keeps a file tree rooted at the project's input folder. Files
 * pass from the file system model through the filtering proxy to the tree, so an index from the
 * tree must be mapped back before the file model can read it. Setting a project stores its paths,
 * then either roots the tree or detaches it and shows the empty state. A change of the filter
 * roots the tree again from those stored paths. Choices of the user leave as signals; the sidebar
 * opens no file or dialog itself.
 */
#include "ui/widgets/project_sidebar.h"

#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTreeView>
#include <QVBoxLayout>

#include "core/engine_keys.h"
#include "ui/theme/theme_controller.h"
#include "ui/widgets/custom_combo_box.h"
#include "ui/widgets/file_icon_provider.h"
#include "ui/widgets/junk_filter_proxy_model.h"

namespace moxal::ui {

namespace {

// Only the user's own home is expanded: "~/site" becomes the home path plus "/site", while
// "~other/site" comes back unchanged.
QString expand_home(const QString& path) {
    if (path == "~" || path.startsWith("~/")) {
        return QDir::homePath() + path.mid(1);
    }
    return path;
}

QLabel* section_title(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName("SectionTitle");
    return label;
}

QLineEdit* path_field(const char* object_name, QWidget* parent) {
    auto* field = new QLineEdit(parent);
    field->setObjectName(object_name);
    field->setReadOnly(true);
    return field;
}

QString label_of(const EngineInfo& engine) {
    return QString::fromUtf8(engine.label.data(), qsizetype(engine.label.size()));
}

// The engine box's label of a key: the known label, else the key in title
// case; an empty key stands for the default engine.
QString engine_label_for(const QString& key) {
    const std::string text = key.isEmpty() ? std::string(kDefaultEngineKey) : key.toStdString();
    if (const EngineInfo* engine = find_engine(text)) {
        return label_of(*engine);
    }
    return QString::fromStdString(title_case(text));
}

}  // namespace

const QStringList& ProjectSidebar::engine_labels() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const QStringList labels = [] {
        QStringList list;
        for (const EngineInfo* engine : engines_in_sidebar_order()) {
            list << label_of(*engine);
        }
        return list;
    }();
    return labels;
}

// Without a theme the icons start in their light form. The icon provider exists before build_tree
// hands it to the model, and build_ui must run first because build_tree sets up the tree it
// creates.
ProjectSidebar::ProjectSidebar(ThemeController* theme, QWidget* parent)
    : QWidget(parent),
      icon_provider_(std::make_unique<MoxalFileIconProvider>(theme && theme->current_dark())) {
    // Lets the style sheet paint the panel's background.
    setAttribute(Qt::WA_StyledBackground, true);
    build_ui();
    build_tree();
    if (theme != nullptr) {
        connect(theme, &ThemeController::themeChanged, this, &ProjectSidebar::_on_theme_changed);
    }
}

ProjectSidebar::~ProjectSidebar() {
    // The model (and its reader thread) goes first: the icon provider it
    // uses is a member and dies after this body.
    detach_model();
    // Deleted by hand although the sidebar is its parent: Qt would delete it only in the base
    // class destructor, after the members are gone.
    delete model_;
    model_ = nullptr;
}

void ProjectSidebar::build_ui() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(6);

    layout->addWidget(section_title("TARGET PLATFORM", this));
    engine_select_ = new ChevronComboBox(this);
    engine_select_->setObjectName("EngineSelect");
    engine_select_->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    engine_select_->addItems(engine_labels());
    // Connected after the entries are added, so that the first one becoming current is not
    // reported as a change of engine.
    connect(engine_select_, &QComboBox::currentTextChanged, this, &ProjectSidebar::engineChanged);
    layout->addWidget(engine_select_);

    layout->addWidget(section_title("SOURCE FOLDER", this));
    input_path_ = path_field("InputPath", this);
    // A line edit has no double-click signal, so eventFilter watches both path fields.
    input_path_->installEventFilter(this);
    layout->addWidget(input_path_);

    layout->addWidget(section_title("EXPORT FOLDER", this));
    output_path_ = path_field("OutputPath", this);
    output_path_->installEventFilter(this);
    layout->addWidget(output_path_);

    search_input_ = new QLineEdit(this);
    search_input_->setObjectName("SidebarSearch");
    search_input_->setPlaceholderText("Filter files");
    search_input_->setClearButtonEnabled(true);
    // Clearing the field in reset_view comes through here too, not just typing.
    connect(search_input_, &QLineEdit::textChanged, this, &ProjectSidebar::set_filter_text);
    layout->addWidget(search_input_);

    tree_ = new QTreeView(this);
    tree_->setObjectName("ProjectFileTree");

    // Shown instead of the tree while the project has no template folder.
    empty_state_ = new QWidget(this);
    empty_state_->setObjectName("SidebarEmptyState");
    auto* empty_layout = new QVBoxLayout(empty_state_);
    empty_layout->setContentsMargins(6, 24, 6, 6);
    auto* empty_label = new QLabel("No template folder", empty_state_);
    empty_label->setObjectName("SidebarEmptyLabel");
    empty_label->setAlignment(Qt::AlignCenter);
    choose_folder_button_ =
        new QPushButton(QString::fromUtf8("Choose Template Folder\u2026"), empty_state_);
    choose_folder_button_->setObjectName("ChooseTemplateFolderButton");
    connect(choose_folder_button_, &QPushButton::clicked, this,
            &ProjectSidebar::chooseTemplateFolderRequested);
    empty_layout->addWidget(empty_label);
    empty_layout->addWidget(choose_folder_button_, 0, Qt::AlignHCenter);
    empty_layout->addStretch(1);

    tree_stack_ = new QStackedWidget(this);
    // The first page added becomes the current one, so the tree is what shows at first.
    tree_stack_->addWidget(tree_);
    tree_stack_->addWidget(empty_state_);
    layout->addWidget(tree_stack_, 1);
}

void ProjectSidebar::build_tree() {
    model_ = new QFileSystemModel(this);
    model_->setReadOnly(true);
    // No QDir::Hidden: entries the system marks hidden are not listed.
    model_->setFilter(QDir::AllEntries | QDir::NoDotAndDotDot);
    // The model does not take ownership of the provider.
    model_->setIconProvider(icon_provider_.get());

    proxy_ = new JunkFilterProxyModel(this);
    proxy_->setSourceModel(model_);
    // The file system model reads folders in the background, so rows arrive later and must be
    // sorted in as they come.
    proxy_->setDynamicSortFilter(true);
    proxy_->sort(0, Qt::AscendingOrder);

    tree_->setHeaderHidden(true);
    tree_->setAnimated(true);
    tree_->setIndentation(16);
    tree_->setUniformRowHeights(true);
    tree_->setFocusPolicy(Qt::StrongFocus);
    tree_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    tree_->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Long names keep their start and their suffix.
    tree_->setTextElideMode(Qt::ElideMiddle);
}

// The tree shows nothing until a project is set: it gets its model then.
void ProjectSidebar::attach_model() {
    // A second call must do nothing, or each change of the current item would be reported twice.
    if (tree_->model() == proxy_) {
        return;
    }
    tree_->setModel(proxy_);
    // Only column 0, the name, stays visible; size, type and date are hidden.
    for (int column = 1; column < model_->columnCount(); ++column) {
        tree_->hideColumn(column);
    }
    // Setting a model gives the view a new selection model, so this connection has to be made
    // after every attach. It ends when detach_model deletes that object.
    connect(tree_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) { _on_current_changed(current); });
}

void ProjectSidebar::detach_model() {
    if (tree_->model() != proxy_) {
        return;
    }
    // The view does not delete its old selection model when the model changes, so it is fetched
    // first and deleted afterwards.
    QItemSelectionModel* selection = tree_->selectionModel();
    tree_->setModel(nullptr);
    delete selection;
}

void ProjectSidebar::set_project_context(const QString& project_dir, const QString& input_dir,
                                         const QString& /*project_name*/) {
    QFileInfo project(expand_home(project_dir));
    const QString project_path = project.canonicalFilePath();
    // The canonical path is empty for a folder that does not exist. Links in an existing one are
    // resolved, so project_dir() may differ from the text passed in.
    if (project_dir.trimmed().isEmpty() || !project.isDir() || project_path.isEmpty()) {
        clear_project();
        return;
    }
    const QString input = expand_home(input_dir);
    project_dir_ = project_path;
    // With the project "/work/site", the input "a/../src" gives "/work/site/src", and an absolute
    // input stays where it points. An empty input leaves input_dir_ empty, and the project folder
    // becomes the root.
    input_dir_ = input.isEmpty() ? QString() : QDir::cleanPath(QDir(project_path).filePath(input));
    const QString root = input_dir_.isEmpty() ? project_dir_ : input_dir_;
    // Both paths are already stored here and stay stored when the folder is missing;
    // set_filter_text therefore also asks whether the empty state is showing.
    if (!QFileInfo(root).isDir()) {
        // Rooting the tree at a missing folder would show the file system's
        // root instead: nothing of another place may be listed.
        detach_model();
        proxy_->set_root_path(QString());
        show_empty_state(true);
        return;
    }
    show_empty_state(false);
    root_tree_at(root);
    // Depth counts from 0, so this asks for the top two levels to be opened.
    tree_->expandToDepth(1);
}

void ProjectSidebar::show_empty_state(bool empty) {
    tree_stack_->setCurrentWidget(empty ? empty_state_ : static_cast<QWidget*>(tree_));
    search_input_->setEnabled(!empty);
}

bool ProjectSidebar::showing_empty_state() const {
    return tree_stack_->currentWidget() == empty_state_;
}

// Clearing a filled field runs set_filter_text, which roots the tree again. Clearing the selection
// also drops the current item, and _on_current_changed ignores the invalid index that results.
void ProjectSidebar::reset_view() {
    search_input_->clear();
    // A view that has never had a model has no selection model.
    if (QItemSelectionModel* selection = tree_->selectionModel()) {
        selection->clear();
    }
}

// The order matters: a newly set model resets the view's root, so attaching comes first, and the
// index is mapped last, once the proxy knows the folder.
void ProjectSidebar::root_tree_at(const QString& folder) {
    attach_model();
    const QModelIndex source_root = model_->setRootPath(folder);
    proxy_->set_root_path(folder);
    tree_->setRootIndex(proxy_->mapFromSource(source_root));
}

// Leaves the tree page showing but blank, not the empty state. The tree is detached before the
// roots are reset, so it never lists the file system's root. The text in the filter field is kept.
void ProjectSidebar::clear_project() {
    project_dir_.clear();
    input_dir_.clear();
    show_empty_state(false);
    detach_model();
    proxy_->set_root_path(QString());
    model_->setRootPath(QString());
}

void ProjectSidebar::set_engine(const QString& key) {
    // " ABC " is looked up as "abc". The label found must then equal an entry exactly.
    const QString normalized = key.trimmed().toLower();
    const QString label = engine_label_for(normalized);
    const int index = engine_select_->findText(label, Qt::MatchExactly);
    if (index >= 0) {
        engine_select_->setCurrentIndex(index);
    }
}

// Only shows the texts; the tree's root comes from set_project_context. The tooltips help when a
// path is wider than its field.
void ProjectSidebar::set_input_output_paths(const QString& input, const QString& output) {
    input_path_->setText(input);
    input_path_->setToolTip(input);
    output_path_->setText(output);
    output_path_->setToolTip(output);
}

void ProjectSidebar::set_allowed_paths(const QStringList& paths) {
    proxy_->set_allowed_paths(paths);
}

void ProjectSidebar::set_filter_text(const QString& text) {
    QString filter = text.trimmed();
    // Tested after trimming, so " / " clears the filter and filter_active() becomes false, while
    // "/a" is kept as a filter.
    if (filter == "/" || filter == "\\") {
        filter.clear();
    }
    proxy_->set_filter_text(filter);
    filter_active_ = !filter.isEmpty();
    // Filtering again drops the mapped root index: map it anew.
    const QString root = input_dir_.isEmpty() ? project_dir_ : input_dir_;
    // No stored path means no project: the filter is kept in the proxy, and there is no root to
    // map.
    if (!root.isEmpty() && !showing_empty_state()) {
        root_tree_at(root);
    }
}

void ProjectSidebar::_on_current_changed(const QModelIndex& current) {
    if (!current.isValid()) {
        return;
    }
    const QModelIndex source = proxy_->mapToSource(current);
    // The path and the folder flag are copied before any signal is sent, so a slot that changes
    // the tree cannot affect what fileSelected reports.
    const QString path = model_->filePath(source);
    const bool is_dir = model_->isDir(source);
    emit itemSelected(path, is_dir);
    if (!is_dir) {
        emit fileSelected(path);
    }
}

bool ProjectSidebar::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonDblClick) {
        if (watched == input_path_) {
            emit inputBrowseRequested();
            // Returning true ends the event here, so the field does not also select a word.
            return true;
        }
        if (watched == output_path_) {
            emit outputBrowseRequested();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ProjectSidebar::_on_theme_changed(bool dark) {
    // The provider must know the new appearance before the icons are fetched again below.
    icon_provider_->set_dark(dark);
    // Setting the provider again makes the model fetch every icon anew.
    model_->setIconProvider(icon_provider_.get());
    tree_->viewport()->update();
}

}  // namespace moxal::ui
