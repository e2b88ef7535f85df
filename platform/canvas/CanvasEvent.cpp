/*
 * Reads and writes an event's persistent calls in scene data. Reading accepts a bare array or an
 * object with a persistentCalls field; writing produces the bare array.
 */
#include "CanvasEvent.h"

#include "FieldIO.h"

#include <utility>

namespace ec {

namespace {
// The object form of an event in scene data.
struct PersistentCallList {
    std::vector<PersistentCall> persistentCalls;
    template <class V>
    void Reflect(V& v) {
        v.Field("persistentCalls", persistentCalls);
    }
};
} // namespace

void ReadPersistentCalls(const FieldJson& field, std::vector<PersistentCall>& calls, LoadContext& ctx) {
    if (field.value.is_array()) {
        FieldIO<std::vector<PersistentCall>>::Read(field.value, calls, ctx);
        return;
    }
    // The record starts from a copy of the current calls, and calls is replaced only after
    // ReadRecord returns.
    PersistentCallList list{calls};
    ReadRecord(field.value, list, ctx);
    calls = std::move(list.persistentCalls);
}

void WritePersistentCalls(const std::vector<PersistentCall>& calls, FieldJsonOut& out, WriteContext& ctx) {
    out.value = FieldIO<std::vector<PersistentCall>>::Write(calls, ctx);
}

} // namespace ec
