/*
 * Serves stored values through one in-memory map per type. Each Get goes through ReadThrough with
 * a reader that runs only on a miss, checks the stored type, and then reads the value or falls
 * back to the default. Each Set goes through Remember and then writes the store. GetBool and
 * SetBool bypass the maps, so a SetBool is not seen by a Get that has already cached the key.
 */
#include "economy/CacheUtil.h"

#include "Log.h"
#include "LogValue.h"
#include "NumberCulture.h"
#include "economy/PrefsStore.h"

#include <cmath>
#include <fmt/format.h>
#include <optional>

namespace ec {

namespace {
// Read-through: the cached value, or the value `read` gives, cached under the key.
template <class Dict, class ReadFn>
auto ReadThrough(Dict& dictionary, std::string_view key, ReadFn&& read) -> typename Dict::mapped_type {
    // The maps hash and compare string_view directly, so a hit builds no std::string for the key.
    if (auto it = dictionary.find(key); it != dictionary.end())
        return it->second;
    auto value = read();
    // A default is cached like a real value, so the first one wins: on a missing key, Get with 5
    // and then Get with 7 both return 5.
    dictionary.insert_or_assign(std::string(key), value);
    return value;
}

const char* TypeText(StoredType type) {
    switch (type) {
    case StoredType::Text:
        return "a text";
    case StoredType::Int:
        return "an integer";
    case StoredType::Float:
        return "a float";
    }
    return "a value of an unknown type";
}

// Picks the getter by the type that is really stored, since the one the caller wanted does not fit
// the value.
std::string StoredValueText(std::string_view key, StoredType type) {
    switch (type) {
    case StoredType::Text:
        return fmt::format("\"{}\"", LogValue(PrefsStore::GetString(key)));
    case StoredType::Int:
        return std::to_string(PrefsStore::GetInt(key));
    case StoredType::Float:
        return NumberCulture::FloatToText(PrefsStore::GetFloat(key, 0.0f));
    }
    return {};
}

// A stored value of a type the reader cannot use: named in an error line and read as absent. The value
// stays in the store until the game writes the key again.
void ReportUnusable(std::string_view key, StoredType type, std::string_view expected,
                    std::string_view defaultText) {
    Log::Errorf(
        "CacheUtil: the stored \"{}\" is {} ({}) where {} is expected; reading it as absent, default {}",
        LogValue(key), TypeText(type), StoredValueText(key, type), expected, defaultText);
}

// Overwrites an existing entry in place; the std::string key is built only for a new one.
template <class Dict, class T>
void Remember(Dict& dictionary, std::string_view key, const T& value) {
    if (auto it = dictionary.find(key); it != dictionary.end())
        it->second = value;
    else
        dictionary.emplace(std::string(key), value);
}
} // namespace

std::string CacheUtil::Get(std::string_view key, std::string_view defaultValue) {
    return ReadThrough(stringDictionary, key, [&] {
        // When no type is reported there is nothing to refuse, and GetString receives the default
        // to use.
        if (auto type = PrefsStore::TypeOf(key); type && *type != StoredType::Text) {
            ReportUnusable(key, *type, "a text", fmt::format("\"{}\"", LogValue(defaultValue)));
            return std::string(defaultValue);
        }
        return PrefsStore::GetString(key, defaultValue);
    });
}

int32_t CacheUtil::Get(std::string_view key, int32_t defaultValue) {
    return ReadThrough(intDictionary, key, [&] {
        if (auto type = PrefsStore::TypeOf(key); type && *type != StoredType::Int) {
            ReportUnusable(key, *type, "an integer", std::to_string(defaultValue));
            return defaultValue;
        }
        return PrefsStore::GetInt(key, defaultValue);
    });
}

double CacheUtil::Get(std::string_view key, double defaultFalue) {
    return ReadThrough(doubleDictionary, key, [&] { return ReadDouble(key, defaultFalue); });
}

float CacheUtil::Get(std::string_view key, float defaultValue) {
    return ReadThrough(floatDictionary, key, [&] {
        std::optional<StoredType> type = PrefsStore::TypeOf(key);
        // Large integers can round in the conversion: 16777217, one above 2^24, reads as 16777216.
        if (type == StoredType::Int)
            return static_cast<float>(PrefsStore::GetInt(key));
        if (type == StoredType::Text) {
            ReportUnusable(key, *type, "a number", NumberCulture::FloatToText(defaultValue));
            return defaultValue;
        }
        return PrefsStore::GetFloat(key, defaultValue);
    });
}

bool CacheUtil::Get(std::string_view key, bool defaultValue) {
    return ReadThrough(boolDictionary, key, [&] { return GetBool(key, defaultValue); });
}

// Takes an integer as it is, widens a float and parses anything else as text. A missing key takes
// the text path too: GetString is given the default's own decimal text, which then parses back to
// the default.
double CacheUtil::ReadDouble(std::string_view key, double defaultValue) {
    const std::string defaultText = NumberCulture::DoubleToText(defaultValue);
    std::optional<StoredType> type = PrefsStore::TypeOf(key);
    // A number stored as an integer or a float (an older writer, an edited store) is still that number.
    if (type == StoredType::Int)
        return PrefsStore::GetInt(key);
    std::optional<double> value;
    std::string text;
    if (type == StoredType::Float) {
        float number = PrefsStore::GetFloat(key, 0.0f);
        value = number;
        text = NumberCulture::FloatToText(number);
    } else {
        text = PrefsStore::GetString(key, defaultText);
        value = NumberCulture::ParseDouble(text);
    }
    // The value is empty when the text did not parse, and a parsed infinity or NaN is refused as
    // well, since it would spoil every sum it entered. The error line tells the two cases apart.
    if (value && std::isfinite(*value))
        return *value;
    Log::Errorf("CacheUtil: the stored \"{}\" is not {} (\"{}\"); reading it as absent, default {}",
                LogValue(key), value ? "a finite number" : "a number", LogValue(text), defaultText);
    return defaultValue;
}

// Updates only the text cache; if the key was also read as another type, that cache keeps its old
// value.
void CacheUtil::Set(std::string_view key, std::string_view newValue) {
    Remember(stringDictionary, key, std::string(newValue));
    PrefsStore::SetString(key, newValue);
}

void CacheUtil::Set(std::string_view key, int32_t newValue) {
    Remember(intDictionary, key, newValue);
    PrefsStore::SetInt(key, newValue);
}

void CacheUtil::Set(std::string_view key, double newValue) {
    Remember(doubleDictionary, key, newValue);
    // Written as text because the store's number types are integer and float, and a float would
    // lose digits: 16777217 would come back as 16777216.
    PrefsStore::SetString(key, NumberCulture::DoubleToText(newValue));
}

void CacheUtil::Set(std::string_view key, float newValue) {
    Remember(floatDictionary, key, newValue);
    PrefsStore::SetFloat(key, newValue);
}

void CacheUtil::Set(std::string_view key, bool newValue) {
    Remember(boolDictionary, key, newValue);
    SetBool(key, newValue);
}

bool CacheUtil::GetBool(std::string_view key, bool defaultValue) {
    // ReadBool gives false for a missing key whatever the default, so a default of true has to be
    // returned here.
    if (!PrefsStore::HasKey(key))
        return defaultValue;
    return ReadBool(key, defaultValue);
}

bool CacheUtil::GetBool(std::string_view key) {
    return ReadBool(key, false);
}

// The default covers only a stored value of the wrong type. A missing key reads as 0 and so as
// false, which the one-argument GetBool relies on.
bool CacheUtil::ReadBool(std::string_view key, bool defaultValue) {
    if (auto type = PrefsStore::TypeOf(key); type && *type != StoredType::Int) {
        ReportUnusable(key, *type, "an integer 1 or 0", defaultValue ? "true" : "false");
        return defaultValue;
    }
    return PrefsStore::GetInt(key, 0) != 0;
}

void CacheUtil::SetBool(std::string_view key, bool value) {
    PrefsStore::SetInt(key, value ? 1 : 0);
}

// The store is untouched; the next Get of a key reads it again.
void CacheUtil::ForgetAll() {
    stringDictionary.clear();
    intDictionary.clear();
    doubleDictionary.clear();
    floatDictionary.clear();
    boolDictionary.clear();
}

} // namespace ec
