/*
 * Cuts one script line into words in a single pass from left to right, taking each word either as
 * a quoted run with its escapes undone or as a plain run up to the next blank. The first problem
 * stops the pass with error set, while words found before it stay in the result, so a caller has
 * to look at error first, as parseScript does.
 */
#include "batch/script_lexer.h"

namespace lattirune::batch {

namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

LexedLine splitWords(std::string_view line) {
    LexedLine result;
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);

    std::size_t i = 0;
    while (i < line.size() && isBlank(line[i])) ++i;
    if (i == line.size() || line[i] == '#') return result;

    while (i < line.size()) {
        if (isBlank(line[i])) {
            ++i;
            continue;
        }
        std::string word;
        if (line[i] == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                const char c = line[i++];
                if (c == '"') {
                    closed = true;
                    break;
                }
                // The escaped quote is taken here, before it could end the word: "a\"b" gives a"b,
                // while "C:\dir" keeps its backslash.
                if (c == '\\' && i < line.size() && (line[i] == '"' || line[i] == '\\')) {
                    word += line[i++];
                } else {
                    word += c;
                }
            }
            if (!closed) {
                result.error = "unterminated quote";
                return result;
            }
            if (i < line.size() && !isBlank(line[i])) {
                result.error = "a closing quote must end the word";
                return result;
            }
        } else {
            while (i < line.size() && !isBlank(line[i])) {
                if (line[i] == '"') {
                    result.error = "a quote may only open a word";
                    return result;
                }
                word += line[i++];
            }
        }
        // A pair of quotes with nothing between them arrives here as an empty word and still
        // counts as an argument.
        result.words.push_back(std::move(word));
    }
    return result;
}

}  // namespace lattirune::batch
