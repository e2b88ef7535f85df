/*
 * Translates between key codes and their names in both directions by searching one shared table
 * from the front. A key or name that is not in the table gives None rather than an error.
 */
#include "KeyCode.h"

#include <array>
#include <string>
#include <utility>

namespace ec {

namespace {
struct Named {
    KeyCode key;
    const char* name;
};

// Built once, on the first lookup, and constant afterwards. It holds 65 entries: 17 written out,
// then 10 digits, 26 letters and 12 function keys.
const std::vector<Named>& Table() {
    static const std::vector<Named> table = [] {
        std::vector<Named> t{{KeyCode::None, "None"},
                             {KeyCode::Backspace, "Backspace"},
                             {KeyCode::Tab, "Tab"},
                             {KeyCode::Return, "Return"},
                             {KeyCode::Escape, "Escape"},
                             {KeyCode::Space, "Space"},
                             {KeyCode::Delete, "Delete"},
                             {KeyCode::UpArrow, "UpArrow"},
                             {KeyCode::DownArrow, "DownArrow"},
                             {KeyCode::RightArrow, "RightArrow"},
                             {KeyCode::LeftArrow, "LeftArrow"},
                             {KeyCode::RightShift, "RightShift"},
                             {KeyCode::LeftShift, "LeftShift"},
                             {KeyCode::RightControl, "RightControl"},
                             {KeyCode::LeftControl, "LeftControl"},
                             {KeyCode::RightAlt, "RightAlt"},
                             {KeyCode::LeftAlt, "LeftAlt"}};
        static const char* digits[] = {"Alpha0", "Alpha1", "Alpha2", "Alpha3", "Alpha4",
                                       "Alpha5", "Alpha6", "Alpha7", "Alpha8", "Alpha9"};
        // Counts up from Alpha0, so the enum must keep the ten digits consecutive and ascending: i
        // = 3 pairs Alpha0 + 3 with "Alpha3". The letter and function key loops need the same of A
        // to Z and F1 to F12.
        for (int i = 0; i < 10; ++i)
            t.push_back({static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + i), digits[i]});
        static const char* letters[] = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
                                        "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z"};
        for (int i = 0; i < 26; ++i)
            t.push_back({static_cast<KeyCode>(static_cast<int>(KeyCode::A) + i), letters[i]});
        static const char* fkeys[] = {"F1", "F2", "F3", "F4",  "F5",  "F6",
                                      "F7", "F8", "F9", "F10", "F11", "F12"};
        for (int i = 0; i < 12; ++i)
            t.push_back({static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + i), fkeys[i]});
        return t;
    }();
    return table;
}
} // namespace

KeyCode KeyCodeFromName(std::string_view name) {
    // Compares the text exactly, so "space" does not match "Space". The result None can mean an
    // unknown name or the name "None" itself.
    for (const Named& n : Table())
        if (name == n.name)
            return n.key;
    return KeyCode::None;
}

// The returned pointer refers to a string literal, so it stays valid for the whole run and must
// not be freed.
const char* KeyCodeName(KeyCode key) {
    for (const Named& n : Table())
        if (n.key == key)
            return n.name;
    return "None";
}

} // namespace ec
