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
        {"a screen left of the origin", QRect(-1600, 0, 1600, 900), QRect(-1600, 50, 1083, 660),
         QRect(-509, 50, 509, 720)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QRect clear = keepClear.translated(c.main.topLeft());
        const QRect placed = placeBeside(c.main, {&clear, 1}, {}, wanted, minimum, c.screen);
        EXPECT_EQ(placed, c.expected);
        EXPECT_TRUE(c.screen.contains(placed)) << "inside the screen";
        EXPECT_FALSE(placed.intersects(clear)) << "never over the run buttons or the examples";
    }
}

TEST(ToolWindowPlacement, WithoutRoomBesideItCoversTheMainWindowButNotItsControls) {
    // 1280 x 800: the strip on the right is 189 wide, the one below 132 high.
    const QRect screen(0, 0, 1280, 800);
    const QRect main(0, 0, 1083, 660);
    const QRect keepClear(760, 250, 322, 390);
    const QRect placed = placeBeside(main, {&keepClear, 1}, {}, QSize(560, 720), QSize(360, 300), screen);
    EXPECT_EQ(placed.size(), QSize(360, 300)) << "at its smallest, to leave room for others";
    EXPECT_TRUE(screen.contains(placed));
    EXPECT_FALSE(placed.intersects(keepClear));
    // It hides as little of the main window as it can: at the bottom of the
    // screen, where only 160 of its rows lie over the main window.
    EXPECT_EQ(placed.top(), 500);

    // A narrow screen: 500 wide left of the controls, 245 right of them.
    const QRect narrowClear(508, 250, 322, 390);
    const QRect narrow =
        placeBeside(main, {&narrowClear, 1}, {}, QSize(560, 720), QSize(360, 300), QRect(0, 0, 1083, 768));
    EXPECT_EQ(narrow.size(), QSize(360, 300));
    EXPECT_FALSE(narrow.intersects(narrowClear));
    EXPECT_TRUE(QRect(0, 0, 1083, 768).contains(narrow));
}

// The three tool windows opened one after the other, each placed with the
// ones before it open, on the screens of a laptop and of a desktop: none
// covers another or the run controls, and all stay on the screen.
TEST(ToolWindowPlacement, ThreeToolWindowsOnCommonScreensCoverNeitherEachOtherNorTheControls) {
    const QSize wanted[] = {QSize(560, 460), QSize(640, 520), QSize(420, 480)};
    const QSize minimum(360, 300);
    struct Case {
        const char* what;
        QRect screen;
        bool besideMain;  // room for all three beside the main window
    } cases[] = {
        {"1366 x 768", QRect(0, 0, 1366, 768 - 32), false},
        {"1920 x 1080", QRect(0, 0, 1920, 1080 - 32), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QRect main(0, 0, 1083, 700);
        // "Go", "Stop" and EXAMPLES; the drawing square with its scale and axis.
        const QRect keepClear[] = {QRect(760, 270, 322, 390), QRect(0, 22, 346, 362)};
        std::vector<QRect> open;
        for (const QSize& size : wanted) {
            const QRect placed = placeBeside(main, keepClear, open, size, minimum, c.screen);
            EXPECT_TRUE(c.screen.contains(placed));
            for (const QRect& keep : keepClear) EXPECT_FALSE(placed.intersects(keep));
            EXPECT_GE(placed.width(), minimum.width());
            EXPECT_GE(placed.height(), minimum.height());
            for (const QRect& other : open)
                EXPECT_FALSE(placed.intersects(other)) << "over another tool window";
            if (c.besideMain) {
                EXPECT_FALSE(placed.intersects(main)) << "over the main window";
            }
            open.push_back(placed);
        }
    }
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
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QRect placed = placeBeside(main, {&keepClear, 1}, c.others, c.wanted, minimum, screen);
        EXPECT_EQ(placed, c.expected);
        EXPECT_TRUE(screen.contains(placed));
        EXPECT_FALSE(placed.intersects(keepClear));
    }
}

}  // namespace
}  // namespace lattirune::testing
