// The rules of the equation's panel on the engine alone: the coefficient
// buttons, the "D=0" solves and their refusals, the snapping of D and the
// one rule for a dropped term.
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <limits>
#include <memory>

#include "lab/lab.h"
#include "model/equation.h"

namespace lattirune {
namespace {

// Sets the coefficients through the engine's own calls, so the discriminant is brought up to date
// as it would be in use. A refusal is reported, but the Lab is returned all the same.
std::unique_ptr<Lab> withCoefficients(double a, double b, double c) {
    auto lab = std::make_unique<Lab>();
    EXPECT_FALSE(lab->setCoefficient(Term::A, a).refused);
    EXPECT_FALSE(lab->setCoefficient(Term::B, b).refused);
    EXPECT_FALSE(lab->setCoefficient(Term::C, c).refused);
    return lab;
}

TEST(LabEquationTest, CoefficientButtons) {
    using A = CoefficientAction;
    const struct {
        const char* what;
        // As the rows show, index 0 stands for 1.01, 1 for 1.1 and 2 for 2.
        int factor;  // index of kAdjustFactors
        Term term;
        std::initializer_list<A> presses;
        double a, b, c;  // afterwards, from a = 1, b = 0.01, c = 0.612
        // Zero demands the exact double. Repeated factors need some room for rounding, and the
        // solved values are written here with a limited number of digits.
        double tolerance;
    } rows[] = {
        {"> three times on a",
         1,
         Term::A,
         {A::Multiply, A::Multiply, A::Multiply},
         1.331,
         0.01,
         0.612,
         1e-15},
        {"> then < three times on a",
         1,
         Term::A,
         {A::Multiply, A::Multiply, A::Multiply, A::Divide, A::Divide, A::Divide},
         1.0,
         0.01,
         0.612,
         1e-15},
        {"- twice on a", 1, Term::A, {A::Negate, A::Negate}, 1.0, 0.01, 0.612, 0.0},
        {"- on b", 1, Term::B, {A::Negate}, 1.0, -0.01, 0.612, 0.0},
        {"> on b at * 2", 2, Term::B, {A::Multiply}, 1.0, 0.02, 0.612, 0.0},
        {"< on c at * 1.01", 0, Term::C, {A::Divide}, 1.0, 0.01, 0.612 / 1.01, 0.0},
        {"D=0 on a", 1, Term::A, {A::ZeroDiscriminant}, 4.0849673202614e-5, 0.01, 0.612, 1e-17},
        {"D=0 on b", 1, Term::B, {A::ZeroDiscriminant}, 1.0, -1.5646085772486, 0.612, 1e-12},
        {"D=0 on c", 1, Term::C, {A::ZeroDiscriminant}, 1.0, 0.01, 0.000025, 1e-19},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        auto lab = withCoefficients(1.0, 0.01, 0.612);
        (void)lab->setAdjustIndex(row.factor);
        // The factor has to be chosen before this loop, since each Multiply or Divide uses the
        // current one. Three presses at 1.1 take a from 1 to 1.331.
        for (const A action : row.presses) (void)lab->coefficientButton(row.term, action);
        const ModelState& m = lab->model();
        EXPECT_NEAR(m.coefA, row.a, row.tolerance);
        EXPECT_NEAR(m.coefB, row.b, row.tolerance);
        EXPECT_NEAR(m.coefC, row.c, row.tolerance);
        // The stored discriminant must follow each button, so it is compared with one computed
        // afresh from the coefficients.
        EXPECT_EQ(m.discriminant, discriminant(m.coefA, m.coefB, m.coefC));
    }
}

// Solving for a divides by c, solving for c divides by a, and solving for b needs the root of 4ac,
// which is -8 in the third row. Where there is no solution the button does nothing and gives no
// message.
TEST(LabEquationTest, ZeroDiscriminantWithoutASolutionKeepsTheCoefficient) {
    const struct {
        const char* what;
        Term term;
        bool smallC;
        // In the small-c form b is 1/n, so an n of 0 leaves no b to solve with.
        const char* n;
        double a, b, c;
    } rows[] = {
        {"a with c = 0", Term::A, false, "21", 2.0, 0.5, 0.0},
        {"a with n = 0", Term::A, true, "0", 2.0, 0.5, 0.0},
        {"b with 4ac < 0", Term::B, false, "21", 2.0, 0.5, -1.0},
        {"c with a = 0", Term::C, false, "21", 0.0, 0.5, 3.0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        auto lab = withCoefficients(row.a, row.b, row.c);
        (void)lab->setSmallCMode(row.smallC);
        (void)lab->typeInput(Input::NDivisor, row.n);
        const Outcome outcome = lab->coefficientButton(row.term, CoefficientAction::ZeroDiscriminant);
        EXPECT_TRUE(outcome.messages.empty());
        const ModelState& m = lab->model();
        EXPECT_EQ(m.coefA, row.a);
        EXPECT_EQ(m.coefB, row.b);
        EXPECT_EQ(m.coefC, row.c);
        EXPECT_EQ(m.discriminant, discriminant(row.a, row.b, row.c));
    }
}

// Doubling 1e308 passes the largest double, about 1.8e308, so the button keeps the old value;
// halving it still works. A value that is not finite to begin with is refused with a message.
TEST(LabEquationTest, ACoefficientBeyondTheRangeOfADoubleIsKeptOrRefused) {
    auto lab = withCoefficients(1e308, 0.01, 0.612);
    (void)lab->setAdjustIndex(2);
    (void)lab->coefficientButton(Term::A, CoefficientAction::Multiply);
    EXPECT_EQ(lab->model().coefA, 1e308);
    (void)lab->coefficientButton(Term::A, CoefficientAction::Divide);
    EXPECT_EQ(lab->model().coefA, 0.5e308);

    for (const double wrong : {std::numeric_limits<double>::infinity(), std::nan("")}) {
        const Outcome outcome = lab->setCoefficient(Term::B, wrong);
        EXPECT_TRUE(outcome.refused);
        ASSERT_EQ(outcome.messages.size(), 1u);
        // rfind with position 0 tests whether the text starts with these words; what follows, the
        // printed value, is left open.
        EXPECT_EQ(outcome.messages[0].text.rfind("b must be a finite number, got ", 0), 0u)
            << outcome.messages[0].text;
        EXPECT_EQ(lab->model().coefB, 0.01);
    }
}

// With b = 0 and c = 1 the discriminant is -4a, so a = 0.000225 gives -0.0009. Anything nearer to
// zero than 0.001 becomes exactly 0, on both sides, while 0.001 itself is kept.
TEST(LabEquationTest, DiscriminantSnapsBelowOneThousandth) {
    const struct {
        double a;
        double discriminant;
    } rows[] = {
        {0.000225, 0.0},    // D = -0.0009
        {-0.000225, 0.0},   // D = 0.0009
        {-0.00025, 0.001},  // D = 0.001 stays
    };
    for (const auto& row : rows) {
        auto lab = withCoefficients(row.a, 0.0, 1.0);
        EXPECT_EQ(lab->model().discriminant, row.discriminant) << "a=" << row.a;
    }
}

// The one rule for a dropped term: a value set for its coefficient leaves it
// dropped; only its switch brings it back, restarting the coefficient.
TEST(LabEquationTest, ASetCoefficientLeavesADroppedTermDropped) {
    const struct {
        Term term;
        // Pointers to members let each row name its own switch and coefficient, so that one loop
        // body serves all three terms.
        bool ModelState::*drop;
        double ModelState::*coefficient;
        // The value a coefficient takes when its term is switched back on; the 5 set while it was
        // dropped, negated or not, is lost.
        double restart;
    } rows[] = {
        {Term::A, &ModelState::dropA, &ModelState::coefA, 0.1},
        {Term::B, &ModelState::dropB, &ModelState::coefB, 0.01},
        {Term::C, &ModelState::dropC, &ModelState::coefC, 0.01},
    };
    for (const auto& row : rows) {
        Lab lab;
        (void)lab.setTermDropped(row.term, true);
        (void)lab.setCoefficient(row.term, 5.0);
        EXPECT_TRUE(lab.model().*row.drop);
        EXPECT_EQ(lab.model().*row.coefficient, 5.0);
        (void)lab.coefficientButton(row.term, CoefficientAction::Negate);
        EXPECT_TRUE(lab.model().*row.drop) << "the buttons leave the switch alone too";
        (void)lab.setTermDropped(row.term, false);
        EXPECT_FALSE(lab.model().*row.drop);
        EXPECT_EQ(lab.model().*row.coefficient, row.restart);
    }
}

// With k = 7 and n = 3 the form uses b = 1/3 and c = exp(-7), about 0.00091. Leaving it must write
// both into the coefficients, so that the equation goes on with the same numbers.
TEST(LabEquationTest, LeavingTheSmallCFormKeepsTheNumbersItUsed) {
    Lab lab;
    (void)lab.typeInput(Input::KExponent, "7");
    (void)lab.typeInput(Input::NDivisor, "3");
    (void)lab.setSmallCMode(true);
    (void)lab.leaveSmallCForm();
    EXPECT_FALSE(lab.model().smallCMode);
    EXPECT_EQ(lab.model().coefB, 1.0 / 3.0);
    EXPECT_EQ(lab.model().coefC, std::exp(-7.0));
}

}  // namespace
}  // namespace lattirune
