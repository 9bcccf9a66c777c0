/*
 * Holds the reading and writing of box-ball rows as text to fixed tables. ReadRow must give either
 * the cells or a refusal that names its reason and leaves the cells empty, and RowFromRuns must do
 * likewise for lengths given as numbers. Random rows are then written as digits, dots and runs and
 * read back, which ties the writers to the reader. Run lengths alternate between balls and empty
 * boxes, balls first.
 */
#include "model/box_ball_row_text.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "box_ball_rows.h"

namespace lattirune {
namespace {

using rows::Row;

TEST(BoxBallRowTextTest, ReadsCellsAndRunsOfTheSameRow) {
    struct Case {
        std::string text;
        std::string cells;  // the row, as 0 and 1
    };
    // An unbroken text of 0 and 1 is cells, but a blank turns the same digits into run lengths: 1
    // 1 is one ball and one empty box, so 10. In 0 2 1 the ball run in front is empty, which
    // leaves two empty boxes and a ball, 001.
    const Case cases[] = {
        {"110011011", "110011011"},
        {"oo..oo.oo", "110011011"},
        {"2 2 2 1 2", "110011011"},
        {"2,2,2,1,2", "110011011"},
        {"runs:2,2,2,1,2", "110011011"},
        {"RUNS: 2, 2 ,2\t,1,  2", "110011011"},
        {"  110011011\n", "110011011"},
        {"\t2 2\t2 1 2 ", "110011011"},
        {"runs:0,3", "000"},
        {"0 2 1", "001"},
        {"0", "0"},
        {"1", "1"},
        {".", "0"},
        {"2", "11"},
        {"1 1", "10"},
        {"3,2", "11100"},
        {std::string(1024, 'o'), std::string(1024, '1')},
        {"1000 24", std::string(1000, '1') + std::string(24, '0')},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const RowReading reading = ReadRow(c.text);
        ASSERT_TRUE(reading.ok()) << reading.refusal;
        EXPECT_EQ(RowText(reading.cells), c.cells);
    }
}

TEST(BoxBallRowTextTest, RefusesTextsThatAreNoRowAndSaysWhy) {
    struct Case {
        std::string text;
        std::string reason;  // a part of the sentence
    };
    // Positions count from 1 over the whole text, prefix included, so the minus in runs:-2 is
    // character 6. The 2 in 1102 makes it one run length, too long, instead of four cells. In 600
    // 600 each run fits and only the sum is refused.
    const Case cases[] = {
        {"", "The text is empty"},
        {" \t\n", "The text is empty"},
        {"11x0", "character 3 ('x') is not a box"},
        {"1o0.", "character 2 ('o') mixes . and o with 0 and 1"},
        {std::string("1\x01", 2), "character 2 (code 1) is not a box"},
        {std::string(1025, '1'), "The row has 1025 boxes; a row holds at most 1024"},
        {"runs:", "There are no run lengths"},
        {"runs:  ", "There are no run lengths"},
        {"2,2,", "ends with a comma"},
        {"2,,2", "character 3 (',') is not part of a run length"},
        {",2", "character 1 (',') is not part of a run length"},
        {"2;2", "character 2 (';') is not part of a run length"},
        {"runs:-2", "character 6 ('-') is not part of a run length"},
        {"2 0 2", "Run 2 is 0: only the first run"},
        {"runs:0", "The runs add up to no boxes"},
        {"600 600", "The runs add up to 1200 boxes; a row holds at most 1024"},
        {"1 1025", "Run 2 is longer than a row of 1024 boxes"},
        {"99999999999999999999999 1", "Run 1 is longer than a row"},
        {"1102", "Run 1 is longer than a row"},
        // Cells with blanks between them would read as runs of tens of boxes.
        {"110 011 011", "Run 2 (011) starts with 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const RowReading reading = ReadRow(c.text);
        EXPECT_FALSE(reading.ok());
        EXPECT_NE(reading.refusal.find(c.reason), std::string::npos) << reading.refusal;
        EXPECT_TRUE(reading.cells.empty());
    }
}

TEST(BoxBallRowTextTest, RowFromRunsChecksLikeTheText) {
    const std::vector<int> firstEmpty{0, 2, 1};
    EXPECT_EQ(RowFromRuns(firstEmpty).cells, (Row{0, 0, 1}));

    struct Case {
        std::vector<int> runs;
        std::string reason;
    };
    const Case cases[] = {
        {{}, "There are no run lengths"}, {{0}, "no boxes"},         {{2, -1, 3}, "Run 2 is negative (-1)"},
        {{2, 1, 0}, "Run 3 is 0"},        {{1024, 1}, "1025 boxes"},
    };
    for (const Case& c : cases) {
        const RowReading reading = RowFromRuns(c.runs);
        EXPECT_NE(reading.refusal.find(c.reason), std::string::npos) << reading.refusal;
        EXPECT_TRUE(reading.cells.empty());
    }
}

TEST(BoxBallRowTextTest, WritesRowsThatReadBackTheSame) {
    EXPECT_EQ(RowText(rows::RowOf("2 2 2 1 2"), CellGlyphs::Dots), "oo..oo.oo");
    // The row begins with an empty box, so a ball run of length 0 has to come first.
    EXPECT_EQ(RunsText(RowRuns(rows::RowOf("0011100"))), "runs:0,2,3,2");

    std::mt19937 random(7);
    for (int trial = 0; trial < 300; ++trial) {
        // Lengths start at 1 because the empty text is refused and could not read back.
        const std::size_t boxes = 1 + random() % kMaxRowLength;
        const Row row = rows::RandomRow(random, boxes, random() % (boxes + 1));
        SCOPED_TRACE(RowText(row));
        EXPECT_EQ(ReadRow(RowText(row, CellGlyphs::Digits)).cells, row);
        EXPECT_EQ(ReadRow(RowText(row, CellGlyphs::Dots)).cells, row);
        // The prefix matters here: ten balls written as a bare 10 would read as a ball and an
        // empty box.
        EXPECT_EQ(ReadRow(RunsText(RowRuns(row))).cells, row);
        EXPECT_EQ(RowFromRuns(RowRuns(row)).cells, row);
    }
}

TEST(BoxBallRowTextTest, BallRunsLeaveOutTheEmptyBoxesAroundTheBalls) {
    struct Case {
        std::string cells;
        std::vector<int> runs;
    };
    // In the first row the two empty boxes in front and the three behind drop out, while those
    // between balls stay. The list therefore starts with balls and needs no leading 0.
    const Case cases[] = {
        {"001100100111000", {2, 2, 1, 2, 3}},
        {"110011011", {2, 2, 2, 1, 2}},
        {"0100", {1}},
        {"000", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(BallRuns(rows::RowOf(c.cells)), c.runs) << c.cells;
}

}  // namespace
}  // namespace lattirune
