/*
 * Drives the box-ball panel through menu items, buttons and timer ticks, and compares what it
 * writes and draws with values that can be worked out by hand from short rows. A row is entered
 * and previewed before "Go", so the preview does not count as a step and the first tick after "Go"
 * is step 1. Dialogs are answered by a callback that a test puts in the sink before it triggers
 * the menu item, and the sink keeps their titles. Texts are checked on the panel, the numbers
 * behind them on the laboratory and its model.
 */
#include <QDialog>
#include <QLineEdit>
#include <QScreen>
#include <QSpinBox>
#include <QTest>

#include "display/box_ball_dialogs.h"
#include "display/box_ball_window.h"
#include "display/carrier_load_view.h"
#include "display/spacetime_paint.h"
#include "display/spacetime_record.h"
#include "display/young_diagram.h"
#include "model/box_ball_carrier.h"
#include "window/box_ball_controls.h"
#include "window_fixture.h"

namespace lattirune::testing {
namespace {

class BoxBallPanelTest : public WindowTest {
protected:
    // Null until box-ball mode is first switched on, so tests fetch it anew instead of keeping a
    // pointer from the start.
    BoxBallWindow* panel() { return form->boxBall().window(); }
    // Box-ball mode with a row, its preview, and "Go".
    void startRow(const std::string& text) {
        // The menu item toggles the mode, so this helper needs a test that has not entered
        // box-ball mode yet; a second trigger would leave it.
        trigger("Havecellsoliton1");
        tick();
        form->apply(lab->enterRow(text));
        tick();
        // No tick follows, so the panel still stands at step 0 when the helper returns.
        click("Button7");
    }
    // A copy of the pointCount cells in use, which later ticks cannot change.
    std::vector<int> cells() { return {model->cells.data(), model->cells.data() + model->pointCount}; }
};

TEST_F(BoxBallPanelTest, OpensWithBoxBallModeAndClosesWithIt) {
    EXPECT_EQ(panel(), nullptr);
    trigger("Havecellsoliton1");
    ASSERT_NE(panel(), nullptr);
    EXPECT_TRUE(panel()->isVisible());
    EXPECT_TRUE(panel()->windowFlags().testFlag(Qt::Tool));
    const QRect frame = panel()->frameGeometry();
    EXPECT_TRUE(form->screen()->availableGeometry().contains(frame));
    for (const char* name : {"Button7", "Button2", "RadioGroup5"}) {
        auto* control = widget<QWidget>(name);
        // The frame of a top-level window is in screen coordinates, so the control's rectangle is
        // mapped to the screen before the two are compared.
        EXPECT_FALSE(frame.intersects(QRect(control->mapToGlobal(QPoint(0, 0)), control->size()))) << name;
    }
    trigger("Havecellsoliton1");
    EXPECT_FALSE(panel()->isVisible());

    // Closed by the user, it stays closed until asked for again.
    trigger("Havecellsoliton1");
    pressOn(*panel(), Qt::Key_Escape);
    EXPECT_FALSE(panel()->isVisible());
    // The refresh that comes with a tick must not bring the closed panel back.
    tick();
    EXPECT_FALSE(panel()->isVisible());
    trigger("Solitoncontent1");
    EXPECT_TRUE(panel()->isVisible());
}

TEST_F(BoxBallPanelTest, ShowsCountContentDiagramAndLoadEachStep) {
    // Taking out neighbouring "10" pairs round by round removes 3, then 2, then 1 pairs; as column
    // heights these give the rows 3, 2, 1. The 20 empty boxes leave room, so no ball drops out at
    // step 1.
    startRow(std::string("111001101").append(20, '0'));
    ASSERT_NE(panel(), nullptr);
    EXPECT_EQ(panel()->countsText(), "6 balls in the open row of 29 boxes · step 0 · carrier unbounded");
    EXPECT_EQ(panel()->contentText(), "Soliton content: 1 2 3");
    EXPECT_EQ(panel()->diagram().rows(), (std::vector<int>{3, 2, 1}));
    EXPECT_EQ(panel()->loadText(), "Carrier load: no step yet since “Go”.");

    tick();
    const BoxBallReadout readout = lab->boxBallReadout();
    EXPECT_EQ(panel()->countsText(), "6 balls in the open row of 29 boxes · step 1 · carrier unbounded");
    EXPECT_EQ(panel()->contentText(), "Soliton content: 1 2 3");
    EXPECT_EQ(panel()->loadText(), "Carrier load after each box, step 1");
    EXPECT_EQ(panel()->loadView().load(), readout.carrierLoad);
    EXPECT_EQ(panel()->loadView().load().size(), 29u);
    EXPECT_EQ(panel()->exitText(), "No ball has left the row in this run.");

    // The diagram is drawn: three rows of ball-coloured boxes, longest on top.
    YoungDiagramView& diagram = panel()->diagram();
    diagram.resize(300, 120);
    const QImage picture = diagram.grab().toImage();
    const int box = diagram.boxSize();
    const QRgb ball = heatTable()[255];
    // Samples the centre of a box, past a margin of 6 pixels: with boxes of 20 pixels, row 1,
    // column 2 is read at (56, 36). Each colour channel may be off by up to 7.
    auto filled = [&](int row, int column) {
        const QColor c = picture.pixelColor(6 + column * box + box / 2, 6 + row * box + box / 2);
        return std::abs(c.red() - qRed(ball)) < 8 && std::abs(c.green() - qGreen(ball)) < 8 &&
               std::abs(c.blue() - qBlue(ball)) < 8;
    };
    for (int row = 0; row < 3; ++row) {
        // Column 3 lies beyond the longest row, so the loop also proves that nothing is drawn past
        // a row's end.
        for (int column = 0; column < 4; ++column)
            EXPECT_EQ(filled(row, column), column < 3 - row) << row << column;
    }
}

TEST_F(BoxBallPanelTest, ALongContentIsWrittenByLengthAndCount) {
    std::string row;
    for (int k = 0; k < 13; ++k) row += "10";
    // Thirteen separate balls are solitons of length 1 and the pair "11" is one of length 2, hence
    // 14 rows in the diagram.
    startRow(row + "1100000");
    EXPECT_EQ(panel()->contentText(), "Soliton content (14 solitons): 1 ×13, 2");
    EXPECT_EQ(panel()->diagram().rows().size(), 14u);
}

TEST_F(BoxBallPanelTest, SaysWhenASolitonLeavesTheOpenRow) {
    // The carrier drops the first two balls into boxes 3 and 4, then picks up the last three with
    // no box left to put them in, so those three leave.
    startRow("1100000111");
    tick();
    EXPECT_EQ(panel()->contentText(), "Soliton content: 2");
    EXPECT_EQ(panel()->exitText(),
              "At step 1, 3 balls left the open row: the content changed from 2 3 to 2.");
    EXPECT_EQ(panel()->diagram().rows(), (std::vector<int>{2}));
}

TEST_F(BoxBallPanelTest, PeriodicRowAndCapacityFromTheMenu) {
    startRow("1110000000");
    trigger("Periodicrow1");
    EXPECT_TRUE(lab->controls().periodicRow);
    EXPECT_TRUE(widget<QAction>("Periodicrow1")->isChecked());

    // Set before the trigger, because the dialog is answered while the trigger is still running.
    sink.modalAnswer = [](QDialog& dialog) {
        dialog.findChild<QSpinBox*>("Capacity1")->setValue(2);
        dialog.accept();
    };
    trigger("Carriercapacity1");
    EXPECT_EQ(sink.modals, QStringList{"Carrier capacity"});
    EXPECT_EQ(lab->controls().carrierCapacity, 2);
    tick();
    // The carrier takes balls 1 and 2, passes the third because it is full, and drops its two in
    // boxes 4 and 5. Unbounded, it would have moved all three to boxes 4 to 6.
    EXPECT_EQ(cells(), (std::vector<int>{0, 0, 1, 1, 1, 0, 0, 0, 0, 0})) << "three balls, two boxes a step";
    EXPECT_EQ(panel()->countsText(), "3 balls in the ring of 10 boxes · step 1 · carrier capacity 2");
    EXPECT_EQ(panel()->exitText(), "The ring keeps every ball, and so its content.");

    // The dialog starts at the capacity now set; "unbounded" is the original step.
    sink.modalAnswer = [](QDialog& dialog) {
        auto* spin = dialog.findChild<QSpinBox*>("Capacity1");
        EXPECT_EQ(spin->value(), 2);
        // Zero is the spin box's entry for no limit, shown as a word instead of a number.
        spin->setValue(0);
        EXPECT_EQ(spin->text(), "unbounded");
        dialog.accept();
    };
    trigger("Carriercapacity1");
    EXPECT_EQ(lab->controls().carrierCapacity, kUnboundedCapacity);
    // Cancelled: nothing changes.
    sink.modalAnswer = [](QDialog& dialog) {
        dialog.findChild<QSpinBox*>("Capacity1")->setValue(7);
        dialog.reject();
    };
    trigger("Carriercapacity1");
    EXPECT_EQ(lab->controls().carrierCapacity, kUnboundedCapacity);
}

TEST_F(BoxBallPanelTest, EnterRowChecksTheTextAndRefusesWithoutChangingAnything) {
    trigger("Havecellsoliton1");
    tick();
    const std::vector<int> before = cells();
    RowDialog& dialog = form->boxBall().rowDialog();

    struct Case {
        const char* text;
        bool accepted;
        const char* verdict;  // start of what the dialog says
    } cases[] = {
        {"1a01", false, "The character 2 ('a') is not a box"},
        {"", false, "The text is empty"},
        {"oo.o", true, "4 boxes, 3 balls"},
        {"runs:2,2,2,1,2", true, "9 boxes, 6 balls"},
    };
    // In the "runs:" form the lengths alternate, balls first: 2,2,2,1,2 makes 9 boxes with 2 + 2 +
    // 2 = 6 balls.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        dialog.setText(c.text);
        EXPECT_TRUE(dialog.verdict().startsWith(c.verdict)) << dialog.verdict().toStdString();
        // Set back for each case, so that an Accepted left by the case before cannot pass for this
        // one's answer.
        dialog.setResult(QDialog::Rejected);
        dialog.accept();
        EXPECT_EQ(dialog.result() == QDialog::Accepted, c.accepted)
            << "a text that is no row keeps the dialog open";
    }

    // Through the menu: a refused text changes nothing, an accepted one is the row.
    sink.modalAnswer = [](QDialog& d) {
        d.findChild<QLineEdit*>("RowText1")->setText("10x");
        static_cast<RowDialog&>(d).accept();
    };
    trigger("Enterrow1");
    EXPECT_EQ(cells(), before);
    EXPECT_EQ(model->pointCount, 50);
    sink.modalAnswer = [](QDialog& d) {
        d.findChild<QLineEdit*>("RowText1")->setText("runs:2,2,2,1,2");
        static_cast<RowDialog&>(d).accept();
    };
    trigger("Enterrow1");
    EXPECT_EQ(sink.modals, (QStringList{"Enter row", "Enter row"}));
    EXPECT_EQ(cells(), (std::vector<int>{1, 1, 0, 0, 1, 1, 0, 1, 1}));
    EXPECT_EQ(text("Edit21"), "9");
    EXPECT_EQ(tick(), 1) << "the preview";
    EXPECT_EQ(panel()->contentText(), "Soliton content: 1 2 3");
}

}  // namespace
}  // namespace lattirune::testing
