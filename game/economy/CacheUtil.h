#pragma once
// CacheUtil: the in-memory caches in front of the store, one per value type (text, integer, double, float,
// boolean). A Get returns the cached value when the type's cache holds the key and otherwise reads the store
// once (with the given default) and caches what it read, so per-frame readers never touch the store; a
// default read for a missing key is cached but not written. A Set updates the cache and writes the store at
// once. The caches live for the whole process: a key deleted from the store (PrefsStore::DeleteKey) keeps
// its cached value until the next launch, and the five caches are independent, so one key read as an
// integer and as a double is cached twice.
//
// How values sit in the store: texts, integers and floats as themselves; doubles as their round-trip
// decimal text in the pinned "en-us" culture (so a locale that writes "1,5" cannot break them); booleans as
// the integers 1 and 0, any non-zero integer reading as true.
//
// Stored values that do not fit the reader: where a number is expected, a number of another type is read
// as that number (a double or float key stored as an integer, a double key stored as a float). Anything
// else that cannot be used (an integer key holding a text or a float, a double text that does not parse or
// that is not finite, a number where a text is expected) reads as absent, the default, with an error line
// naming the key; the stored value is left as it is until the key is written again. Logged values are cut
// to a short prefix. Main thread only.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace ec {

class CacheUtil {
public:
    static std::string Get(std::string_view key, std::string_view defaultValue);
    // Keeps a text literal from choosing the boolean overload.
    static std::string Get(std::string_view key, const char* defaultValue) {
        return Get(key, std::string_view(defaultValue));
    }
    static int32_t Get(std::string_view key, int32_t defaultValue);
    static double Get(std::string_view key, double defaultFalue);
    static float Get(std::string_view key, float defaultValue);
    static bool Get(std::string_view key, bool defaultValue);

    static void Set(std::string_view key, std::string_view newValue);
    static void Set(std::string_view key, const char* newValue) { Set(key, std::string_view(newValue)); }
    static void Set(std::string_view key, int32_t newValue);
    static void Set(std::string_view key, double newValue);
    static void Set(std::string_view key, float newValue);
    static void Set(std::string_view key, bool newValue);

    // Uncached boolean access: absent keys give defaultValue (false for the one-argument form).
    static bool GetBool(std::string_view key, bool defaultValue);
    static bool GetBool(std::string_view key);
    static void SetBool(std::string_view key, bool value);

    // Empties the five caches, as a new process starts. For tests and tools that simulate a relaunch.
    static void ForgetAll();

private:
    struct KeyHash {
        using is_transparent = void;
        size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
    };
    template <class T>
    using Dictionary = std::unordered_map<std::string, T, KeyHash, std::equal_to<>>;

    static inline Dictionary<std::string> stringDictionary;
    static inline Dictionary<int32_t> intDictionary;
    static inline Dictionary<double> doubleDictionary;
    static inline Dictionary<float> floatDictionary;
    static inline Dictionary<bool> boolDictionary;

    static double ReadDouble(std::string_view key, double defaultValue);
    static bool ReadBool(std::string_view key, bool defaultValue);
};

} // namespace ec
