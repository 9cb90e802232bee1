/*
 * Lets a window without a system frame be moved and resized with the mouse. A left press starts
 * either a resize, remembering the edges under the pointer, or a drag, remembering the pointer's
 * offset from the window's corner. Mouse moves then apply that state, and a release clears it. The
 * edge, geometry and cursor rules are static functions of their arguments, so they can be used
 * without a window. With a system frame the handlers pass their events on to QMainWindow.
 */
#include "ui/windows/frameless_window.h"

#include <QMouseEvent>

namespace moxal::ui {

bool FramelessWindow::uses_system_frame() {
#if defined(Q_OS_WIN) || defined(Q_OS_LINUX) || defined(Q_OS_MACOS)
    return true;
#else
    return false;
#endif
}

FramelessWindow::FramelessWindow(QWidget* parent) : FramelessWindow(parent, !uses_system_frame()) {}

FramelessWindow::FramelessWindow(QWidget* parent, bool frameless)
    : QMainWindow(parent), frameless_(frameless) {
    setup();
}

void FramelessWindow::setup() {
    setObjectName(QStringLiteral("FramelessWindow"));
#ifdef Q_OS_WIN
    setProperty("platform", QStringLiteral("win"));
    setAttribute(Qt::WA_StyledBackground, true);
#endif
    if (frameless_) {
        setWindowFlags(windowFlags() | Qt::FramelessWindowHint | Qt::WindowSystemMenuHint);
        // Without tracking, Qt sends moves only while a button is held, and the resize cursors
        // would not show on hover.
        setMouseTracking(true);
    }
}

// Both comparisons are strict: in a window 100 wide, x 0 to 5 is the left edge and x 95 to 99 the
// right. A corner sets two flags.
FramelessWindow::Edges FramelessWindow::edges_at(const QPoint& pos, const QSize& size) {
    Edges edges = NoEdge;
    if (pos.x() < EDGE_MARGIN) {
        edges |= LeftEdge;
    }
    if (pos.x() > size.width() - EDGE_MARGIN) {
        edges |= RightEdge;
    }
    if (pos.y() < EDGE_MARGIN) {
        edges |= TopEdge;
    }
    if (pos.y() > size.height() - EDGE_MARGIN) {
        edges |= BottomEdge;
    }
    return edges;
}

QRect FramelessWindow::resized_geometry(const QRect& geometry, const QPoint& p, Edges edges,
                                        const QSize& minimum) {
    QRect g = geometry;
    // The left and top sides only move while the window stays larger than
    // its minimum, so shrinking past it does not push the window away.
    if (edges & LeftEdge && g.right() - p.x() + 1 > minimum.width()) {
        // QRect::right() is left + width - 1, hence the + 1 in the test: with right at 399 and the
        // pointer at 100 the new width is 300.
        g.setLeft(p.x());
    }
    if (edges & RightEdge) {
        g.setRight(p.x());
    }
    if (edges & TopEdge && g.bottom() - p.y() + 1 > minimum.height()) {
        g.setTop(p.y());
    }
    if (edges & BottomEdge) {
        g.setBottom(p.y());
    }
    return g;
}

Qt::CursorShape FramelessWindow::cursor_for(Edges edges) {
    const bool left = edges & LeftEdge, right = edges & RightEdge;
    const bool top = edges & TopEdge, bottom = edges & BottomEdge;
    // Corners come first, because the single-side tests below would match them too.
    if ((left && top) || (right && bottom)) {
        return Qt::SizeFDiagCursor;
    }
    if ((right && top) || (left && bottom)) {
        return Qt::SizeBDiagCursor;
    }
    if (left || right) {
        return Qt::SizeHorCursor;
    }
    if (top || bottom) {
        return Qt::SizeVerCursor;
    }
    return Qt::ArrowCursor;
}

void FramelessWindow::mousePressEvent(QMouseEvent* event) {
    if (!frameless_ || event->button() != Qt::LeftButton) {
        QMainWindow::mousePressEvent(event);
        return;
    }
    edges_ = edges_at(event->position().toPoint(), size());
    if (edges_ != NoEdge) {
        resizing_ = true;
    } else {
        dragging_ = true;
        drag_offset_ = event->globalPosition().toPoint() - frameGeometry().topLeft();
    }
    event->accept();
}

void FramelessWindow::mouseMoveEvent(QMouseEvent* event) {
    if (!frameless_) {
        QMainWindow::mouseMoveEvent(event);
        return;
    }
    const QPoint global = event->globalPosition().toPoint();
    // Returning before the cursor update keeps the resize shape even when the pointer strays from
    // the edge.
    if (resizing_) {
        setGeometry(resized_geometry(geometry(), global, edges_, minimumSize()));
        return;
    }
    setCursor(cursor_for(edges_at(event->position().toPoint(), size())));
    if (dragging_) {
        move(global - drag_offset_);
    }
}

void FramelessWindow::mouseReleaseEvent(QMouseEvent* event) {
    if (!frameless_) {
        QMainWindow::mouseReleaseEvent(event);
        return;
    }
    dragging_ = false;
    resizing_ = false;
    edges_ = NoEdge;
    setCursor(Qt::ArrowCursor);
}

}  // namespace moxal::ui
