#pragma once
// PrefsStore: the game's one door to the device's persistent key-value store (KeyValueStore::Shared()).
// Each call passes straight through to the store's operation of the same meaning; the store writes every
// Set and Delete to its file before returning. With the class-wide isDebug switch on (no code sets it),
// every call first writes a red trace line naming itself and its arguments, such as "PP.SetInt(money,5)";
// a long text value is cut to a short prefix in the line (LogValue).
// Main thread only.

#include "KeyValueStore.h"
#include "Math.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ec {

class PrefsStore {
public:
    static inline bool isDebug = false;
    static constexpr Color debugColor{1, 0, 0, 1};

    static void SetString(std::string_view key, std::string_view value);
    static std::string GetString(std::string_view key, std::string_view defaultValue);
    static std::string GetString(std::string_view key);
    static void SetInt(std::string_view key, int32_t value);
    static int32_t GetInt(std::string_view key, int32_t defaultValue);
    static int32_t GetInt(std::string_view key);
    static void SetFloat(std::string_view key, float value);
    static float GetFloat(std::string_view key, float defaultValue);
    static bool HasKey(std::string_view key);
    // The type of the value stored under the key; empty when the key is absent.
    static std::optional<StoredType> TypeOf(std::string_view key);
    static void DeleteKey(std::string_view key);
};

} // namespace ec
