#include "Object.h"

namespace ec {

namespace {
struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
};

// Slot 0 stays unused so that a zero id always means empty.
struct ObjectTable {
    std::vector<Slot> slots{Slot{}};
    std::vector<uint32_t> freeSlots;
    size_t live = 0;
};

ObjectTable& Table() {
    static ObjectTable table;
    return table;
}
} // namespace

Object::Object() {
    auto& t = Table();
    uint32_t slot;
    if (!t.freeSlots.empty()) {
        slot = t.freeSlots.back();
        t.freeSlots.pop_back();
    } else {
        slot = static_cast<uint32_t>(t.slots.size());
        t.slots.push_back({});
    }
    t.slots[slot].object = this;
    id = {slot, t.slots[slot].generation};
    ++t.live;
}

Object::~Object() {
    auto& t = Table();
    Slot& s = t.slots[id.slot];
    s.object = nullptr;
    ++s.generation; // every outstanding id for this slot goes stale at once
    t.freeSlots.push_back(id.slot);
    --t.live;
}

Object* Object::Resolve(ObjectId id) {
    auto& t = Table();
    if (id.slot == 0 || id.slot >= t.slots.size())
        return nullptr;
    const Slot& s = t.slots[id.slot];
    return s.generation == id.generation ? s.object : nullptr;
}

size_t Object::LiveCount() {
    return Table().live;
}

} // namespace ec

#include "Ref.h"

namespace ec {
void ThrowNullReference(const std::string& typeName) {
    throw NullReferenceError("The " + typeName + " is missing: it was destroyed or never assigned");
}
} // namespace ec
