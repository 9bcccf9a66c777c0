/*
 * Drives the parameter panel through its real widgets and compares what the model, the labels and
 * the spinners hold afterwards. Tests either act on a control and read the model back, or write
 * the model directly and call RefreshParameterPanel so that the panel catches up. Most checks come
 * down to D = b*b - 4ac, worked out from the stored coefficients even when the small-c mode shows
 * b and c as functions of n and k. Because direct writes leave labels stale until a refresh or a
 * handler runs, the order of writes, refreshes and clicks inside a test is part of what it proves.
 */
#include "window/parameter_panel.h"

#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <string>

#include "display/client_area.h"
#include "model/equation.h"
#include "model/number_text.h"
#include "window/formula_picture.h"
#include "window/radio_group.h"
#include "window/up_down.h"
#include "window/window_fixture.h"

namespace lattirune::testing {
namespace {

// Adds short accessors for the panel's controls to the window fixture, which supplies the form,
// its model and the lookup of widgets by object name.
class ParameterPanelTest : public WindowTest {
protected:
    // QPushButton::click() does nothing on a disabled button, so a press proves something only if
    // the current mode leaves that button enabled. A hidden button still reacts.
    void press(const char* name, int times = 1) {
        auto* b = widget<QPushButton>(name);
        for (int i = 0; i < times; ++i) b->click();
    }
    // isHidden() reads the widget's own hidden flag, so the answer does not depend on the window
    // being on screen, as isVisible() would.
    bool shown(const char* name) { return !widget<QWidget>(name)->isHidden(); }
    RadioGroup* group(const char* name) { return widget<RadioGroup>(name); }
    UpDown* spinner(const char* name) { return widget<UpDown>(name); }
    // setText works on a disabled edit too, which lets tests enter n and k in the normal mode. Qt
    // emits textChanged only if the text differs from the current one.
    void type(const char* edit, const char* value) {
        widget<QLineEdit>(edit)->setText(QString::fromUtf8(value));
    }

    // a, b and c as the normal mode shows them, labels refreshed.
    void setCoefficients(double a, double b, double c) {
        model->coefA = a;
        model->coefB = b;
        model->coefC = c;
        // The refresh recomputes D as well as the labels: after 1, 0.01 and 0.612, Label26 reads
        // -2.4479.
        form->RefreshParameterPanel();
    }
};

// Expected text goes through the formatter, so comparisons using it check which value is shown.
// The literal strings elsewhere in the tests pin the format itself.
QString shownAs(double value) { return QString::fromStdString(formatReal(value)); }

TEST_F(ParameterPanelTest, StartUpShowsTheNormalModeWithItsDefaults) {
    EXPECT_EQ(text("Label38"), "1.001");
    EXPECT_EQ(text("Label39"), "0.01");
    EXPECT_EQ(text("Label40"), "0.612");
    EXPECT_EQ(text("Label26"), "-2.450348");
    // 0.01 * 0.01 - 4 * 1.001 * 0.612 = 0.0001 - 2.450448 = -2.450348. Later tests rely on these
    // start-up coefficients.
    EXPECT_NEAR(model->discriminant, -2.450348, 1e-12);
    EXPECT_EQ(text("Edit2"), "30");
    EXPECT_EQ(model->kExponent, 30);
    EXPECT_EQ(spinner("UpDown2")->position(), 30);
    EXPECT_EQ(text("Edit3"), "21");
    EXPECT_EQ(model->nDivisor, 21);
    EXPECT_EQ(spinner("UpDown1")->position(), 21);
    EXPECT_EQ(group("RadioGroup3")->itemIndex(), 0);
    EXPECT_FALSE(model->smallCMode);
    EXPECT_EQ(group("RadioGroup4")->itemIndex(), 1);
    EXPECT_EQ(model->adjustFactor, 1.1);
    // The pitch is 300 divided by the number of sites, so 30 sites give 10.
    EXPECT_EQ(model->sitePitch, 10.0);

    for (const char* name : {"Label38", "Label39", "Label40", "Label12", "Label17", "Label18", "Button32",
                             "Button31", "Button30", "Button36", "Button38", "Button39", "Button37",
                             "Button40", "Button41", "Button42", "Button43", "Button44"}) {
        EXPECT_TRUE(shown(name)) << name;
        EXPECT_TRUE(enabled(name)) << name;
    }
    for (const char* name : {"Label35", "Label32", "Label10", "Label11", "Button35"})
        EXPECT_FALSE(shown(name)) << name;
    // The n and k edits stay visible in the normal mode but are disabled, since they take input
    // only in the small-c mode.
    for (const char* name : {"Edit2", "Edit3"}) {
        EXPECT_TRUE(shown(name)) << name;
        EXPECT_FALSE(enabled(name)) << name;
    }
    // findChild returns null if the form has no such edit, and the check is then skipped instead
    // of failing.
    if (auto* edit24 = form->findChild<QLineEdit*>("Edit24")) {
        EXPECT_EQ(edit24->text(), "10");
    }
}

TEST_F(ParameterPanelTest, ControlsCarryTheirCaptions) {
    EXPECT_EQ(form->parameterPanel().title(), "Explore equation");
    // The first character is U+0421, the Cyrillic capital Es, which looks like a Latin C but does
    // not compare equal to it. Retyping the caption by hand would break the match.
    EXPECT_EQ(group("RadioGroup3")->title(), QString::fromUtf8("\u0421 ?"));
    EXPECT_EQ(group("RadioGroup3")->items(), (QStringList{"c  NOT sm.l", "c SMALL"}));
    EXPECT_EQ(group("RadioGroup4")->items(), (QStringList{"* 1.01", "* 1.10", "* 2.00"}));
    EXPECT_EQ(widget<QCheckBox>("CheckBox1")->text(), "Remove this condition =>");
    EXPECT_EQ(text("Label32"), "b = 1/ n");
    EXPECT_EQ(text("Label10"), "c = exp(-k)");
    EXPECT_EQ(text("Label24"), "D = b*b-4ac =");
    EXPECT_EQ(text("Label25"), "= ");
    for (const char* name : {"Button42", "Button43", "Button44"})
        EXPECT_EQ(widget<QPushButton>(name)->text(), "D=0") << name;
    // A lower limit of 1 keeps the spinner away from n = 0, where 1/n has no value; k may go down
    // to 0. Typed text is not held to these limits.
    EXPECT_EQ(spinner("UpDown1")->minimum(), 1);
    EXPECT_EQ(spinner("UpDown1")->maximum(), 1000);
    EXPECT_EQ(spinner("UpDown2")->minimum(), 0);
    EXPECT_EQ(spinner("UpDown2")->maximum(), 1000);
    EXPECT_FALSE(widget<FormulaPicture>("Image1")->outlines().isEmpty());
    EXPECT_FALSE(widget<FormulaPicture>("Image2")->outlines().isEmpty());
}

// The state the panel settles in for every combination of the three term
// switches (A, B, C) and the small-c mode (S, with M following it).
TEST_F(ParameterPanelTest, NetStateForEveryCombinationOfSwitchesAndMode) {
    struct Flags {
        bool A, B, C, S;
    };
    using Rule = bool (*)(Flags);
    const struct {
        std::initializer_list<const char*> names;
        Rule visible;
        Rule enabled;  // nullptr: not part of the rule
    } rows[] = {
        {{"Label38", "Button32", "Button31", "Button30", "Button42"},
         [](Flags f) { return !f.A; },
         [](Flags) { return true; }},
        {{"Label39"}, [](Flags f) { return !f.B && !f.S; }, nullptr},
        {{"Button36", "Button38", "Button39"}, [](Flags f) { return !f.B; }, [](Flags f) { return !f.S; }},
        {{"Button43"}, [](Flags f) { return !f.B; }, [](Flags) { return true; }},
        {{"Label40"}, [](Flags f) { return !f.C && !f.S; }, nullptr},
        {{"Button37", "Button40", "Button41"},
         [](Flags f) { return !f.C || f.S; },
         [](Flags f) { return !f.S; }},
        {{"Button44"}, [](Flags f) { return !f.C || f.S; }, [](Flags) { return true; }},
        {{"Label17", "Label18"}, [](Flags f) { return !f.S; }, nullptr},
        {{"Label35", "Label32"}, [](Flags f) { return !f.B && f.S; }, nullptr},
        {{"Edit3"}, [](Flags) { return true; }, [](Flags f) { return !f.B && f.S; }},
        {{"Label10", "Label11"}, [](Flags f) { return !f.C && f.S; }, nullptr},
        {{"Edit2"}, [](Flags) { return true; }, [](Flags f) { return !f.C && f.S; }},
        // Never touched by the refresh.
        {{"UpDown1", "UpDown2", "Label12", "Label24", "Label25", "Label26", "CheckBox1", "CheckBox2",
          "CheckBox3", "CheckBox4", "RadioGroup3", "RadioGroup4"},
         [](Flags) { return true; },
         [](Flags) { return true; }},
    };

    // Each of the low four bits sets one flag: bits = 10 gives B and S, so Label39 is hidden,
    // Edit3 is disabled, and Button37 is visible but disabled. The controls are not reset between
    // rounds, so each state is reached from the previous one and leftovers from it would show up.
    for (int bits = 0; bits < 16; ++bits) {
        const Flags f{(bits & 1) != 0, (bits & 2) != 0, (bits & 4) != 0, (bits & 8) != 0};
        widget<QCheckBox>("CheckBox2")->setChecked(f.A);
        widget<QCheckBox>("CheckBox3")->setChecked(f.B);
        widget<QCheckBox>("CheckBox4")->setChecked(f.C);
        group("RadioGroup3")->setItemIndex(f.S ? 1 : 0);
        // The model must have followed all four controls before the widgets are judged; otherwise
        // every row below would fail for the wrong reason.
        ASSERT_EQ(model->smallCMode, f.S);
        ASSERT_EQ(model->dropA, f.A);
        ASSERT_EQ(model->dropB, f.B);
        ASSERT_EQ(model->dropC, f.C);
        const std::string state = std::string("A=") + (f.A ? "1" : "0") + " B=" + (f.B ? "1" : "0") +
                                  " C=" + (f.C ? "1" : "0") + " S=" + (f.S ? "1" : "0");
        for (const auto& row : rows) {
            for (const char* name : row.names) {
                EXPECT_EQ(shown(name), row.visible(f)) << name << " visible, " << state;
                if (row.enabled) {
                    EXPECT_EQ(enabled(name), row.enabled(f)) << name << " enabled, " << state;
                }
            }
        }
    }
}

TEST_F(ParameterPanelTest, TheModeIsOneFactForTheChoiceAndThePanel) {
    // The model's mode is what the radio group shows and what the rows follow.
    model->smallCMode = true;
    form->RefreshParameterPanel();
    EXPECT_EQ(group("RadioGroup3")->itemIndex(), 1);
    EXPECT_FALSE(shown("Label39"));
    EXPECT_FALSE(shown("Label40"));
    EXPECT_FALSE(enabled("Button36"));
    EXPECT_TRUE(enabled("Edit2"));

    // Choosing the normal form changes the model, and the panel follows it.
    group("RadioGroup3")->button(0)->click();
    EXPECT_FALSE(model->smallCMode);
    EXPECT_TRUE(shown("Label17"));
    EXPECT_TRUE(enabled("Button36"));
    EXPECT_FALSE(enabled("Edit2"));
}

TEST_F(ParameterPanelTest, SwitchingATermBackOnRestartsItBeforeTheDiscriminant) {
    const struct {
        const char* box;
        // Pointers to members let one loop handle all three terms, each row naming the switch and
        // the coefficient that belong together.
        bool ModelState::*drop;
        double ModelState::*coefficient;
        const char* label;
        double restart;
        double discriminantAfter;  // with the restarted value, the others at start-up
    } rows[] = {
        {"CheckBox2", &ModelState::dropA, &ModelState::coefA, "Label38", 0.1, 0.0001 - 4 * 0.1 * 0.612},
        {"CheckBox3", &ModelState::dropB, &ModelState::coefB, "Label39", 0.01, 0.0001 - 4 * 1.001 * 0.612},
        {"CheckBox4", &ModelState::dropC, &ModelState::coefC, "Label40", 0.01, 0.0001 - 4 * 1.001 * 0.01},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.box);
        // The previous row left its coefficient at the restart value, so all three are put back
        // first. The 5.0 written next makes the restart visible even for b, whose restart value
        // equals its start-up value.
        setCoefficients(1.001, 0.01, 0.612);
        (*model).*row.coefficient = 5.0;
        auto* box = widget<QCheckBox>(row.box);
        box->setChecked(true);
        EXPECT_TRUE((*model).*row.drop);
        EXPECT_EQ((*model).*row.coefficient, 5.0);  // switching off keeps the value
        box->setChecked(false);
        EXPECT_FALSE((*model).*row.drop);
        EXPECT_EQ((*model).*row.coefficient, row.restart);
        EXPECT_EQ(text(row.label), shownAs(row.restart));
        // D must already use the restarted value. For a, 0.1 gives -0.2447, whereas computing D
        // before the restart would give 0.0001 - 4 * 5 * 0.612 = -12.2399.
        EXPECT_NEAR(model->discriminant, row.discriminantAfter, 1e-12);
        EXPECT_EQ(text("Label26"), shownAs(model->discriminant));
    }
}

TEST_F(ParameterPanelTest, CoefficientButtons) {
    const struct {
        const char* what;
        // Index into RadioGroup4: 0 selects 1.01, 1 selects 1.1 and 2 selects 2.00. The > buttons
        // multiply by that factor and the < buttons divide by it.
        int factorItem;
        std::initializer_list<const char*> presses;
        double a, b, c;  // expected afterwards, from a = 1, b = 0.01, c = 0.612
        // A tolerance of 0.0 demands the exact double, which works where the expected value is
        // formed by the same single operation. Three multiplications by 1.1 may round, hence
        // 1e-15. The D=0 rows expect b*b/(4c) = 0.0001/2.448 for a, -2*sqrt(ac) for b, the
        // negative root, and b*b/(4a) = 0.0001/4 for c.
        double tolerance;
        const char* label;
        // Null where the expected text is not spelled out; the label is then compared with the
        // formatted model value alone.
        const char* labelText;
    } rows[] = {
        {"> three times on a",
         1,
         {"Button30", "Button30", "Button30"},
         1.331,
         0.01,
         0.612,
         1e-15,
         "Label38",
         "1.331"},
        {"> then < three times on a",
         1,
         {"Button30", "Button30", "Button30", "Button31", "Button31", "Button31"},
         1.0,
         0.01,
         0.612,
         1e-15,
         "Label38",
         nullptr},
        {"- twice on a", 1, {"Button32", "Button32"}, 1.0, 0.01, 0.612, 0.0, "Label38", "1"},
        {"- on b", 1, {"Button36"}, 1.0, -0.01, 0.612, 0.0, "Label39", "-0.01"},
        {"> on b at * 2.00", 2, {"Button39"}, 1.0, 0.02, 0.612, 0.0, "Label39", "0.02"},
        {"< on b at * 2.00", 2, {"Button38"}, 1.0, 0.005, 0.612, 0.0, "Label39", "0.005"},
        {"- on c", 0, {"Button37"}, 1.0, 0.01, -0.612, 0.0, "Label40", "-0.612"},
        {"< on c at * 1.01", 0, {"Button40"}, 1.0, 0.01, 0.612 / 1.01, 0.0, "Label40", nullptr},
        {"> on c at * 1.01", 0, {"Button41"}, 1.0, 0.01, 1.01 * 0.612, 0.0, "Label40", nullptr},
        {"D=0 on a", 1, {"Button42"}, 4.0849673202614e-5, 0.01, 0.612, 1e-17, "Label38", nullptr},
        {"D=0 on b", 1, {"Button43"}, 1.0, -1.5646085772486, 0.612, 1e-12, "Label39", nullptr},
        {"D=0 on c", 1, {"Button44"}, 1.0, 0.01, 0.000025, 1e-19, "Label40", nullptr},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // The factor has to be chosen before the presses, because each press uses the one in force
        // at that moment.
        group("RadioGroup4")->setItemIndex(row.factorItem);
        setCoefficients(1.0, 0.01, 0.612);
        ASSERT_EQ(text("Label26"), "-2.4479");
        for (const char* name : row.presses) press(name);
        EXPECT_NEAR(model->coefA, row.a, row.tolerance);
        EXPECT_NEAR(model->coefB, row.b, row.tolerance);
        EXPECT_NEAR(model->coefC, row.c, row.tolerance);
        // The label first, then D from the new coefficients.
        const double value = QString(row.label) == "Label38"   ? model->coefA
                             : QString(row.label) == "Label39" ? model->coefB
                                                               : model->coefC;
        EXPECT_EQ(text(row.label), shownAs(value));
        if (row.labelText) {
            EXPECT_EQ(text(row.label), row.labelText);
        }
        // Exact equality holds because the expected value comes from the model's own function
        // applied to the same three coefficients.
        EXPECT_EQ(model->discriminant, discriminant(model->coefA, model->coefB, model->coefC));
        EXPECT_EQ(text("Label26"), shownAs(model->discriminant));
    }
}

TEST_F(ParameterPanelTest, EveryZeroDiscriminantButtonReadsZero) {
    for (const char* name : {"Button42", "Button43", "Button44"}) {
        // Starting again from D = -2.4479 matters: after the first button D is already 0, and the
        // next one would pass without doing anything.
        setCoefficients(1.0, 0.01, 0.612);
        press(name);
        // Exactly 0 is a fair demand even for b, whose square root is rounded: the leftover is far
        // below 0.001, and D of that size snaps to 0.
        EXPECT_EQ(model->discriminant, 0.0) << name;
        EXPECT_EQ(text("Label26"), "0") << name;
    }
}

TEST_F(ParameterPanelTest, ZeroDiscriminantForAInTheSmallCMode) {
    setCoefficients(1.0, 0.01, 0.612);
    group("RadioGroup3")->setItemIndex(1);
    type("Edit3", "21");
    type("Edit2", "20");
    // In this mode b is 1/n and c is exp(-k), so a = (1/21)^2 / (4 * exp(-20)), about 0.0022676 /
    // 8.2446e-9 = 275037. The stored b and c play no part in the solution.
    press("Button42");
    EXPECT_NEAR(model->coefA, 275036.96, 0.01);
    EXPECT_EQ(text("Label38"), shownAs(model->coefA));
    // D still comes from the stored b and c, so it is far from 0.
    EXPECT_NEAR(model->discriminant, 0.0001 - 4 * 275036.96 * 0.612, 0.05);
    EXPECT_EQ(text("Label26"), shownAs(model->discriminant));
}

// Without a finite real solution the coefficient stays; the label and D are
// written all the same.
TEST_F(ParameterPanelTest, ZeroDiscriminantWithoutASolutionKeepsTheCoefficient) {
    const struct {
        const char* what;
        const char* button;
        bool smallC;
        // Only the n = 0 row depends on this text: it makes 1/n infinite. The other rows fail
        // through the stored coefficients, by dividing by 4c = 0 or 4a = 0, or by taking the root
        // of 4ac = -8.
        const char* n;
        double a, b, c;
        const char* label;
    } rows[] = {
        {"a with c = 0", "Button42", false, "21", 2.0, 0.5, 0.0, "Label38"},
        {"a with n = 0", "Button42", true, "0", 2.0, 0.5, 0.0, "Label38"},
        {"b with 4ac < 0", "Button43", false, "21", 2.0, 0.5, -1.0, "Label39"},
        {"c with a = 0", "Button44", false, "21", 0.0, 0.5, 3.0, "Label40"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        group("RadioGroup3")->setItemIndex(row.smallC ? 1 : 0);
        type("Edit3", row.n);
        setCoefficients(7.0, 7.0, 7.0);  // labels and D now show stale values
        // Written without a refresh, so the labels still read 7 and the checks below can pass only
        // if the button's handler rewrites them.
        model->coefA = row.a;
        model->coefB = row.b;
        model->coefC = row.c;
        press(row.button);
        EXPECT_EQ(model->coefA, row.a);
        EXPECT_EQ(model->coefB, row.b);
        EXPECT_EQ(model->coefC, row.c);
        const double kept = QString(row.label) == "Label38"   ? row.a
                            : QString(row.label) == "Label39" ? row.b
                                                              : row.c;
        EXPECT_EQ(text(row.label), shownAs(kept));
        EXPECT_EQ(model->discriminant, discriminant(row.a, row.b, row.c));
        EXPECT_EQ(text("Label26"), shownAs(model->discriminant));
    }
}

TEST_F(ParameterPanelTest, MultiplyingBeyondTheRangeOfADoubleKeepsTheCoefficient) {
    group("RadioGroup4")->setItemIndex(2);
    setCoefficients(1e308, 0.01, 0.612);
    // 1e308 * 2 exceeds the largest double, about 1.8e308, and would become infinite. The old
    // value has to survive, for negative coefficients as well.
    press("Button30");
    EXPECT_EQ(model->coefA, 1e308);
    EXPECT_EQ(text("Label38"), shownAs(1e308));
    setCoefficients(1.0, 0.01, -1e308);
    press("Button41");
    EXPECT_EQ(model->coefC, -1e308);
    press("Button40");  // dividing still works
    EXPECT_EQ(model->coefC, -0.5e308);
}

TEST_F(ParameterPanelTest, DiscriminantSnapsBelowOneThousandth) {
    const struct {
        // With b = 0 and c = 1, D is simply -4a, so a alone sets its size and sign. The limit
        // applies to the magnitude and is strict: 0.0009 becomes 0 while 0.001 is kept.
        double a;
        const char* shown;
    } rows[] = {
        {0.000225, "0"},      // D = -0.0009
        {-0.000225, "0"},     // D = 0.0009
        {-0.00025, "0.001"},  // D = 0.001 stays
    };
    for (const auto& row : rows) {
        model->coefA = row.a;
        model->coefB = 0.0;
        model->coefC = 1.0;
        widget<QPushButton>("Button35")->click();  // the hidden button's handler
        EXPECT_EQ(text("Label26"), row.shown) << "a=" << row.a;
    }
    // Left by the last row. Multiplying by 4 is exact in binary, so 4 * 0.00025 gives precisely
    // the double 0.001 and equality is justified.
    EXPECT_EQ(model->discriminant, 0.001);
}

TEST_F(ParameterPanelTest, RadioGroupsAndRemoveConditionSetTheModel) {
    const double factors[] = {1.01, 1.1, 2.0};
    // Item 1 is selected at start-up, so beginning with 0 makes every step a real change of
    // selection.
    for (int item : {0, 2, 1}) {
        group("RadioGroup4")->setItemIndex(item);
        EXPECT_EQ(model->adjustFactor, factors[item]) << item;
    }
    group("RadioGroup3")->setItemIndex(1);
    EXPECT_TRUE(model->smallCMode);
    group("RadioGroup3")->setItemIndex(0);
    EXPECT_FALSE(model->smallCMode);

    auto* remove = widget<QCheckBox>("CheckBox1");
    remove->setChecked(true);
    EXPECT_TRUE(model->allowNegative);
    remove->setChecked(false);
    EXPECT_FALSE(model->allowNegative);
}

TEST_F(ParameterPanelTest, IntegerEditsTakeAnyTextAndMoveTheirSpinners) {
    const struct {
        const char* edit;
        const char* typed;
        std::int32_t ModelState::*field;
        const char* spinner;
        // The integer at the front of the text counts: leading blanks and a plus sign are
        // accepted, reading stops at the first character that does not fit, and text without a
        // leading number gives 0.
        int value;
    } rows[] = {
        {"Edit2", "abc", &ModelState::kExponent, "UpDown2", 0},
        {"Edit2", "-3", &ModelState::kExponent, "UpDown2", -3},
        {"Edit2", "  45xyz", &ModelState::kExponent, "UpDown2", 45},
        {"Edit2", "", &ModelState::kExponent, "UpDown2", 0},
        {"Edit3", "15", &ModelState::nDivisor, "UpDown1", 15},
        {"Edit3", "+7.5", &ModelState::nDivisor, "UpDown1", 7},
        {"Edit3", "x1", &ModelState::nDivisor, "UpDown1", 0},
    };
    // D does not depend on k or n, so the edits leave it alone: a stale
    // label stays stale.
    model->coefA = 3.0;
    for (const auto& row : rows) {
        type(row.edit, row.typed);
        EXPECT_EQ((*model).*row.field, row.value) << row.edit << " \"" << row.typed << "\"";
        // Values below the spinner's minimum, -3 for k and 0 for n, still reach the model, but the
        // spinner cannot represent them, so its position is not checked.
        if (row.value >= spinner(row.spinner)->minimum()) {
            EXPECT_EQ(spinner(row.spinner)->position(), row.value) << row.edit << " \"" << row.typed << "\"";
        }
    }
    EXPECT_EQ(text("Label26"), "-2.450348");
}

TEST_F(ParameterPanelTest, SpinnersStopAtTheirLimitsAndWorkWhileTheEditsAreDisabled) {
    ASSERT_FALSE(enabled("Edit2"));  // normal mode
    const struct {
        const char* edit;
        const char* spinner;
        const char* start;
        bool up;
        const char* after;
    } rows[] = {
        {"Edit2", "UpDown2", "30", true, "31"}, {"Edit2", "UpDown2", "30", false, "29"},
        {"Edit2", "UpDown2", "0", false, "0"},  {"Edit2", "UpDown2", "1000", true, "1000"},
        {"Edit3", "UpDown1", "1", false, "1"},  {"Edit3", "UpDown1", "1000", true, "1000"},
        {"Edit3", "UpDown1", "2", false, "1"},
    };
    for (const auto& row : rows) {
        type(row.edit, row.start);
        // The spinner steps from the position that the typed text has just given it, and writes
        // the result back to both the edit and the model. At a limit the click changes nothing.
        spinner(row.spinner)->click(row.up);
        EXPECT_EQ(text(row.edit), row.after) << row.spinner << " from " << row.start;
        const auto field = QString(row.edit) == "Edit2" ? &ModelState::kExponent : &ModelState::nDivisor;
        EXPECT_EQ((*model).*field, QString(row.after).toInt()) << row.spinner << " from " << row.start;
    }
}

TEST_F(ParameterPanelTest, RefreshMirrorsTheModelIntoTheEdits) {
    model->kExponent = 12;
    model->nDivisor = 9;
    model->stepsPerTick = 7;
    model->verticalScale = 250;
    model->pointCount = 45;
    model->randomCount = 12;
    form->RefreshParameterPanel();
    EXPECT_EQ(text("Edit2"), "12");
    EXPECT_EQ(text("Edit3"), "9");
    EXPECT_EQ(spinner("UpDown2")->position(), 12);
    EXPECT_EQ(spinner("UpDown1")->position(), 9);
    EXPECT_EQ(text("Edit12"), "7");
    EXPECT_EQ(text("Edit1"), "250");
    EXPECT_EQ(text("Edit21"), "45");
    if (auto* edit24 = form->findChild<QLineEdit*>("Edit24")) {
        EXPECT_EQ(edit24->text(), "12");
    }
    EXPECT_EQ(model->pointCount, 45);
    // 300 / 45 is about 6.67, so the refresh also has to bring the pitch in line with the new
    // number of sites.
    EXPECT_DOUBLE_EQ(model->sitePitch, 300.0 / 45);
}

TEST_F(ParameterPanelTest, RefreshClearsTheSquareOnlyWhenTheSitesTextChanges) {
    const ClientArea& area = form->clientArea();
    form->DrawSticks();  // a silver guide line at x = 5 for site 0
    // The guide line serves as a marker: as long as this pixel differs from the face colour, the
    // drawing has not been cleared.
    ASSERT_NE(area.image().pixel(5, 10), area.faceColour().rgb());

    form->RefreshParameterPanel();  // Edit21 already reads 30
    EXPECT_NE(area.image().pixel(5, 10), area.faceColour().rgb());
    EXPECT_EQ(model->sitePitch, 10.0);

    model->pointCount = 60;
    form->RefreshParameterPanel();
    EXPECT_EQ(text("Edit21"), "60");
    EXPECT_EQ(area.image().pixel(5, 10), area.faceColour().rgb());
    // 300 / 60 = 5, so the changed text both wiped the drawing and halved the pitch.
    EXPECT_DOUBLE_EQ(model->sitePitch, 5.0);
}

// The formula pictures are drawn, not loaded: the ink fills the widget from
// edge to edge at any pixel ratio.
TEST_F(ParameterPanelTest, FormulaPicturesStretchOverTheirWidgets) {
    for (const char* name : {"Image1", "Image2"}) {
        auto* picture = widget<FormulaPicture>(name);
        for (qreal ratio : {1.0, 2.0}) {
            // The image is sized in physical pixels and then given the ratio, so painting stays in
            // widget units while the scan below covers every physical pixel.
            QImage image(picture->size() * ratio, QImage::Format_ARGB32);
            image.setDevicePixelRatio(ratio);
            image.fill(Qt::white);
            picture->render(&image);
            // The bounds start inverted, so a picture without dark pixels leaves right at -1 and
            // is caught by the assertion after the scan. Grey values of 128 and above, such as
            // faint edge smoothing, do not count as ink.
            int left = image.width(), right = -1, top = image.height(), bottom = -1;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    if (qGray(image.pixel(x, y)) < 128) {
                        left = std::min(left, x);
                        right = std::max(right, x);
                        top = std::min(top, y);
                        bottom = std::max(bottom, y);
                    }
            ASSERT_GE(right, 0) << name << " draws nothing at ratio " << ratio;
            // For an image 200 pixels wide, ink must begin left of pixel 12 and reach beyond pixel
            // 188. The vertical margins are looser, at a fifth of the height.
            EXPECT_LT(left, image.width() * 0.06) << name << " ratio " << ratio;
            EXPECT_GT(right, image.width() * 0.94) << name << " ratio " << ratio;
            EXPECT_LT(top, image.height() * 0.2) << name << " ratio " << ratio;
            EXPECT_GT(bottom, image.height() * 0.8) << name << " ratio " << ratio;
        }
    }
}

}  // namespace
}  // namespace lattirune::testing
