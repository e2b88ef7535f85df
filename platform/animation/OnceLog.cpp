/*
 * Inserting the key into a set lets only its first warning through.
 */
#include "OnceLog.h"

#include "Log.h"

namespace ec {

bool OnceLog::Warn(const std::string& key, std::string_view message) {
    if (!seen.insert(key).second)
        return false;
    Log::Warning(message);
    return true;
}

} // namespace ec
