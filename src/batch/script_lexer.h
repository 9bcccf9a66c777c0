#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace lattirune::batch {

// The words of one line: blank-separated; a word in double quotes may hold
// blanks, with \" and \\ as its only escapes (any other backslash is kept,
// so Windows-style paths need no doubling). A line that is blank or whose
// first non-blank character is '#' has no words. A trailing CR is dropped.
struct LexedLine {
    std::vector<std::string> words;
    std::string error;  // empty when the line could be split
};
LexedLine splitWords(std::string_view line);

}  // namespace lattirune::batch
