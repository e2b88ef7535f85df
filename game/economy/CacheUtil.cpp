#include "economy/CacheUtil.h"

#include "Log.h"
#include "NumberCulture.h"
#include "economy/PrefsStore.h"

namespace ec {

namespace {
// Read-through: the cached value, or the value `read` gives, cached under the key.
template <class Dict, class ReadFn>
auto ReadThrough(Dict& dictionary, std::string_view key, ReadFn&& read) -> typename Dict::mapped_type {
    if (auto it = dictionary.find(key); it != dictionary.end())
        return it->second;
    auto value = read();
    dictionary.insert_or_assign(std::string(key), value);
    return value;
}

template <class Dict, class T>
void Remember(Dict& dictionary, std::string_view key, const T& value) {
    if (auto it = dictionary.find(key); it != dictionary.end())
        it->second = value;
    else
        dictionary.emplace(std::string(key), value);
}
} // namespace

std::string CacheUtil::Get(std::string_view key, std::string_view defaultValue) {
    return ReadThrough(stringDictionary, key, [&] { return PrefsStore::GetString(key, defaultValue); });
}

int32_t CacheUtil::Get(std::string_view key, int32_t defaultValue) {
    return ReadThrough(intDictionary, key, [&] { return PrefsStore::GetInt(key, defaultValue); });
}

double CacheUtil::Get(std::string_view key, double defaultFalue) {
    return ReadThrough(doubleDictionary, key, [&] { return ReadDouble(key, defaultFalue); });
}

float CacheUtil::Get(std::string_view key, float defaultValue) {
    return ReadThrough(floatDictionary, key, [&] { return PrefsStore::GetFloat(key, defaultValue); });
}

bool CacheUtil::Get(std::string_view key, bool defaultValue) {
    return ReadThrough(boolDictionary, key, [&] { return GetBool(key, defaultValue); });
}

double CacheUtil::ReadDouble(std::string_view key, double defaultValue) {
    std::string text = PrefsStore::GetString(key, NumberCulture::DoubleToText(defaultValue));
    if (auto value = NumberCulture::ParseDouble(text))
        return *value;
    Log::Errorf("CacheUtil: the stored \"{}\" is not a number (\"{}\"); reading it as absent, default {}",
                key, text, NumberCulture::DoubleToText(defaultValue));
    return defaultValue;
}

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
    if (!PrefsStore::HasKey(key))
        return defaultValue;
    return PrefsStore::GetInt(key, 0) != 0;
}

bool CacheUtil::GetBool(std::string_view key) {
    return PrefsStore::GetInt(key, 0) != 0;
}

void CacheUtil::SetBool(std::string_view key, bool value) {
    PrefsStore::SetInt(key, value ? 1 : 0);
}

void CacheUtil::ForgetAll() {
    stringDictionary.clear();
    intDictionary.clear();
    doubleDictionary.clear();
    floatDictionary.clear();
    boolDictionary.clear();
}

} // namespace ec
