/*
 * Forwards each typed read, write, query and delete to the one shared KeyValueStore, announcing
 * the call in the log first when isDebug is on. Nothing is cached or converted on the way, so a
 * read returns whatever the store gives at that moment. The trace is written before the store is
 * touched, so it shows what was asked for, not what came back.
 */
#include "economy/PrefsStore.h"

#include "KeyValueStore.h"
#include "LogValue.h"
#include "NumberCulture.h"
#include "toolkit/DLog.h"

#include <fmt/format.h>

namespace ec {

namespace {
// The isDebug test stays with the callers: a test in here would come only after fmt::format had
// already built the string.
void Trace(const std::string& text) {
    DLog::D<PrefsStore>(text, PrefsStore::debugColor);
}
} // namespace

void PrefsStore::SetString(std::string_view key, std::string_view value) {
    if (isDebug)
        Trace(fmt::format("PP.SetString({},{})", key, LogValue(value)));
    KeyValueStore::Shared().SetString(key, value);
}

std::string PrefsStore::GetString(std::string_view key, std::string_view defaultValue) {
    // The value in this line is the fallback that was passed in; whether the key was found cannot
    // be told from it.
    if (isDebug)
        Trace(fmt::format("PP.GetString({},{})", key, LogValue(defaultValue)));
    return KeyValueStore::Shared().GetString(key, defaultValue);
}

std::string PrefsStore::GetString(std::string_view key) {
    if (isDebug)
        Trace(fmt::format("PP.GetString({})", key));
    // With no fallback given, the result for an absent key is decided by the store's own
    // one-argument overload.
    return KeyValueStore::Shared().GetString(key);
}

void PrefsStore::SetInt(std::string_view key, int32_t value) {
    if (isDebug)
        Trace(fmt::format("PP.SetInt({},{})", key, value));
    KeyValueStore::Shared().SetInt(key, value);
}

int32_t PrefsStore::GetInt(std::string_view key, int32_t defaultValue) {
    if (isDebug)
        Trace(fmt::format("PP.GetInt({},{})", key, defaultValue));
    return KeyValueStore::Shared().GetInt(key, defaultValue);
}

int32_t PrefsStore::GetInt(std::string_view key) {
    if (isDebug)
        Trace(fmt::format("PP.GetInt({})", key));
    return KeyValueStore::Shared().GetInt(key);
}

void PrefsStore::SetFloat(std::string_view key, float value) {
    // The float becomes text for the trace alone; the store receives the number itself.
    if (isDebug)
        Trace(fmt::format("PP.SetFloat({},{})", key, NumberCulture::FloatToText(value)));
    KeyValueStore::Shared().SetFloat(key, value);
}

float PrefsStore::GetFloat(std::string_view key, float defaultValue) {
    if (isDebug)
        Trace(fmt::format("PP.GetFloat({},{})", key, NumberCulture::FloatToText(defaultValue)));
    return KeyValueStore::Shared().GetFloat(key, defaultValue);
}

bool PrefsStore::HasKey(std::string_view key) {
    if (isDebug)
        Trace(fmt::format("PP.HasKey({})", key));
    return KeyValueStore::Shared().HasKey(key);
}

std::optional<StoredType> PrefsStore::TypeOf(std::string_view key) {
    if (isDebug)
        Trace(fmt::format("PP.TypeOf({})", key));
    return KeyValueStore::Shared().TypeOf(key);
}

void PrefsStore::DeleteKey(std::string_view key) {
    if (isDebug)
        Trace("PP.DeleteKey()");
    KeyValueStore::Shared().DeleteKey(key);
}

} // namespace ec
