// Stepping and the undo history as the window offers them: "Run" ▸ "Step one
// tick", "Edit" ▸ "Undo" and "Redo", "Run" ▸ "Back to start of run".
#include <QUndoStack>
#include <cstring>
#include <functional>

#include "model/box_ball_carrier.h"
#include "window/box_ball_controls.h"
#include "window/newcomer_controls.h"
#include "window/radio_group.h"
#include "window/undo_history.h"
#include "window_fixture.h"

namespace lattirune::testing {
namespace {

// The tests follow one pattern: copy the lab at a chosen moment, act through the window's own
// actions, then compare the live lab with the copy. Copies go through make_unique<Lab>(*lab), so
// later ticks on the live lab leave them as they were.
class UndoWindowTest : public FolderWindowTest {
protected:
    QUndoStack& stack() { return form->newcomer().history().stack(); }
    // Setting the index an item already has emits no click, so choosing the same example twice in
    // a row would run the tick but not load it again.
    void chooseExample(int item) {
        widget<RadioGroup>("RadioGroup5")->setItemIndex(item);
        tick();  // the preview
    }
    // The profile and the cells are compared byte for byte, with no tolerance, so an undo that
    // recomputed values and rounded them differently would fail here.
    bool sameAs(const Lab& snapshot) {
        return lab->sameUndoableState(snapshot) && model->profile.sameBytes(snapshot.model().profile) &&
               model->cells.sameBytes(snapshot.model().cells);
    }
};

TEST_F(UndoWindowTest, StepAdvancesOneTickWithoutTheTimer) {
    chooseExample(6);
    const double before = model->profile[46];
    trigger("Step1");
    // A tick by hand counts 5 for this example: 5 after the first step and 10 after the second.
    // The preview tick in chooseExample therefore adds nothing to the count.
    EXPECT_EQ(model->tickCount, 5);
    EXPECT_NE(model->profile[46], before);
    EXPECT_FALSE(form->Timer1().isEnabled());
    EXPECT_EQ(text("Label5"), "5") << "the example tracks its invariants: the count after the tick";
    trigger("Step1");
    EXPECT_EQ(text("Label5"), "10");
    EXPECT_EQ(stack().count(), 3) << "the example and each tick by hand";
    EXPECT_EQ(widget<QAction>("Undo1")->text(), "Undo Step one tick");
    // The copy is taken after the second step and before the third, so undoing the third has to
    // land exactly on it.
    const auto afterOne = std::make_unique<Lab>(*lab);
    trigger("Step1");
    trigger("Undo1");
    tick();  // the preview of what came back
    EXPECT_TRUE(sameAs(*afterOne)) << "one undo takes back one tick by hand";

    // During a run a step ends the run as "Stop" does.
    click("Button7");
    tick(3);
    trigger("Step1");
    EXPECT_FALSE(form->Timer1().isEnabled());
    EXPECT_TRUE(enabled("Button7"));
    // Three ticks of the run and one by hand, at 5 each, make 20: the count begins with the run
    // and does not carry on from the steps before it.
    EXPECT_EQ(model->tickCount, 20);
}

TEST_F(UndoWindowTest, EveryKindOfChangeUndoesAndRedoesBitForBit) {
    // A QUndoStack drops its oldest commands once it is at its limit. The counts below grow by one
    // for each action, so the limit has to leave room for the whole table.
    ASSERT_EQ(stack().undoLimit(), LabHistory::kLimit);
    trigger("WriteAll1");  // a data.cfg for Read All, from the start-up state
    EXPECT_EQ(stack().count(), 0) << "saving changes nothing to take back";

    // Building the table runs nothing; the loop below calls the actions in this order, and each
    // starts from the state the one before left. Actions that bring a preview tick once
    // themselves, so the copy taken afterwards holds the settled state.
    const std::vector<std::pair<const char*, std::function<void()>>> actions = {
        {"an example", [&] { chooseExample(6); }},
        {"a builder button",
         [&] {
             click("Button57");
             tick();
         }},
        {"a transform",
         [&] {
             trigger("N21");
             tick();
         }},
        {"a parameter button", [&] { click("Button43"); }},
        {"a term switch", [&] { click("CheckBox2"); }},
        {"a typed input", [&] { type("Edit12", "7"); }},
        {"Read All",
         [&] {
             trigger("ReadAll1");
             tick();
         }},
        {"box-ball mode",
         [&] {
             trigger("Havecellsoliton1");
             tick();
         }},
        {"a pattern",
         [&] {
             trigger("N4X32");
             tick();
         }},
        {"a cell click",
         [&] {
             form->FormMouseDown(100, 50);
             tick();
         }},
    };
    std::vector<std::unique_ptr<Lab>> states;
    // states[i] is the lab before actions[i] and states[i + 1] the lab after it. The new copy is
    // pushed after the count is checked, so states.size() equals the number of actions done so
    // far: 1 after the first.
    states.push_back(std::make_unique<Lab>(*lab));
    for (const auto& [what, action] : actions) {
        action();
        EXPECT_EQ(stack().count(), int(states.size())) << what;
        states.push_back(std::make_unique<Lab>(*lab));
    }
    // The test comes before the decrement, so the body sees 9 down to 0 for the ten actions and
    // the unsigned index is not used after it wraps.
    for (std::size_t i = actions.size(); i-- > 0;) {
        SCOPED_TRACE(actions[i].first);
        EXPECT_EQ(stack().undoText().isEmpty(), false);
        trigger("Undo1");
        tick();  // the preview of what came back
        EXPECT_TRUE(sameAs(*states[i]));
        EXPECT_FALSE(form->Timer1().isEnabled());
        EXPECT_TRUE(enabled("Button7"));
    }
    EXPECT_FALSE(widget<QAction>("Undo1")->isEnabled());
    for (std::size_t i = 0; i < actions.size(); ++i) {
        SCOPED_TRACE(actions[i].first);
        trigger("Redo1");
        // No tick runs between the redo and the comparison: the redo alone must bring back what
        // the action and its own tick had made.
        EXPECT_TRUE(sameAs(*states[i + 1]));
    }
    EXPECT_FALSE(widget<QAction>("Redo1")->isEnabled());
}

TEST_F(UndoWindowTest, TypingIntoOneInputIsOneStep) {
    auto* points = widget<QLineEdit>("Edit21");
    // Clearing and the two inserts are three separate changes of the text, passing through empty
    // and "4" before "45". They must merge into one step, so that a single undo goes straight back
    // to 30.
    points->clear();
    points->insert("4");
    points->insert("5");
    EXPECT_EQ(model->pointCount, 45);
    EXPECT_EQ(stack().count(), 1);
    EXPECT_EQ(widget<QAction>("Undo1")->text(), "Undo Points");
    trigger("Undo1");
    EXPECT_EQ(text("Edit21"), "30");
    EXPECT_EQ(model->pointCount, 30);
    // Typed back to what it was: nothing is left to undo.
    type("Edit12", "3");
    type("Edit12", "1");
    EXPECT_FALSE(stack().canUndo());
}

TEST_F(UndoWindowTest, ARunIsOneStepBackToItsStart) {
    chooseExample(6);
    const auto start = std::make_unique<Lab>(*lab);
    EXPECT_FALSE(widget<QAction>("BackToStart1")->isEnabled());
    click("Button7");
    tick(40);
    click("Button2");
    EXPECT_EQ(stack().count(), 2) << "the example and the run";
    EXPECT_EQ(widget<QAction>("Undo1")->text(), "Undo Run");
    ASSERT_TRUE(widget<QAction>("BackToStart1")->isEnabled());

    const auto end = std::make_unique<Lab>(*lab);
    trigger("BackToStart1");
    EXPECT_EQ(model->sumHistoryCount, 40) << "the record of the run stays for the chart and the exports";
    tick();
    EXPECT_TRUE(sameAs(*start));
    EXPECT_EQ(form->newcomer().statusText(), "Back at the start of the run: F5 runs it again");
    // Going back is a step of its own.
    trigger("Undo1");
    // The stack now holds the example, the run and the return to its start. The first undo cancels
    // the return and gives the end of the run, the second takes back the run, the third the
    // example.
    EXPECT_TRUE(sameAs(*end));
    trigger("Undo1");
    tick();
    EXPECT_TRUE(sameAs(*start)) << "undoing the run";
    trigger("Undo1");
    tick();
    EXPECT_EQ(model->pointCount, 30) << "before the example";
}

TEST_F(UndoWindowTest, UndoAfterARunReturnsToItsStartHoweverItEnded) {
    enum class Ending { Going, Stopped, ByItself };
    const std::pair<const char*, Ending> endings[] = {
        {"still going", Ending::Going}, {"stopped", Ending::Stopped}, {"ended by itself", Ending::ByItself}};
    for (const auto& [how, ending] : endings) {
        SCOPED_TRACE(how);
        // Item 0 comes first in each pass so that the choice after it is a real change; otherwise
        // a group still on that item would emit nothing and load nothing.
        chooseExample(0);
        // "t1" starts its run at once and stops it when its pulse arrives.
        widget<RadioGroup>("RadioGroup5")->setItemIndex(ending == Ending::ByItself ? 4 : 10);
        if (ending != Ending::ByItself) {
            tick();
            click("Button7");
        }
        // In all three cases the copy is taken before the first tick of the run: after Button7 for
        // item 10, straight after the choice for item 4.
        const auto start = std::make_unique<Lab>(*lab);
        tick(30);
        if (ending == Ending::Stopped) click("Button2");
        if (ending == Ending::ByItself) {
            tick(2000);
            ASSERT_FALSE(form->Timer1().isEnabled()) << "the pulse arrived";
            EXPECT_EQ(widget<QAction>("Undo1")->text(), "Undo Run") << "a step as soon as the run ended";
        }
        // Guards the check after the undo: if the run had changed nothing, that check would pass
        // even when the undo did nothing.
        ASSERT_FALSE(sameAs(*start));
        trigger("Undo1");
        tick();
        EXPECT_TRUE(sameAs(*start));
        EXPECT_EQ(stack().redoText(), "Run") << "the run was the one step taken back";
        EXPECT_FALSE(form->Timer1().isEnabled());
    }
}

TEST_F(UndoWindowTest, EveryActionIsOneStepWithItsOwnName) {
    trigger("Havecellsoliton1");
    tick();
    BoxBallControls& boxBall = form->boxBall();
    // Entering a row and setting the capacity both come twice, with other actions between them, so
    // equal names must still give separate steps.
    const std::vector<std::pair<QString, std::function<void()>>> actions = {
        {"Enter row", [&] { boxBall.enterRow("runs:3,2,2,1"); }},
        {"Carrier capacity", [&] { boxBall.setCapacity(2); }},
        {"Periodic row", [&] { trigger("Periodicrow1"); }},
        {"Enter row", [&] { boxBall.enterRow("1101000000"); }},
        {"Carrier capacity", [&] { boxBall.setCapacity(kUnboundedCapacity); }},
    };
    std::vector<std::unique_ptr<Lab>> states;
    states.push_back(std::make_unique<Lab>(*lab));
    for (const auto& [name, action] : actions) {
        action();
        tick();
        EXPECT_EQ(widget<QAction>("Undo1")->text(), "Undo " + name);
        states.push_back(std::make_unique<Lab>(*lab));
    }
    for (std::size_t i = actions.size(); i-- > 0;) {
        SCOPED_TRACE(actions[i].first.toStdString());
        trigger("Undo1");
        tick();
        EXPECT_TRUE(sameAs(*states[i])) << "one undo, one action";
    }
    // The switch to box-ball mode came before states[0] was copied, so five undos leave it as the
    // next step to take back.
    EXPECT_EQ(widget<QAction>("Undo1")->text(), "Undo Have cell. soliton");
}

TEST_F(UndoWindowTest, UndoDuringARunStopsIt) {
    chooseExample(6);
    trigger("Smoosing1");
    tick();
    const auto smoothed = std::make_unique<Lab>(*lab);
    click("Button7");
    tick(5);
    const auto running = std::make_unique<Lab>(*lab);
    // The tool closes the run so far into a step and adds its own on top: example, smoothing, run,
    // tool. That is why the undos below meet the tool first, then "Run", and end at the smoothed
    // profile.
    trigger("N22");  // a tool in the middle of the run
    const auto halved = std::make_unique<Lab>(*lab);
    trigger("Undo1");
    EXPECT_TRUE(form->Timer1().isEnabled()) << "the preview";
    tick();
    EXPECT_FALSE(form->Timer1().isEnabled());
    EXPECT_TRUE(sameAs(*running)) << "the profile of the run as it was when the tool came";
    trigger("Redo1");
    EXPECT_TRUE(sameAs(*halved));
    // Before the tool came, the run was a step of its own.
    trigger("Undo1");
    EXPECT_EQ(stack().undoText(), "Run");
    trigger("Undo1");
    tick();
    EXPECT_TRUE(sameAs(*smoothed));
}

}  // namespace
}  // namespace lattirune::testing
