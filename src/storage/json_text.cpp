/*
 * Turns JSON text into a tree of Value objects and offers the helpers for writing JSON and error
 * messages. parse runs a recursive-descent Parser in which one cursor, m_at, moves forward over
 * the text and every parse method leaves it just past what it took. A failure throws SyntaxError,
 * which parse catches and joins to the line and column where the cursor stopped. The input must be
 * strict JSON in valid UTF-8, with no repeated member names.
 */
#include "storage/json_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <stdexcept>
#include <unordered_set>

#include "model/real_charconv.h"

namespace lattirune::json {

// Compares the members one after another and returns the first match. The pointer leads into this
// Value's own members, so it must not be used after they change or the Value is gone.
const Value* Value::find(std::string_view key) const {
    for (const Member& member : members) {
        if (member.key == key) return &member.value;
    }
    return nullptr;
}

namespace {

// Bounds the recursion of parseValue, and so the stack that hostile or broken input can use. The
// outermost value has depth 0, so depths 0 ... 63 are accepted.
constexpr int kDeepest = 64;

// Whether a number's text, out of a double's range, is so because it is too
// close to 0 rather than too large: whether its first significant digit
// stands after the point once the exponent is applied.
bool belowEveryDouble(std::string_view text) {
    std::size_t at = text.starts_with('-') ? 1 : 0;
    std::int64_t place = 0;  // the power of ten of the first significant digit, before the exponent
    bool significant = false;
    std::int64_t whole = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
        if (text[at] != '0') significant = true;
        if (significant) ++whole;
    }
    place = significant ? whole - 1 : 0;  // "0.x": the first digit after the point is 10^-1
    if (at < text.size() && text[at] == '.') {
        for (++at; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
            // Digits after the first significant one no longer move the place, but the loop must
            // still pass them to reach the exponent.
            if (significant) continue;
            --place;
            if (text[at] != '0') significant = true;
        }
    }
    // Nothing but zeros is 0 whatever the exponent says.
    if (!significant) return true;
    std::int64_t exponent = 0;
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        ++at;
        const bool negative = at < text.size() && text[at] == '-';
        if (at < text.size() && (text[at] == '-' || text[at] == '+')) ++at;
        // An exponent of more digits than any double needs is capped, not overflowed.
        for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at)
            exponent = std::min<std::int64_t>(exponent * 10 + (text[at] - '0'), std::int64_t{1} << 40);
        if (negative) exponent = -exponent;
    }
    return place + exponent < 0;
}

// Carries only the words of the failure; parse adds the place. Other exceptions, such as
// std::bad_alloc, are not caught there.
struct SyntaxError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Serves for one text: the cursor starts at 0 and is not set back for a second run. After a
// failure it stays where the trouble was found, which is what place reports.
class Parser {
public:
    Parser(std::string_view text, std::size_t keptItems) : m_text(text), m_keptItems(keptItems) {}

    // parseValue skips the blanks in front of the value, so only those behind it are skipped here.
    // Empty text fails with "a value is missing".
    Value document() {
        Value value = parseValue(0);
        skipBlanks();
        if (m_at != m_text.size()) fail("more text after the value");
        return value;
    }

    // Line and column (from 1) of the place the parser stopped.
    std::string place() const {
        // Counted afresh from the start of the text, so that parsing itself need not keep track of
        // lines. Columns count bytes: a two-byte letter such as é moves the column by 2.
        int line = 1;
        int column = 1;
        for (std::size_t i = 0; i < m_at && i < m_text.size(); ++i) {
            if (m_text[i] == '\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        return "line " + std::to_string(line) + ", column " + std::to_string(column);
    }

private:
    [[noreturn]] void fail(const std::string& what) { throw SyntaxError(what); }

    void skipBlanks() {
        while (m_at < m_text.size() &&
               (m_text[m_at] == ' ' || m_text[m_at] == '\t' || m_text[m_at] == '\n' || m_text[m_at] == '\r'))
            ++m_at;
    }

    bool take(char c) {
        if (m_at < m_text.size() && m_text[m_at] == c) {
            ++m_at;
            return true;
        }
        return false;
    }

    // Moves only on a full match and does not look at what follows the word. "truex" is therefore
    // taken as true, and the x is refused by whoever expects a comma, a bracket or the end.
    bool takeWord(std::string_view word) {
        if (m_text.substr(m_at, word.size()) != word) return false;
        m_at += word.size();
        return true;
    }

    Value parseValue(int depth) {
        if (depth >= kDeepest) fail("nested deeper than " + std::to_string(kDeepest) + " levels");
        skipBlanks();
        if (m_at == m_text.size()) fail("a value is missing");
        Value value;
        const char c = m_text[m_at];
        if (c == '{') {
            value.kind = Value::Kind::Object;
            parseObject(value, depth);
        } else if (c == '[') {
            value.kind = Value::Kind::Array;
            parseArray(value, depth);
        } else if (c == '"') {
            value.kind = Value::Kind::String;
            value.text = parseString();
        } else if (takeWord("true")) {
            value.kind = Value::Kind::Bool;
            value.boolean = true;
        } else if (takeWord("false")) {
            // Only the kind is set; boolean keeps what a fresh Value holds.
            value.kind = Value::Kind::Bool;
        } else if (takeWord("null")) {
            value.kind = Value::Kind::Null;
        } else if (c == '-' || (c >= '0' && c <= '9')) {
            value.kind = Value::Kind::Number;
            value.number = parseNumber();
        } else {
            // One byte is passed to shown, so the first byte of a longer UTF-8 character appears
            // as an escape such as \xc3 and the message stays valid text.
            fail("unexpected character '" + shown(m_text.substr(m_at, 1)) + "'");
        }
        return value;
    }

    void parseObject(Value& object, int depth) {
        ++m_at;  // {
        skipBlanks();
        if (take('}')) return;
        // A set, not a scan of the members so far: a file of many keys
        // would otherwise take time that grows with their square.
        std::unordered_set<std::string> keys;
        while (true) {
            skipBlanks();
            if (m_at == m_text.size() || m_text[m_at] != '"')
                fail("a member name in double quotes is missing");
            std::string key = parseString();
            if (!keys.insert(key).second) fail("the member \"" + shown(key) + "\" appears twice");
            skipBlanks();
            if (!take(':')) fail("':' is missing after \"" + shown(key) + "\"");
            Value value = parseValue(depth + 1);
            object.members.push_back({std::move(key), std::move(value)});
            skipBlanks();
            if (take('}')) return;
            // A comma leads back to the top of the loop, where a name is required, so a trailing
            // comma as in {"a":1,} is refused.
            if (!take(',')) fail("',' or '}' is missing");
        }
    }

    void parseArray(Value& array, int depth) {
        ++m_at;  // [
        skipBlanks();
        if (take(']')) return;
        while (true) {
            Value item = parseValue(depth + 1);
            // Items past the limit are still parsed, and so still checked, but then dropped. With
            // a limit of 2, [1,2,3] leaves two items and a length of 3. The limit holds for each
            // array by itself, nested ones included.
            if (array.items.size() < m_keptItems) array.items.push_back(std::move(item));
            ++array.length;
            skipBlanks();
            if (take(']')) return;
            if (!take(',')) fail("',' or ']' is missing");
        }
    }

    // Walks over the number by JSON's grammar first and converts afterwards, so readReal is handed
    // only text of that form and never a leading plus, a bare point or a word.
    double parseNumber() {
        const std::size_t start = m_at;
        auto digits = [&] {
            const std::size_t from = m_at;
            while (m_at < m_text.size() && m_text[m_at] >= '0' && m_text[m_at] <= '9') ++m_at;
            return m_at - from;
        };
        take('-');
        // A leading 0 must stand alone before the point or exponent: "0.5" passes, "01" is
        // refused.
        if (take('0')) {
            if (m_at < m_text.size() && m_text[m_at] >= '0' && m_text[m_at] <= '9')
                fail("a number starts with 0");
        } else if (digits() == 0) {
            fail("a digit is missing");
        }
        if (take('.') && digits() == 0) fail("a digit is missing after the point");
        if (take('e') || take('E')) {
            // At most one sign is taken, so "1e+-5" fails for want of a digit.
            if (!take('+')) take('-');
            if (digits() == 0) fail("a digit is missing in the exponent");
        }
        double value = 0.0;
        const char* first = m_text.data() + start;
        const char* last = m_text.data() + m_at;
        const auto [end, error] = readReal(first, last, value);
        if (error == std::errc::result_out_of_range) {
            // Too small for a double reads as 0, as C's strtod has it;
            // only too large is refused.
            if (belowEveryDouble(std::string_view(first, std::size_t(last - first))))
                return *first == '-' ? -0.0 : 0.0;
            // Moves the cursor back so that the reported place is the number's beginning and not
            // its end.
            m_at = start;
            fail("the number " + std::string(first, last) + " is beyond the range of a double");
        }
        if (error != std::errc{} || end != last) fail("not a number");
        return value;
    }

    // Expects a code point up to U+10FFFF that is no surrogate; parseString sees to that. U+20AC,
    // for instance, becomes the three bytes E2 82 AC. Code 0 is appended as a zero byte, so a
    // string may hold one in its middle.
    void appendUtf8(std::string& out, std::uint32_t code) {
        if (code < 0x80) {
            out += char(code);
        } else if (code < 0x800) {
            out += char(0xC0 | (code >> 6));
            out += char(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            out += char(0xE0 | (code >> 12));
            out += char(0x80 | ((code >> 6) & 0x3F));
            out += char(0x80 | (code & 0x3F));
        } else {
            out += char(0xF0 | (code >> 18));
            out += char(0x80 | ((code >> 12) & 0x3F));
            out += char(0x80 | ((code >> 6) & 0x3F));
            out += char(0x80 | (code & 0x3F));
        }
    }

    std::uint32_t hex4() {
        if (m_at + 4 > m_text.size()) fail("\\u needs four hex digits");
        std::uint32_t code = 0;
        for (int i = 0; i < 4; ++i) {
            const char c = m_text[m_at++];
            code <<= 4;
            if (c >= '0' && c <= '9') {
                code |= std::uint32_t(c - '0');
            } else if (c >= 'a' && c <= 'f') {
                code |= std::uint32_t(c - 'a' + 10);
            } else if (c >= 'A' && c <= 'F') {
                code |= std::uint32_t(c - 'A' + 10);
            } else {
                fail("\\u needs four hex digits");
            }
        }
        return code;
    }

    // Checks one UTF-8 sequence starting at m_at and copies it.
    void copyUtf8(std::string& out) {
        const auto byte = [&](std::size_t i) { return std::uint8_t(m_text[i]); };
        const std::uint8_t lead = byte(m_at);
        int length = 0;
        std::uint32_t code = 0;
        // 0xC0 and 0xC1 could only begin overlong two-byte forms, so leaving them out here spares
        // length 2 the overlong check below. Stray continuation bytes and leads above 0xF4 also
        // end in the failure.
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            code = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            code = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            code = lead & 0x07;
        } else {
            fail("the text is not UTF-8");
        }
        if (m_at + std::size_t(length) > m_text.size()) fail("the text is not UTF-8");
        for (int i = 1; i < length; ++i) {
            const std::uint8_t next = byte(m_at + std::size_t(i));
            if ((next & 0xC0) != 0x80) fail("the text is not UTF-8");
            code = (code << 6) | (next & 0x3F);
        }
        // The decoded value is needed only for these checks. E0 80 80 decodes to 0 and is
        // overlong, ED A0 80 is the surrogate U+D800, and F4 90 80 80 gives 0x110000, past the
        // last code point.
        const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
        if (overlong || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) fail("the text is not UTF-8");
        out.append(m_text.substr(m_at, std::size_t(length)));
        m_at += std::size_t(length);
    }

    std::string parseString() {
        ++m_at;  // "
        std::string out;
        while (true) {
            if (m_at == m_text.size()) fail("a string is not closed");
            const char c = m_text[m_at];
            if (c == '"') {
                ++m_at;
                return out;
            }
            // The cast matters where char is signed: a byte such as 0xC3 would be negative there
            // and be taken for a control character.
            if (std::uint8_t(c) < 0x20) fail("a control character inside a string");
            if (std::uint8_t(c) >= 0x80) {
                // Called before the cursor moves, since copyUtf8 reads from the lead byte and
                // advances past the whole sequence itself.
                copyUtf8(out);
                continue;
            }
            ++m_at;
            if (c != '\\') {
                out += c;
                continue;
            }
            if (m_at == m_text.size()) fail("a string is not closed");
            const char escape = m_text[m_at++];
            switch (escape) {
                case '"':
                    out += '"';
                    break;
                case '\\':
                    out += '\\';
                    break;
                case '/':
                    out += '/';
                    break;
                case 'b':
                    out += '\b';
                    break;
                case 'f':
                    out += '\f';
                    break;
                case 'n':
                    out += '\n';
                    break;
                case 'r':
                    out += '\r';
                    break;
                case 't':
                    out += '\t';
                    break;
                case 'u': {
                    std::uint32_t code = hex4();
                    if (code >= 0xD800 && code <= 0xDBFF) {
                        if (!takeWord("\\u")) fail("a lone surrogate in \\u");
                        const std::uint32_t low = hex4();
                        if (low < 0xDC00 || low > 0xDFFF) fail("a lone surrogate in \\u");
                        code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                    } else if (code >= 0xDC00 && code <= 0xDFFF) {
                        fail("a lone surrogate in \\u");
                    }
                    appendUtf8(out, code);
                    break;
                }
                default:
                    fail("unknown escape \\" + shown(std::string_view(&escape, 1)));
            }
        }
    }

    std::string_view m_text;
    std::size_t m_keptItems;
    std::size_t m_at = 0;
};

}  // namespace

ParseResult parse(std::string_view text, std::size_t keptItems) {
    Parser parser(text, keptItems);
    ParseResult result;
    try {
        result.value = parser.document();
    } catch (const SyntaxError& error) {
        result.error = parser.place() + ": " + error.what();
    }
    return result;
}

// Makes any bytes fit for a message: valid UTF-8 passes through, while control characters and
// broken bytes become \x and two hex digits. Backslashes are not doubled, so the result is for
// reading and cannot be turned back without doubt.
std::string shown(std::string_view s) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    const auto byte = [&](std::size_t i) { return std::uint8_t(s[i]); };
    for (std::size_t i = 0; i < s.size();) {
        const std::uint8_t lead = byte(i);
        std::size_t length = lead < 0x80                    ? 1
                             : lead >= 0xC2 && lead <= 0xDF ? 2
                             : lead >= 0xE0 && lead <= 0xEF ? 3
                             : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                            : 0;
        // The length test comes first and the loop stops once whole is false, so no byte past the
        // end of s is read.
        bool whole = length > 0 && i + length <= s.size();
        for (std::size_t k = 1; whole && k < length; ++k) whole = (byte(i + k) & 0xC0) == 0x80;
        // Overlong forms, surrogates and code points past U+10FFFF.
        if (whole && length == 3) {
            const std::uint8_t second = byte(i + 1);
            // The second byte alone decides: after E0, anything below A0 would be a code below
            // U+0800, and after ED, A0 and up would be a surrogate.
            whole = !(lead == 0xE0 && second < 0xA0) && !(lead == 0xED && second >= 0xA0);
        } else if (whole && length == 4) {
            const std::uint8_t second = byte(i + 1);
            // In the same way F0 needs at least 90 to reach U+10000, and F4 with 90 or more would
            // pass U+10FFFF.
            whole = !(lead == 0xF0 && second < 0x90) && !(lead == 0xF4 && second >= 0x90);
        }
        if (whole && (length > 1 || (lead >= 0x20 && lead != 0x7F))) {
            out.append(s.substr(i, length));
            i += length;
            continue;
        }
        out += "\\x";
        out += kHex[lead >> 4];
        out += kHex[lead & 0xF];
        // Only one byte is given up, so reading resumes at the very next one: the bytes C3 28
        // become "\xc3(" with the bracket kept.
        ++i;
    }
    return out;
}

// Escapes only what JSON demands and copies the other bytes unchanged, so the result is valid
// UTF-8 only if s is; shown can be applied first where that is in doubt.
std::string quote(std::string_view s) {
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out = "\"";
    for (const char c : s) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (std::uint8_t(c) < 0x20) {
                    out += "\\u00";
                    out += kHex[std::uint8_t(c) >> 4];
                    out += kHex[std::uint8_t(c) & 0xF];
                } else {
                    out += c;
                }
        }
    }
    out += '"';
    return out;
}

std::string number(double value) {
    char buffer[40];
    const auto result = writeShortest(buffer, buffer + sizeof buffer, value);
    // The text's length comes from result.ptr; the buffer is not relied on to end in a zero byte.
    return std::string(buffer, result.ptr);
}

// Returns string literals, so the pointer stays valid and must not be freed. The switch has no
// default label, which lets a compiler warn when a new Kind is not handled; the last return serves
// values outside the enumeration.
const char* describe(Value::Kind kind) {
    switch (kind) {
        case Value::Kind::Null:
            return "null";
        case Value::Kind::Bool:
            return "true or false";
        case Value::Kind::Number:
            return "a number";
        case Value::Kind::String:
            return "a string";
        case Value::Kind::Array:
            return "a list";
        case Value::Kind::Object:
            return "an object";
    }
    return "a value";
}

}  // namespace lattirune::json
