#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The little JSON the laboratory's own text files need: a reader that keeps
// an object's members in file order and says where a text stops being JSON,
// and the quoting of strings for the writers. Numbers are doubles, read and
// written so that every double comes back with the same bits.
namespace lattirune::json {

struct Member;

struct Value {
    enum class Kind { Null, Bool, Number, String, Array, Object };
    Kind kind = Kind::Null;
    bool boolean = false;
    double number = 0.0;
    std::string text;             // a string's characters, UTF-8
    std::vector<Value> items;     // an array's values, the first keptItems of parse() of them
    std::size_t length = 0;       // an array's values in the text, kept or not
    std::vector<Member> members;  // an object's members in file order

    // The member called key, or nullptr.
    const Value* find(std::string_view key) const;
};

struct Member {
    std::string key;
    Value value;
};

struct ParseResult {
    std::optional<Value> value;
    std::string error;  // "line 3, column 7: ..." when value is empty
};

// One JSON value filling the whole text (blanks around it allowed). Objects
// with a repeated key, texts nested deeper than 64 levels and strings that
// are not UTF-8 are refused. A number too small for a double reads as 0, as
// C's strtod has it; one too large is refused.
// Arrays keep their first keptItems values; the rest are read, checked and
// counted one at a time, so a reader that wants no longer list needs no
// memory for one.
ParseResult parse(std::string_view text, std::size_t keptItems = SIZE_MAX);

// s as a message may show it: valid UTF-8 as it is, every control
// character and every byte that is not UTF-8 as \xNN, so a message never
// carries a raw NUL or a broken character.
std::string shown(std::string_view s);

// s in double quotes with the escapes JSON needs.
std::string quote(std::string_view s);

// The shortest number text that reads back to the same double. Only finite
// values have one: the caller decides what a NaN or an infinity becomes.
std::string number(double value);

// A kind in words, for messages: "a number", "an object", ...
const char* describe(Value::Kind kind);

}  // namespace lattirune::json
