/*
 * Parses JSON text into nlohmann values by recursive descent, returning nullopt for text it does
 * not accept. Value picks a reader by the first byte, and Object and Array call Value again for
 * what they hold. All of them share one position, which a successful reader leaves just past what
 * it read. A false result ends the whole parse: nothing backtracks, so the position and the partly
 * filled values are meaningless afterwards.
 */
#include "JsonReader.h"

#include "HexDigit.h"
#include "JsonText.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <iterator>
#include <vector>

namespace ec {

namespace {

using Json = nlohmann::json;

// What a byte is to the reader, looked up in one step: text a string takes as it is (printable ASCII but
// '"' and '\\'), and space between tokens; ' ' is both.
enum : unsigned char { kStringText = 1, kSpace = 2 };
// Control characters other than the three space ones, and bytes from 0x80 up, keep class 0. Tab
// and the line ends are space but not string text, so a raw one inside a string stops the fast run
// there and is refused.
constexpr auto kCharClass = [] {
    std::array<unsigned char, 256> table{};
    for (int c = 0x20; c < 0x80; ++c)
        if (c != '"' && c != '\\')
            table[c] = kStringText;
    for (char c : {' ', '\n', '\r', '\t'})
        table[static_cast<unsigned char>(c)] |= kSpace;
    return table;
}();

// Serves one document. It holds pointers into the text, which must outlive it.
class Reader {
public:
    explicit Reader(std::string_view text) : p(text.data()), end(text.data() + text.size()) {}

    bool Document(Json& out) {
        // A byte order mark is skipped, as nlohmann does; a broken one is left to it.
        if (end - p >= 3 && static_cast<unsigned char>(p[0]) == 0xEF &&
            static_cast<unsigned char>(p[1]) == 0xBB && static_cast<unsigned char>(p[2]) == 0xBF)
            p += 3;
        SkipSpace();
        if (!Value(out, 0))
            return false;
        SkipSpace();
        // Anything but space after the value fails the parse, so "1 2" is refused.
        return p == end;
    }

private:
    const char* p;
    const char* end;
    std::vector<Json> pendingItems; // the items of the lists being read, innermost last

    void SkipSpace() {
        while (p != end && (kCharClass[static_cast<unsigned char>(*p)] & kSpace))
            ++p;
    }

    bool Literal(std::string_view word) {
        // The length is tested first so that the comparison never reads past the end.
        if (static_cast<size_t>(end - p) < word.size() || std::string_view(p, word.size()) != word)
            return false;
        p += word.size();
        return true;
    }

    // depth counts the lists and objects around this value, 0 at the top. Each branch replaces
    // whatever out held before.
    bool Value(Json& out, int depth) {
        if (p == end)
            return false;
        switch (*p) {
        case '{':
            return Object(out, depth + 1);
        case '[':
            return Array(out, depth + 1);
        case '"':
            // Read straight into the value's own string.
            out = Json(Json::value_t::string);
            return String(out.get_ref<Json::string_t&>());
        case 't':
            // Set before the word is checked, which does no harm because a failure discards the
            // whole result.
            out = true;
            return Literal("true");
        case 'f':
            out = false;
            return Literal("false");
        case 'n':
            out = nullptr;
            return Literal("null");
        default:
            return Number(out);
        }
    }

    bool Object(Json& out, int depth) {
        // The outermost container has depth 1, so exactly kMaxJsonDepth levels are accepted. The
        // limit bounds the recursion and with it the use of the call stack.
        if (depth > kMaxJsonDepth)
            return false;
        ++p; // '{'
        out = Json(Json::value_t::object);
        auto& members = out.get_ref<Json::object_t&>();
        SkipSpace();
        if (p != end && *p == '}') {
            ++p;
            return true;
        }
        for (;;) {
            // Also reached after a comma, so a trailing one as in {"a":1,} fails here.
            if (p == end || *p != '"')
                return false;
            std::string key;
            if (!String(key))
                return false;
            SkipSpace();
            if (p == end || *p != ':')
                return false;
            ++p;
            SkipSpace();
            // The later of two equal keys wins, as with nlohmann. Keys often come in order: the end is
            // then the place to insert at, found without a search.
            Json& slot = members.emplace_hint(members.end(), std::move(key), nullptr)->second;
            // For a repeated key emplace_hint returns the existing entry, and Value overwrites it:
            // {"a":1,"a":2} gives 2. The reference stays good during the recursion because entries
            // of a map do not move.
            if (!Value(slot, depth))
                return false;
            SkipSpace();
            if (p == end)
                return false;
            if (*p == '}') {
                ++p;
                return true;
            }
            if (*p != ',')
                return false;
            ++p;
            SkipSpace();
        }
    }

    bool Array(Json& out, int depth) {
        if (depth > kMaxJsonDepth)
            return false;
        ++p; // '['
        SkipSpace();
        if (p != end && *p == ']') {
            ++p;
            out = Json(Json::value_t::array);
            return true;
        }
        // The items gather on the reader's stack and move into a list of their exact size: one
        // allocation for each list instead of one for each time a growing list doubles.
        const size_t first = pendingItems.size();
        for (;;) {
            // A local value and not a slot in pendingItems: a nested list pushes onto the same
            // vector, which may reallocate it under a reference.
            Json item;
            if (!Value(item, depth))
                return false;
            pendingItems.push_back(std::move(item));
            SkipSpace();
            if (p == end)
                return false;
            if (*p == ']') {
                ++p;
                // Found by index only now, since nested lists may have moved the storage. For
                // [1,[2,3]] the outer list starts at 0 and the inner at 1; the inner takes 2 and 3
                // off the stack, leaving the 1, and is then pushed as the outer list's second
                // item.
                const auto from = pendingItems.begin() + static_cast<std::ptrdiff_t>(first);
                out =
                    Json::array_t(std::make_move_iterator(from), std::make_move_iterator(pendingItems.end()));
                pendingItems.erase(from, pendingItems.end());
                return true;
            }
            if (*p != ',')
                return false;
            ++p;
            SkipSpace();
        }
    }

    // Reads four hex digits, most significant first: "00e9" gives 14 * 16 + 9 = 233. The position
    // moves only on success.
    bool Hex4(uint32_t& out) {
        if (end - p < 4)
            return false;
        out = 0;
        for (int i = 0; i < 4; ++i) {
            int h = HexDigit(p[i]);
            if (h < 0)
                return false;
            out = out * 16 + static_cast<uint32_t>(h);
        }
        p += 4;
        return true;
    }

    // The first byte tells the length and carries the top bits; each later byte carries six more.
    // U+20AC takes three bytes: 0xE2 0x82 0xAC.
    static void AppendUtf8(std::string& s, uint32_t cp) {
        if (cp < 0x80) {
            s += static_cast<char>(cp);
        } else if (cp < 0x800) {
            s += static_cast<char>(0xC0 | (cp >> 6));
            s += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            s += static_cast<char>(0xE0 | (cp >> 12));
            s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            s += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            s += static_cast<char>(0xF0 | (cp >> 18));
            s += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            s += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }

    bool Escape(std::string& s) {
        ++p; // '\'
        if (p == end)
            return false;
        char c = *p++;
        switch (c) {
        case '"':
        case '\\':
        case '/':
            s += c;
            return true;
        case 'b':
            s += '\b';
            return true;
        case 'f':
            s += '\f';
            return true;
        case 'n':
            s += '\n';
            return true;
        case 'r':
            s += '\r';
            return true;
        case 't':
            s += '\t';
            return true;
        case 'u': {
            uint32_t cp = 0;
            if (!Hex4(cp))
                return false;
            if (cp >= 0xDC00 && cp <= 0xDFFF)
                return false; // a low surrogate without its high one
            if (cp >= 0xD800 && cp <= 0xDBFF) {
                uint32_t low = 0;
                if (end - p < 2 || p[0] != '\\' || p[1] != 'u')
                    return false;
                p += 2;
                if (!Hex4(low) || low < 0xDC00 || low > 0xDFFF)
                    return false;
                // Each half carries ten bits: D83D and DE00 give 0x10000 + (0x3D << 10) + 0x200 =
                // U+1F600.
                cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
            }
            AppendUtf8(s, cp);
            return true;
        }
        default:
            return false;
        }
    }

    // One well-formed UTF-8 sequence of two to four bytes (RFC 3629: no overlong forms, no surrogates,
    // nothing past U+10FFFF), appended as it is.
    bool Utf8(std::string& s) {
        auto byte = [&](int i) {
            return static_cast<unsigned char>(p[i]);
        };
        auto in = [](unsigned char b, unsigned char lo, unsigned char hi) {
            return b >= lo && b <= hi;
        };
        // The caller has checked that at least one byte is left.
        unsigned char b0 = byte(0);
        int n = 0;
        // These bounds are for the second byte only, where the narrower cases below apply; later
        // bytes use the full range.
        unsigned char lo = 0x80, hi = 0xBF;
        // 0xC0 and 0xC1 are left out because they could only begin overlong forms of ASCII.
        if (in(b0, 0xC2, 0xDF)) {
            n = 2;
        } else if (in(b0, 0xE0, 0xEF)) {
            n = 3;
            // After 0xE0 a second byte below 0xA0 would be overlong; after 0xED one above 0x9F
            // would be a surrogate.
            if (b0 == 0xE0)
                lo = 0xA0;
            else if (b0 == 0xED)
                hi = 0x9F;
        } else if (in(b0, 0xF0, 0xF4)) {
            n = 4;
            // The same idea at four bytes: below 0x90 is overlong after 0xF0, and above 0x8F
            // passes U+10FFFF after 0xF4.
            if (b0 == 0xF0)
                lo = 0x90;
            else if (b0 == 0xF4)
                hi = 0x8F;
        } else {
            return false;
        }
        // The length test must come first, as it guards every byte read after it.
        if (end - p < n || !in(byte(1), lo, hi))
            return false;
        for (int i = 2; i < n; ++i)
            if (!in(byte(i), 0x80, 0xBF))
                return false;
        s.append(p, static_cast<size_t>(n));
        p += n;
        return true;
    }

    // Appends to s, which callers pass in empty. Plain text is copied a run at a time, and only
    // escapes and non-ASCII characters take the slower steps.
    bool String(std::string& s) {
        ++p; // '"'
        for (;;) {
            const char* run = p;
            while (p != end && (kCharClass[static_cast<unsigned char>(*p)] & kStringText))
                ++p;
            s.append(run, static_cast<size_t>(p - run));
            // The text ended before the closing quote.
            if (p == end)
                return false;
            unsigned char c = static_cast<unsigned char>(*p);
            if (c == '"') {
                ++p;
                return true;
            }
            if (c == '\\') {
                if (!Escape(s))
                    return false;
            } else if (c < 0x20 || !Utf8(s)) {
                return false;
            }
        }
    }

    static bool Digit(char c) { return c >= '0' && c <= '9'; }

    // '-'? ('0' | [1-9][0-9]*) ('.' [0-9]+)? ([eE] [+-]? [0-9]+)?; integers that fit are unsigned (or
    // signed with a minus), the rest are doubles.
    bool Number(Json& out) {
        // Kept, with the minus, for the conversion to a double at the end.
        const char* start = p;
        bool negative = p != end && *p == '-';
        if (negative)
            ++p;
        if (p == end || !Digit(*p))
            return false;
        uint64_t magnitude = 0;
        bool overflow = false;
        // A leading zero stands alone: in "01" the 1 is left unread, and the caller refuses it as
        // neither a separator nor an end.
        if (*p == '0') {
            ++p;
        } else {
            while (p != end && Digit(*p)) {
                uint64_t d = static_cast<uint64_t>(*p - '0');
                // Once set, overflow stays set and the arithmetic is skipped, since magnitude no
                // longer holds the number.
                overflow = overflow || __builtin_mul_overflow(magnitude, 10u, &magnitude) ||
                           __builtin_add_overflow(magnitude, d, &magnitude);
                ++p;
            }
        }
        bool isFloat = false;
        if (p != end && *p == '.') {
            ++p;
            if (p == end || !Digit(*p))
                return false;
            while (p != end && Digit(*p))
                ++p;
            isFloat = true;
        }
        if (p != end && (*p == 'e' || *p == 'E')) {
            ++p;
            if (p != end && (*p == '+' || *p == '-'))
                ++p;
            if (p == end || !Digit(*p))
                return false;
            while (p != end && Digit(*p))
                ++p;
            isFloat = true;
        }
        // A fraction or an exponent makes a double even of a whole value: 1 is stored as unsigned,
        // 1.0 and 1e0 as doubles.
        if (!isFloat && !overflow) {
            if (!negative) {
                out = magnitude;
                return true;
            }
            constexpr uint64_t kMinMagnitude = uint64_t{1} << 63;
            if (magnitude < kMinMagnitude) {
                // "-0" ends here as the signed integer 0, while "-0.0" goes on to become a double.
                out = -static_cast<int64_t>(magnitude);
                return true;
            }
            // The lowest int64_t has no positive counterpart, so it cannot be made by negating and
            // is written directly.
            if (magnitude == kMinMagnitude) {
                out = INT64_MIN;
                return true;
            }
        }
        // Doubles, and integers too large for 64 bits, as nlohmann falls back to strtod for them. A value
        // out of a double's range is left to nlohmann.
        double value = 0;
        // from_chars ignores the locale, so the decimal point is a dot everywhere.
        auto [at, ec] = std::from_chars(start, p, value);
        // The conversion must end exactly where the scan above did.
        if (ec != std::errc() || at != p)
            return false;
        out = value;
        return true;
    }
};

} // namespace

std::optional<nlohmann::json> ReadWellFormedJson(std::string_view text) {
    Json out;
    Reader reader(text);
    // A partly filled value is dropped here and never reaches the caller.
    if (!reader.Document(out))
        return std::nullopt;
    return out;
}

} // namespace ec
