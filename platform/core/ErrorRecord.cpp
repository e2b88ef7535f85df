/*
 * Ties log attachment to the record's lifetime.
 */
#include "ErrorRecord.h"

#include "Log.h"

namespace ec {

ErrorRecord::ErrorRecord() {
    Log::Attach(*this);
}

ErrorRecord::~ErrorRecord() {
    // Runs while lines still exists; members are destroyed after this body.
    Log::Detach(*this);
}

} // namespace ec
