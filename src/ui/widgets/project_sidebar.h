// The main window's left panel: the project's target engine, its source and
// export folders (double-click asks for another folder), a filter field and
// the file tree of the input template. Every newly current tree item is
// reported with `itemSelected`, files also with `fileSelected`.
#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>
#include <memory>

class QFileSystemModel;
class QLineEdit;
class QLabel;
class QModelIndex;
class QPushButton;
class QStackedWidget;
class QTreeView;

namespace moxal::ui {

class ChevronComboBox;
class JunkFilterProxyModel;
class MoxalFileIconProvider;
class ThemeController;

class ProjectSidebar : public QWidget {
    Q_OBJECT
  public:
    // The engine box's entries, in order.
    static const QStringList& engine_labels();

    // `theme` (may be null) decides the folder icons' appearance and is
    // followed through its themeChanged signal.
    explicit ProjectSidebar(ThemeController* theme = nullptr, QWidget* parent = nullptr);
    ~ProjectSidebar() override;

    // Shows `input_dir` (relative: against the project folder) as the tree's
    // root. A project folder that does not exist clears the project; an
    // input folder that is not an existing folder shows the empty state
    // ("No template folder" and a button to choose one) and lists nothing.
    // The name is accepted for the caller's convenience and not shown.
    void set_project_context(const QString& project_dir, const QString& input_dir,
                             const QString& project_name = QString());
    // Selects the engine box entry of a key (the entry showing the engine's
    // label); empty selects the default engine; a key without an entry leaves
    // the box as it is. The box
    // reports an actual change through currentTextChanged / engineChanged.
    void set_engine(const QString& key);
    // The raw "inputPath" and "outputPath" values, shown as text and tooltip.
    void set_input_output_paths(const QString& input, const QString& output);
    void set_allowed_paths(const QStringList& paths);
    // Filters the tree by name; "/" or "\" alone counts as empty.
    void set_filter_text(const QString& text);
    void clear_project();
    // Empties the filter field and the current item (another project).
    void reset_view();
    // True while the empty state is shown instead of the tree.
    bool showing_empty_state() const;

    QString project_dir() const { return project_dir_; }
    QString input_dir() const { return input_dir_; }
    bool filter_active() const { return filter_active_; }

    // The engine box is public: listen to its currentTextChanged, or to
    // engineChanged below, which forwards it.
    ChevronComboBox* engine_select() const { return engine_select_; }
    QLineEdit* input_path() const { return input_path_; }
    QLineEdit* output_path() const { return output_path_; }
    QLineEdit* search_input() const { return search_input_; }
    QTreeView* tree() const { return tree_; }
    QPushButton* choose_folder_button() const { return choose_folder_button_; }
    QFileSystemModel* file_model() const { return model_; }
    JunkFilterProxyModel* proxy_model() const { return proxy_; }
    MoxalFileIconProvider* icon_provider() const { return icon_provider_.get(); }

  signals:
    // The current tree item became a file.
    void fileSelected(const QString& path);
    // The current tree item changed; sent before fileSelected.
    void itemSelected(const QString& path, bool is_dir);
    void inputBrowseRequested();
    void outputBrowseRequested();
    // The empty state's "Choose Template Folder…" button was pressed.
    void chooseTemplateFolderRequested();
    // The engine box's current text changed (the engine's label).
    void engineChanged(const QString& label);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void build_ui();
    void build_tree();
    void attach_model();
    void detach_model();
    void _on_current_changed(const QModelIndex& current);
    void _on_theme_changed(bool dark);
    void root_tree_at(const QString& folder);
    void show_empty_state(bool empty);

    QString project_dir_;
    QString input_dir_;
    bool filter_active_ = false;

    ChevronComboBox* engine_select_ = nullptr;
    QLineEdit* input_path_ = nullptr;
    QLineEdit* output_path_ = nullptr;
    QLineEdit* search_input_ = nullptr;
    QTreeView* tree_ = nullptr;
    QStackedWidget* tree_stack_ = nullptr;
    QWidget* empty_state_ = nullptr;
    QPushButton* choose_folder_button_ = nullptr;
    QFileSystemModel* model_ = nullptr;
    JunkFilterProxyModel* proxy_ = nullptr;
    // Outlives the model, whose reader thread asks it for icons.
    std::unique_ptr<MoxalFileIconProvider> icon_provider_;
};

}  // namespace moxal::ui
