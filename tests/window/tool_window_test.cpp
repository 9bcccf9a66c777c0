#include "display/tool_window.h"

#include <QRect>
#include <QSize>
#include <vector>

#include "window_fixture.h"

namespace lattirune::testing {
namespace {

// A main window like the laboratory's (1083 x 660) with its run buttons and
// examples in its right third, on screens of several sizes.
TEST(ToolWindowPlacement, BesideTheMainWindowInsideTheScreenAndClearOfItsControls) {
    const QRect keepClear(760, 250, 322, 390);  // "Go", "Stop" and EXAMPLES
    const QSize wanted(560, 720);
    const QSize minimum(360, 300);
    struct Case {
        const char* what;
        QRect screen;
        QRect main;
        QRect expected;
    } cases[] = {
        {"room on the right", QRect(0, 0, 1920, 1080), QRect(0, 0, 1083, 660), QRect(1091, 0, 560, 720)},
        {"room on the left only", QRect(0, 0, 1920, 1080), QRect(800, 100, 1083, 660),
         QRect(232, 100, 560, 720)},
        {"the right strip, narrower", QRect(0, 0, 1600, 1000), QRect(0, 0, 1083, 660),
         QRect(1091, 0, 509, 720)},
        {"a short screen lifts it", QRect(0, 0, 1600, 700), QRect(0, 200, 1083, 660),
         QRect(1091, 0, 509, 700)},
        {"no strip wide enough: over the main window, left of its controls", QRect(0, 0, 1280, 800),
         QRect(0, 0, 1083, 660), QRect(192, 0, 560, 720)},
        {"a screen left of the origin", QRect(-1600, 0, 1600, 900), QRect(-1600, 50, 1083, 660),
         QRect(-509, 50, 509, 720)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QRect clear = keepClear.translated(c.main.topLeft());
        const QRect placed = placeBeside(c.main, clear, {}, wanted, minimum, c.screen);
        EXPECT_EQ(placed, c.expected);
        EXPECT_TRUE(c.screen.contains(placed)) << "inside the screen";
        EXPECT_FALSE(placed.intersects(clear)) << "never over the run buttons or the examples";
    }
}

TEST(ToolWindowPlacement, OverTheMainWindowItShrinksToTheSpaceBesideTheControls) {
    // A narrow screen: the part left of the controls is only 500 wide.
    const QRect placed = placeBeside(QRect(0, 0, 1083, 660), QRect(508, 250, 322, 390), {}, QSize(560, 720),
                                     QSize(360, 300), QRect(0, 0, 1083, 768));
    EXPECT_EQ(placed, QRect(0, 0, 500, 720));
}

TEST(ToolWindowPlacement, WindowsAlreadyOpenStayInSight) {
    const QRect screen(0, 0, 1600, 1000);
    const QRect main(0, 0, 1083, 660);
    const QRect keepClear(760, 250, 322, 390);
    const QSize minimum(360, 300);
    struct Case {
        const char* what;
        std::vector<QRect> others;
        QSize wanted;
        QRect expected;
    } cases[] = {
        {"below the box-ball panel, in the same strip",
         {QRect(1091, 0, 400, 468)},
         QSize(560, 720),
         QRect(1091, 476, 509, 524)},
        {"below the main window when the strip is full",
         {QRect(1091, 0, 509, 720)},
         QSize(520, 700),
         QRect(0, 668, 520, 332)},
        {"no free place large enough: beside the main window anyway",
         {QRect(1091, 0, 509, 1000), QRect(0, 668, 1091, 332)},
         QSize(520, 700),
         QRect(1091, 0, 509, 700)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QRect placed = placeBeside(main, keepClear, c.others, c.wanted, minimum, screen);
        EXPECT_EQ(placed, c.expected);
        EXPECT_TRUE(screen.contains(placed));
        EXPECT_FALSE(placed.intersects(keepClear));
    }
}

}  // namespace
}  // namespace lattirune::testing
