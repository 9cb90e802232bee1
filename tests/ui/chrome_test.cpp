// Window chrome and small widgets: the drop-down box's popup and arrow, the
// title bar's areas, overlay and icons, the traffic buttons, the status bar,
// and the frameless window's edge rules.
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QMenuBar>
#include <QScrollBar>
#include <QStyle>
#include <QToolButton>

#include "ui/widgets/custom_combo_box.h"
#include "ui/widgets/custom_title_bar.h"
#include "ui/widgets/custom_title_bar_traffic_button.h"
#include "ui/widgets/status_bar.h"
#include "ui/windows/frameless_window.h"
#include "ui_test_main.h"

using namespace moxal::ui;
using Edges = FramelessWindow::Edges;

namespace {

// Builds each widget on its own, without the main window, and compares its geometry, icons and
// state with numbers worked out by hand. Tests that depend on real placement or input show the
// widget and wait until it is exposed, since positions and events are not dependable before that,
// whereas the window's edge rules are static functions checked from tables without any window.
// Icons are compared as 16 by 16 images, because QIcon has no comparison of its own. Changes that
// pass through the window system are awaited, the others are checked at once.
QImage icon_image(const QIcon& icon) {
    return icon.pixmap(16, 16).toImage();
}

}  // namespace

class ChromeTest : public QObject {
    Q_OBJECT

  private slots:
    // The visible rows are the entries limited to 10 and never below 1, so 20 entries give 10 rows
    // and an empty box still gives one.
    void combo_popup_geometry_data() {
        QTest::addColumn<int>("entries");
        QTest::addColumn<int>("rows");
        QTest::newRow("three entries") << 3 << 3;
        QTest::newRow("twenty entries, ten visible") << 20 << 10;
        QTest::newRow("empty box keeps one row") << 0 << 1;
    }
    void combo_popup_geometry() {
        QFETCH(int, entries);
        QFETCH(int, rows);
        QWidget host;
        auto* combo = new ChevronComboBox(&host);
        for (int i = 0; i < entries; ++i) {
            combo->addItem(QString("Entry %1").arg(i));
        }
        combo->setMaxVisibleItems(10);
        combo->setGeometry(40, 30, 220, 32);
        host.resize(400, 300);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));

        combo->showPopup();
        QListView* view = combo->list_view();
        QTRY_VERIFY(view->isVisible());
        // The list is a top-level window, so its position is in screen coordinates and is compared
        // with a mapped global point below.
        QVERIFY(view->isWindow());
        // An empty model answers -1 for the row height, which is raised to 1.
        const int row_height = std::max(1, view->sizeHintForRow(0));
        // Rows plus 2 pixels in all: with 20 pixel rows, three entries give 62, and the empty box
        // gives 1 * 1 + 2 = 3.
        QCOMPARE(view->height(), rows * row_height + 2);
        QCOMPARE(view->width(), combo->width());
        QCOMPARE(view->pos(), combo->mapToGlobal(QPoint(0, combo->height())));
        // Entries beyond the visible rows must be reachable by scrolling, as with 20 entries in 10
        // rows.
        if (entries > rows) {
            QVERIFY(view->verticalScrollBar()->maximum() > 0);
        }
        combo->hidePopup();
        QVERIFY(!view->isVisible());
    }

    void combo_click_selects_row_and_closes() {
        ChevronComboBox combo;
        combo.addItems({"Hugo", "Jekyll", "Astro"});
        combo.resize(200, 30);
        combo.show();
        QVERIFY(QTest::qWaitForWindowExposed(&combo));
        combo.showPopup();
        QListView* view = combo.list_view();
        QTRY_VERIFY(view->isVisible());
        // The row's rectangle is in viewport coordinates, so the click is sent to the viewport and
        // not to the view.
        const QRect row = view->visualRect(combo.model()->index(2, 0));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, row.center());
        QCOMPARE(combo.currentIndex(), 2);
        QTRY_VERIFY(!view->isVisible());
    }

    // The side is the box height less 8 but at least 14: 32 gives 24 and 33 gives 25, while 18
    // would give 10 and is raised to 14.
    void combo_arrow_button_sits_over_the_right_end_data() {
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("side");
        QTest::newRow("32 high") << 32 << 24;
        QTest::newRow("small box keeps 14") << 18 << 14;
        QTest::newRow("odd free space rounds down") << 33 << 25;
    }
    void combo_arrow_button_sits_over_the_right_end() {
        QFETCH(int, height);
        QFETCH(int, side);
        ChevronComboBox combo;
        // Clears the minimum height first so that the 18 pixel case is not held to a larger one.
        combo.setMinimumHeight(0);
        combo.setFixedSize(180, height);
        combo.show();
        QVERIFY(QTest::qWaitForWindowExposed(&combo));
        QToolButton* arrow = combo.arrow_button();
        QCOMPARE(arrow->size(), QSize(side, side));
        // The button keeps 6 pixels from the right end: 180 - 24 - 6 puts it at x 150 for the 32
        // pixel box.
        QCOMPARE(arrow->x(), 180 - side - 6);
        QCOMPARE(arrow->y(), (height - side) / 2);
        // Without this the arrow would take the keyboard focus away from the box.
        QCOMPARE(arrow->focusPolicy(), Qt::NoFocus);
        QCOMPARE(combo.property("chevron").toBool(), true);
    }

    void combo_chevron_follows_background_lightness() {
        ChevronComboBox combo;
        QPalette light = combo.palette();
        light.setColor(combo.backgroundRole(), QColor("#FFFFFF"));
        combo.setPalette(light);
        // The answer is true on a white background and false on a dark one, so "light" goes with
        // the background's lightness.
        QVERIFY(combo.uses_light_chevron());
        QPalette dark = combo.palette();
        dark.setColor(combo.backgroundRole(), QColor("#26282B"));
        // The box's background role and Base are separate palette entries; both are set so that
        // the box and its list agree on the dark colour.
        dark.setColor(QPalette::Base, QColor("#26282B"));
        combo.setPalette(dark);
        QVERIFY(!combo.uses_light_chevron());
        // Case is ignored because QColor writes its hex names in lower case, while the next colour
        // must appear exactly as written.
        QVERIFY(combo.list_view()->styleSheet().contains("#26282b", Qt::CaseInsensitive));
        QVERIFY(combo.list_view()->styleSheet().contains("#2186EB"));
    }

    void title_bar_sizes_and_title() {
        QWidget window;
        // Set before the bar is built, so the label check below covers the title taken over at
        // construction.
        window.setWindowTitle("Moxal");
        CustomTitleBar bar(&window);
        const int s = bar.small_icon_size();
        const int t = bar.title_icon_size();
        QVERIFY(s > 0 && t > 0);
        // The icon size plus padding, with a floor of 36 by 24: an icon of 16 gives 34 by 24,
        // raised to 36 by 24, and an icon of 20 gives 38 by 28.
        QCOMPARE(bar.title_button_size(), QSize(std::max(36, t + 18), std::max(24, t + 8)));
        QCOMPARE(bar.btn_close()->size(), bar.title_button_size());
        QVERIFY(bar.height() >= 36);
        QCOMPARE(bar.title_label()->text(), QString("Moxal"));
        QCOMPARE(bar.objectName(), QString("TitleBar"));
        QCOMPARE(bar.menu_bar()->height(), 28);
        QCOMPARE(bar.btn_close()->objectName(), QString("TitleButtonClose"));
        QVERIFY(!bar.macos_layout());
    }

    void title_bar_areas_data() {
        QTest::addColumn<bool>("toolbar_mode");
        QTest::newRow("title bar") << false;
        QTest::newRow("toolbar") << true;
    }
    void title_bar_areas() {
        QFETCH(bool, toolbar_mode);
        QWidget window;
        CustomTitleBar bar(&window, toolbar_mode);
        auto* first = new QLabel("first");
        auto* centre = new QLabel("centre");
        auto* right = new QLabel("right");
        bar.add_left_widget(first);
        bar.add_center_widget(centre);
        bar.add_right_widget(right);
        if (toolbar_mode) {
            // Toolbar mode has no centre or right-hand area, so code using these getters must
            // expect null there.
            QVERIFY(bar.center_area() == nullptr && bar.meta_area() == nullptr);
            QLayout* left = bar.left_area()->layout();
            // The menu bar comes first, then the widgets in the order added.
            QCOMPARE(left->indexOf(bar.menu_bar()), 0);
            QCOMPARE(left->indexOf(first), 1);
            QCOMPARE(left->indexOf(centre), 2);
            QCOMPARE(left->indexOf(right), 3);
            // The window is never shown, so isVisible would be false in both modes; isHidden tells
            // whether the button itself was hidden.
            QVERIFY(bar.btn_close()->isHidden());
        } else {
            // Index 1, because one item already stands first in the left area; the other two areas
            // start empty.
            QCOMPARE(bar.left_area()->layout()->indexOf(first), 1);
            QCOMPARE(bar.center_area()->layout()->indexOf(centre), 0);
            QCOMPARE(bar.meta_area()->layout()->indexOf(right), 0);
            QVERIFY(!bar.btn_close()->isHidden());
        }
    }

    void title_bar_overlay_stays_centred() {
        QWidget window;
        CustomTitleBar bar(&window);
        window.resize(800, 200);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The bar is in no layout, so the test sets its width itself, and being visible it gets
        // its resize event at once.
        bar.resize(600, bar.height());
        auto* overlay = new QLabel("Project");
        overlay->resize(120, 24);
        bar.set_center_overlay(overlay);
        QCOMPARE(overlay->parentWidget(), &bar);
        // Centred by half the free width: (600 - 120) / 2 = 240.
        QCOMPARE(overlay->pos(), QPoint(240, 4));
        bar.resize(641, bar.height());
        // An odd remainder is rounded down: (641 - 120) / 2 is 260.
        QCOMPARE(overlay->pos(), QPoint(260, 4));
        overlay->resize(700, 24);  // wider than the bar: pinned to the left
        // Half of 620 - 700 would be -40, so x is held at 0 and the overlay's start stays in view.
        // The resize of the bar is what triggers the new placement.
        bar.resize(620, bar.height());
        QCOMPARE(overlay->pos(), QPoint(0, 4));
    }

    void title_bar_icons_follow_appearance_and_close_hover() {
        QWidget window;
        CustomTitleBar bar(&window);
        const QImage light = icon_image(bar.btn_close()->icon());
        QVERIFY(!light.isNull());
        bar.set_theme_icons(true);
        const QImage dark = icon_image(bar.btn_close()->icon());
        QVERIFY(dark != light);
        QVERIFY(!bar.btn_min()->icon().isNull());
        QVERIFY(!bar.btn_max()->icon().isNull());

        QEvent enter(QEvent::Enter);
        // Sent straight to the button, so the hover does not depend on where the real pointer is.
        QApplication::sendEvent(bar.btn_close(), &enter);
        const QImage hover = icon_image(bar.btn_close()->icon());
        QVERIFY(hover != dark);
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(bar.btn_close(), &leave);
        // Leaving must bring back the icon of the current appearance, here the dark one, and not
        // the one the bar was built with.
        QCOMPARE(icon_image(bar.btn_close()->icon()), dark);
    }

    void title_bar_buttons_act_on_the_window() {
        QWidget window;
        CustomTitleBar bar(&window);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        bar.btn_max()->click();
        QTRY_VERIFY(window.isMaximized());
        // The same button restores a maximized window. The state change goes through the window
        // system, so the test waits before clicking again.
        bar.btn_max()->click();
        QTRY_VERIFY(!window.isMaximized());
        bar.btn_close()->click();
        // Closing only hides this window, which lives on the stack, so it can still be asked
        // afterwards.
        QTRY_VERIFY(!window.isVisible());
    }

    void traffic_button_paints_a_circle() {
        TrafficButton tiny(QColor("#FF5F57"), 4);
        // A requested diameter of 4 is raised to 12, the smallest size allowed here.
        QCOMPARE(tiny.size(), QSize(12, 12));
        TrafficButton button(QColor("#28C840"), 20);
        QCOMPARE(button.size(), QSize(20, 20));
        const QImage image = button.grab().toImage();
        QCOMPARE(image.pixelColor(10, 10), QColor("#28C840"));
        // The corner lies outside the circle, so it must not be the opaque fill colour; what else
        // it holds depends on how the background is painted.
        QCOMPARE(
            image.pixelColor(0, 0).alpha() == 255 && image.pixelColor(0, 0) == QColor("#28C840"),
            false);
    }

    void status_bar_starts_ready() {
        MoxalStatusBar bar;
        QCOMPARE(bar.currentMessage(), QString("Ready"));
        QVERIFY(!bar.isSizeGripEnabled());
        QCOMPARE(bar.contentsMargins(), QMargins());
    }

    // For a 400 by 300 window, x 0 to 5 counts as the left edge and 6 is already inside. The last
    // pixel is 399, 299, and a corner is two edges combined.
    void edges_at_data() {
        QTest::addColumn<QPoint>("pos");
        QTest::addColumn<int>("edges");
        QTest::newRow("inside") << QPoint(100, 100) << int(FramelessWindow::NoEdge);
        QTest::newRow("left") << QPoint(5, 100) << int(FramelessWindow::LeftEdge);
        QTest::newRow("left margin ends") << QPoint(6, 100) << int(FramelessWindow::NoEdge);
        QTest::newRow("right") << QPoint(395, 100) << int(FramelessWindow::RightEdge);
        QTest::newRow("top left") << QPoint(0, 0)
                                  << int(FramelessWindow::LeftEdge | FramelessWindow::TopEdge);
        QTest::newRow("bottom right")
            << QPoint(399, 299) << int(FramelessWindow::RightEdge | FramelessWindow::BottomEdge);
    }
    void edges_at() {
        QFETCH(QPoint, pos);
        QFETCH(int, edges);
        QCOMPARE(int(FramelessWindow::edges_at(pos, QSize(400, 300))), edges);
    }

    void cursor_for_edges() {
        using W = FramelessWindow;
        // The FDiag shape runs from top left to bottom right and BDiag the other way, so opposite
        // corners share a cursor.
        QCOMPARE(W::cursor_for(W::LeftEdge | W::TopEdge), Qt::SizeFDiagCursor);
        QCOMPARE(W::cursor_for(W::RightEdge | W::BottomEdge), Qt::SizeFDiagCursor);
        QCOMPARE(W::cursor_for(W::RightEdge | W::TopEdge), Qt::SizeBDiagCursor);
        QCOMPARE(W::cursor_for(W::LeftEdge | W::BottomEdge), Qt::SizeBDiagCursor);
        QCOMPARE(W::cursor_for(W::LeftEdge), Qt::SizeHorCursor);
        QCOMPARE(W::cursor_for(W::BottomEdge), Qt::SizeVerCursor);
        QCOMPARE(W::cursor_for(W::NoEdge), Qt::ArrowCursor);
    }

    // The dragged edge follows the pointer while the opposite one stays: left at 150 with the
    // right side at 499 leaves a width of 350. A move that would shrink the window to its minimum
    // is dropped whole, so left at 200, which would leave 300, returns the starting rectangle.
    void resized_geometry_data() {
        QTest::addColumn<int>("edges");
        QTest::addColumn<QPoint>("pointer");
        QTest::addColumn<QRect>("expected");
        const QRect g(100, 100, 400, 300);  // minimum 300 x 200
        QTest::newRow("left shrinks")
            << int(FramelessWindow::LeftEdge) << QPoint(150, 0) << QRect(150, 100, 350, 300);
        QTest::newRow("left stops at minimum")
            << int(FramelessWindow::LeftEdge) << QPoint(200, 0) << g;
        QTest::newRow("left grows")
            << int(FramelessWindow::LeftEdge) << QPoint(50, 0) << QRect(50, 100, 450, 300);
        QTest::newRow("top stops at minimum")
            << int(FramelessWindow::TopEdge) << QPoint(0, 200) << g;
        // QRect's right side is x + width - 1, so a pointer at 599 gives 599 - 100 + 1 = 500.
        QTest::newRow("right follows")
            << int(FramelessWindow::RightEdge) << QPoint(599, 0) << QRect(100, 100, 500, 300);
        QTest::newRow("bottom follows")
            << int(FramelessWindow::BottomEdge) << QPoint(0, 449) << QRect(100, 100, 400, 350);
    }
    void resized_geometry() {
        QFETCH(int, edges);
        QFETCH(QPoint, pointer);
        QFETCH(QRect, expected);
        QCOMPARE(FramelessWindow::resized_geometry(QRect(100, 100, 400, 300), pointer, Edges(edges),
                                                   QSize(300, 200)),
                 expected);
    }

    void system_frame_ignores_drags() {
        FramelessWindow window;
        QVERIFY(!window.is_frameless());
        QCOMPARE(window.objectName(), QString("FramelessWindow"));
        window.setGeometry(100, 100, 400, 300);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Read after the window is exposed, because the window system may have placed it elsewhere
        // than asked.
        const QRect before = window.geometry();
        // Presses within the left margin, as the frameless test does, so only the kind of frame
        // makes the difference.
        QTest::mousePress(&window, Qt::LeftButton, {}, QPoint(2, 150));
        QTest::mouseMove(&window, QPoint(60, 150));
        QTest::mouseRelease(&window, Qt::LeftButton, {}, QPoint(60, 150));
        QCOMPARE(window.geometry(), before);
    }

    void frameless_left_edge_drag_stops_at_minimum_width() {
        // The second argument asks for the window without a system frame; left out, as in the test
        // above, the system frame stays.
        FramelessWindow window(nullptr, true);
        QVERIFY(window.is_frameless());
        window.setMinimumSize(300, 200);
        window.setGeometry(100, 100, 400, 300);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTest::mousePress(&window, Qt::LeftButton, {}, QPoint(2, 150));
        // Positions are relative to the window, whose left side moves with the drag. If it starts
        // at 100 and follows at once, x 20 puts it at 120 and x 40 at 160, a width of 340; x 60
        // would then leave 280, less than the minimum.
        for (int x = 20; x <= 200; x += 20) {
            QTest::mouseMove(&window, QPoint(x, 150));
            QVERIFY(window.width() > 300 || window.width() == 400);
        }
        QTest::mouseRelease(&window, Qt::LeftButton, {}, QPoint(200, 150));
        QVERIFY(window.width() < 400);
        // The width stays above the minimum because a step that would reach it is dropped, not
        // trimmed to fit.
        QVERIFY(window.width() > 300);
        // The release point is far from every edge, so the resize cursor must be gone.
        QCOMPARE(window.cursor().shape(), Qt::ArrowCursor);
    }
};

MOXAL_UI_TEST_MAIN(ChromeTest)
#include "chrome_test.moc"
