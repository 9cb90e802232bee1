// The base of the start window and the main window. On Windows, Linux and
// macOS it keeps the system frame; elsewhere it draws no frame and lets the
// user drag the window by its body and resize it by its edges.
#pragma once

#include <QMainWindow>
#include <QPoint>
#include <QRect>

namespace moxal::ui {

class FramelessWindow : public QMainWindow {
    Q_OBJECT
  public:
    static constexpr int EDGE_MARGIN = 6;

    enum Edge { NoEdge = 0, LeftEdge = 1, TopEdge = 2, RightEdge = 4, BottomEdge = 8 };
    Q_DECLARE_FLAGS(Edges, Edge)

    explicit FramelessWindow(QWidget* parent = nullptr);
    // `frameless` chooses the mode regardless of the system (tests, ports).
    FramelessWindow(QWidget* parent, bool frameless);

    bool is_frameless() const { return frameless_; }
    // True on the systems whose own window frame the program uses.
    static bool uses_system_frame();

    // The edges within EDGE_MARGIN of a point of a window of the given size.
    static Edges edges_at(const QPoint& pos, const QSize& size);
    // The geometry after moving `edges` to the pointer's global position.
    static QRect resized_geometry(const QRect& geometry, const QPoint& global_pos, Edges edges,
                                  const QSize& minimum);
    static Qt::CursorShape cursor_for(Edges edges);

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    void setup();

    bool frameless_;
    bool dragging_ = false;
    bool resizing_ = false;
    Edges edges_ = NoEdge;
    QPoint drag_offset_;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(FramelessWindow::Edges)

}  // namespace moxal::ui
