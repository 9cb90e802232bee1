// The drop-down box used throughout the program: a chevron button laid over
// the right end (the style sheets hide the native arrow through the `chevron`
// property) and a plain list popup exactly as wide as the box, right below it.
#pragma once

#include <QComboBox>
#include <QIcon>

class QListView;
class QToolButton;

namespace moxal::ui {

class ChevronComboBox : public QComboBox {
    Q_OBJECT
  public:
    explicit ChevronComboBox(QWidget* parent = nullptr);

    void showPopup() override;
    void hidePopup() override;

    QListView* list_view() const { return view_; }
    QToolButton* arrow_button() const { return arrow_; }
    // True when the chevron for light backgrounds is shown.
    bool uses_light_chevron() const { return light_chevron_; }
    // The popup size for the current rows: at most maxVisibleItems rows.
    QSize popup_size() const;

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    void on_item_clicked(const QModelIndex& index);
    void update_icon();
    void update_view_style();
    void place_arrow();

    QIcon chevron_light_;
    QIcon chevron_dark_;
    QListView* view_;
    QToolButton* arrow_;
    bool light_chevron_ = true;
};

}  // namespace moxal::ui
