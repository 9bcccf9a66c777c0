/*
 * Turns text into box-ball rows of bytes and rows back into text. ReadRow trims the blanks and
 * picks a reader: readCells takes one character per box, while readRuns collects run lengths and
 * hands them to RowFromRuns, which builds the cells. Input that can't be read comes back as a
 * RowReading whose refusal names the problem and whose cells are empty. In the other direction
 * RowRuns and BallRuns measure a row, and RowText and RunsText write the characters.
 */
#include "model/box_ball_row_text.h"

#include <cstddef>
#include <cstdint>

namespace lattirune {

namespace {

constexpr std::string_view kRunsPrefix = "runs:";

// A fixed ASCII set, so the answer does not depend on the locale and a negative char is harmless.
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

bool isDigit(char c) { return c >= '0' && c <= '9'; }

RowReading refuse(std::string why) {
    RowReading reading;
    reading.refusal = std::move(why);
    return reading;
}

// Positions in messages count from 1 in the text as the user wrote it.
std::string characterAt(std::string_view text, std::size_t index) {
    // Where char is signed, a byte above 0x7f would print as a negative code; through unsigned
    // char, 0xC3 gives "code 195".
    const unsigned char c = static_cast<unsigned char>(text[index]);
    std::string described = "character " + std::to_string(index + 1) + " (";
    if (c >= 0x20 && c < 0x7f) {
        described += '\'';
        described += char(c);
        described += '\'';
    } else {
        described += "code " + std::to_string(c);
    }
    described += ')';
    return described;
}

// Upper case is accepted too, so "RUNS:2,1" passes, but a blank before the colon does not match.
bool startsWithRunsPrefix(std::string_view text) {
    if (text.size() < kRunsPrefix.size()) return false;
    for (std::size_t i = 0; i < kRunsPrefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
        if (c != kRunsPrefix[i]) return false;
    }
    return true;
}

// [first, last) of `text` is the row, one character per box.
RowReading readCells(std::string_view text, std::size_t first, std::size_t last) {
    const std::size_t length = last - first;
    // Checked before the reserve, so an overlong text costs no allocation.
    if (length > std::size_t(kMaxRowLength))
        return refuse("The row has " + std::to_string(length) + " boxes; a row holds at most " +
                      std::to_string(kMaxRowLength) + ".");
    RowReading reading;
    reading.cells.reserve(length);
    char alphabet = 0;  // '1' or 'o' once a character has chosen one
    for (std::size_t i = first; i < last; ++i) {
        const char c = text[i];
        // Both characters of a pair map to its ball character, so comparing families detects
        // mixing: in "01." the first two give '1', the third gives 'o' and is refused as character
        // 3.
        const char family = c == '0' || c == '1' ? '1' : (c == '.' || c == 'o' ? 'o' : 0);
        if (family == 0)
            return refuse("The " + characterAt(text, i) +
                          " is not a box: write boxes as 0 and 1, or as . and o.");
        if (alphabet != 0 && family != alphabet)
            return refuse("The " + characterAt(text, i) + " mixes . and o with 0 and 1.");
        alphabet = family;
        reading.cells.push_back(c == '1' || c == 'o' ? 1 : 0);
    }
    return reading;
}

// [first, last) of `text` is a list of run lengths, separated by blanks
// and/or one comma.
RowReading readRuns(std::string_view text, std::size_t first, std::size_t last) {
    std::vector<int> runs;
    std::size_t i = first;
    // Each turn reads one number and at most one comma after it. In "2,,3" the second comma
    // therefore stands where a digit must, and is refused as character 3.
    while (true) {
        while (i < last && isBlank(text[i])) ++i;
        // Reached only before any number or just after a comma, since a text ending after a number
        // leaves the loop below.
        if (i == last) {
            if (runs.empty()) return refuse("There are no run lengths.");
            return refuse("The text ends with a comma: a run length must follow it.");
        }
        if (!isDigit(text[i])) return refuse("The " + characterAt(text, i) + " is not part of a run length.");
        const std::size_t start = i;
        long long value = 0;
        while (i < last && isDigit(text[i])) {
            // The value stops growing once it passes the limit, so a long string of digits cannot
            // overflow, while i still moves past all of them.
            if (value <= kMaxRowLength) value = value * 10 + (text[i] - '0');
            ++i;
        }
        const std::string number = "Run " + std::to_string(runs.size() + 1);
        // A blank inside a row of cells would otherwise read as runs of
        // tens and hundreds of boxes: "110 011" is refused here.
        if (text[start] == '0' && i - start > 1)
            return refuse(number + " (" + std::string(text.substr(start, i - start)) +
                          ") starts with 0; to write boxes one by one, leave out the blanks.");
        if (value > kMaxRowLength)
            return refuse(number + " is longer than a row of " + std::to_string(kMaxRowLength) + " boxes.");
        runs.push_back(int(value));

        while (i < last && isBlank(text[i])) ++i;
        if (i == last) break;
        if (text[i] == ',')
            ++i;
        else if (!isDigit(text[i]))
            return refuse("The " + characterAt(text, i) + " is not part of a run length.");
    }
    return RowFromRuns(runs);
}

}  // namespace

RowReading ReadRow(std::string_view text) {
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last && isBlank(text[first])) ++first;
    while (last > first && isBlank(text[last - 1])) --last;
    if (first == last)
        return refuse("The text is empty: write a row as 0 and 1, as . and o, or as run lengths.");
    // The readers get the whole text with offsets, not a trimmed copy, so the positions in
    // refusals stay right. The prefix also settles ambiguous texts: "runs:11" is one run of eleven
    // balls, "11" is two balls.
    if (startsWithRunsPrefix(text.substr(first))) return readRuns(text, first + kRunsPrefix.size(), last);
    for (std::size_t i = first; i < last; ++i) {
        const char c = text[i];
        if (isBlank(c) || c == ',' || (c >= '2' && c <= '9')) return readRuns(text, first, last);
    }
    return readCells(text, first, last);
}

RowReading RowFromRuns(std::span<const int> runs) {
    if (runs.empty()) return refuse("There are no run lengths.");
    // Wider than int, because callers may pass runs whose sum exceeds it; the limit is checked
    // before any cell is allocated.
    long long total = 0;
    for (std::size_t j = 0; j < runs.size(); ++j) {
        const std::string number = "Run " + std::to_string(j + 1);
        if (runs[j] < 0) return refuse(number + " is negative (" + std::to_string(runs[j]) + ").");
        // An empty run further on would join its two neighbours into one run, and RowRuns would
        // not give the same list back.
        if (runs[j] == 0 && j > 0)
            return refuse(number + " is 0: only the first run, of balls, may be empty.");
        total += runs[j];
    }
    if (total == 0) return refuse("The runs add up to no boxes; a row holds at least one.");
    if (total > kMaxRowLength)
        return refuse("The runs add up to " + std::to_string(total) + " boxes; a row holds at most " +
                      std::to_string(kMaxRowLength) + ".");
    RowReading reading;
    reading.cells.reserve(std::size_t(total));
    for (std::size_t j = 0; j < runs.size(); ++j)
        reading.cells.insert(reading.cells.end(), std::size_t(runs[j]), j % 2 == 0 ? 1 : 0);
    return reading;
}

std::vector<int> RowRuns(std::span<const std::uint8_t> row) {
    std::vector<int> runs;
    // Starting with balls makes a leading empty box close a run of length 0: the row 001 gives 0,
    // 2, 1.
    bool ball = true;  // the kind of box the current run counts
    int length = 0;
    for (const std::uint8_t cell : row) {
        if ((cell != 0) != ball) {
            runs.push_back(length);
            ball = !ball;
            length = 0;
        }
        ++length;
    }
    if (length > 0) runs.push_back(length);
    return runs;
}

// A row without balls trims to nothing and gives no runs; otherwise the trimmed row starts with a
// ball, so the first run is never 0.
std::vector<int> BallRuns(std::span<const std::uint8_t> row) {
    std::size_t first = 0;
    std::size_t last = row.size();
    while (first < last && row[first] == 0) ++first;
    while (last > first && row[last - 1] == 0) --last;
    return RowRuns(row.subspan(first, last - first));
}

std::string RowText(std::span<const std::uint8_t> row, CellGlyphs glyphs) {
    const char empty = glyphs == CellGlyphs::Digits ? '0' : '.';
    const char ball = glyphs == CellGlyphs::Digits ? '1' : 'o';
    std::string text;
    text.reserve(row.size());
    for (const std::uint8_t cell : row) text.push_back(cell != 0 ? ball : empty);
    return text;
}

// The prefix makes ReadRow take even a single run such as 11 as a length, not as cells.
std::string RunsText(std::span<const int> runs) {
    std::string text(kRunsPrefix);
    for (std::size_t j = 0; j < runs.size(); ++j) {
        if (j > 0) text.push_back(',');
        text += std::to_string(runs[j]);
    }
    return text;
}

}  // namespace lattirune
