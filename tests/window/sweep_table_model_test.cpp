// The table of a sweep's rows: its columns follow the request.
#include "display/sweep_table_model.h"

#include <gtest/gtest.h>

namespace lattirune {
namespace {

QStringList headers(const SweepTableModel& table) {
    QStringList names;
    for (int c = 0; c < table.columnCount(); ++c) names << table.headerData(c, Qt::Horizontal).toString();
    return names;
}

QStringList cells(const SweepTableModel& table, int row) {
    QStringList texts;
    for (int c = 0; c < table.columnCount(); ++c) texts << table.data(table.index(row, c)).toString();
    return texts;
}

// Builds a row whose sum, peaks and speeds are fixed. The peaks fall from 6 to 1, so a swapped or
// shifted column would show in the expected texts; the speeds are set even for tables that must
// not show them.
SweepRow row(double value, double value2, std::int64_t steps, SweepEnd end) {
    SweepRow r;
    r.value = value;
    r.value2 = value2;
    r.steps = steps;
    r.end = end;
    r.finalSum = 2.5;
    r.peaks = {6, 5, 4, 3, 2, 1};
    r.trackSpeeds = {0.25, -1};
    return r;
}

TEST(SweepTableModelTest, ColumnsFollowTheRequest) {
    SweepTableModel table;
    EXPECT_EQ(table.rowCount(), 0);

    SweepRequest one;
    one.first = {SweepParameter::CoefA, {0.5}};
    SweepResult result;
    // The 0 given as second value must not appear, since this request has no second axis.
    result.rows = {row(0.5, 0, 4962, SweepEnd::Arrival)};
    table.show(one, result);
    EXPECT_EQ(headers(table), QStringList({"a", "steps", "end", "sum", "peak1", "peak2", "peak3", "peak4",
                                           "peak5", "peak6"}));
    EXPECT_EQ(cells(table, 0), QStringList({"0.5", "4962", "arrival", "2.5", "6", "5", "4", "3", "2", "1"}));

    // A grid adds the second value after the first; followed solitons add their speeds.
    SweepRequest grid = one;
    grid.second = SweepAxis{SweepParameter::PointCount, {30}};
    grid.trackSpeeds = true;
    // 0.75 is not among the request's values, which are still just 0.5: the cells come from the
    // rows, and the request decides the columns.
    result.rows = {row(0.5, 30, 100, SweepEnd::Limit), row(0.75, 30, 7, SweepEnd::BlowUp)};
    table.show(grid, result);
    ASSERT_EQ(table.rowCount(), 2);
    EXPECT_EQ(headers(table), QStringList({"a", "points", "steps", "end", "sum", "peak1", "peak2", "peak3",
                                           "peak4", "peak5", "peak6", "speeds"}));
    EXPECT_EQ(cells(table, 1),
              QStringList({"0.75", "30", "7", "blowup", "2.5", "6", "5", "4", "3", "2", "1", "0.25 -1"}));
    // The table hands back the result last shown, two rows, with the first one replaced rather
    // than added to.
    EXPECT_EQ(table.result().rows.size(), 2u);
}

}  // namespace
}  // namespace lattirune
