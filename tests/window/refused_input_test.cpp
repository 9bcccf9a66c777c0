/*
 * Types into the edits and checks that a refused number of points is marked on the widget while
 * the model keeps its last accepted value, and that an accepted text, typed or written by the
 * program, removes the mark.
 */
#include <QLineEdit>

#include "window_fixture.h"

namespace lattirune::testing {
namespace {

class RefusedInputTest : public WindowTest {
protected:
    // An edit without the property reads as false, so unmarked edits need no setup. Every call
    // also checks that the style sheet agrees with the property.
    bool marked(const char* name) {
        QLineEdit* edit = widget<QLineEdit>(name);
        const bool refused = edit->property("refused").toBool();
        EXPECT_EQ(refused, !edit->styleSheet().isEmpty()) << name << ": the frame follows the mark";
        return refused;
    }
};

TEST_F(RefusedInputTest, APointsTextOutsideItsRangeIsMarkedUntilOneIsTaken) {
    ASSERT_FALSE(marked("Edit21"));
    const int n = model->pointCount;
    // 0 and 200 lie just outside the range 1 to 199, and x is no number at all.
    for (const char* typed : {"0", "200", "100000", "x"}) {
        SCOPED_TRACE(typed);
        type("Edit21", QString::fromLatin1(typed));
        EXPECT_TRUE(marked("Edit21"));
        EXPECT_EQ(widget<QLineEdit>("Edit21")->toolTip(), "Points= takes whole numbers from 1 to 199");
        EXPECT_EQ(text("Edit21"), typed) << "the text stays as typed";
        EXPECT_EQ(model->pointCount, n) << "the model keeps its N";
    }
    type("Edit21", QStringLiteral("150"));
    EXPECT_FALSE(marked("Edit21"));
    EXPECT_TRUE(widget<QLineEdit>("Edit21")->toolTip().isEmpty());
    EXPECT_EQ(model->pointCount, 150);

    // The laboratory's own rewrite of the text clears the mark too.
    type("Edit21", QStringLiteral("0"));
    ASSERT_TRUE(marked("Edit21"));
    trigger("Havecellsoliton1");  // box-ball mode writes 50
    EXPECT_EQ(text("Edit21"), "50");
    EXPECT_FALSE(marked("Edit21"));

    // Other inputs take every text.
    for (const char* name : {"Edit12", "Edit23", "Edit1", "Edit20", "Edit25", "Edit24"}) {
        type(name, QStringLiteral("nonsense"));
        EXPECT_FALSE(marked(name)) << name;
    }
}

}  // namespace
}  // namespace lattirune::testing
