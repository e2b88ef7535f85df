#pragma once
// SyncTypes: what a following bone copies from its animated twin, as a set of flags. Scene data may hold
// -1 for "everything", which reads as all four flags.

#include <cstdint>

namespace ec {

enum class SyncTypes : int32_t { Position = 1, Rotation = 2, Scale = 4, ActiveState = 8 };

// The flags of a stored value, -1 read as all of them.
inline int32_t SyncFlags(SyncTypes s) {
    int32_t v = static_cast<int32_t>(s);
    return v == -1 ? 15 : v;
}

inline bool HasSync(SyncTypes s, SyncTypes flag) {
    return (SyncFlags(s) & static_cast<int32_t>(flag)) != 0;
}

} // namespace ec
