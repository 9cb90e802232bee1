// One recent project in the start window: preview, name, path, engine pill
// and the time the project was last changed.
#pragma once

#include <QFrame>
#include <QIcon>
#include <QWidget>

class QLabel;

namespace moxal::ui {

class RecentProjectCard : public QWidget {
    Q_OBJECT
  public:
    static constexpr int WIDTH = 280;
    static constexpr int HEIGHT = 200;

    RecentProjectCard(const QString& name, const QString& path, const QString& last_opened,
                      const QString& engine_label, const QIcon& icon, QWidget* parent = nullptr);

    QFrame* surface() const { return surface_; }
    const QString& full_name() const { return name_; }
    const QString& full_path() const { return path_; }
    QLabel* title_label() const { return title_; }
    QLabel* path_label() const { return path_label_; }
    QLabel* pill_label() const { return pill_; }
    QLabel* meta_label() const { return meta_; }

    // Border colours: dark or light base, the link colour when selected.
    void apply_surface_style(bool dark, const QColor& selected_color);

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    QLabel* make_label(const QString& object_name, const QString& text);
    void elide_texts();

    QString name_;
    QString path_;
    QFrame* surface_;
    QLabel* preview_ = nullptr;
    QLabel* title_ = nullptr;
    QLabel* path_label_ = nullptr;
    QLabel* pill_ = nullptr;
    QLabel* meta_ = nullptr;
};

}  // namespace moxal::ui
