#include "Object.h"

#include <unordered_map>

namespace ec {

namespace {
struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
    bool deferred = false; // its object is made on demand (ObjectTable::deferred)
};

// A deferred id: what makes its object until it is asked for, then the id of the object made.
struct DeferredObject {
    std::function<Object*()> make;
    ObjectId made;
};

// Slot 0 stays unused so that a zero id always means empty.
struct ObjectTable {
    std::vector<Slot> slots{Slot{}};
    std::vector<uint32_t> freeSlots;
    size_t live = 0;
    std::unordered_map<uint32_t, DeferredObject> deferred; // by slot

    uint32_t TakeSlot() {
        if (!freeSlots.empty()) {
            uint32_t slot = freeSlots.back();
            freeSlots.pop_back();
            return slot;
        }
        slots.push_back({});
        return static_cast<uint32_t>(slots.size() - 1);
    }
    void FreeSlot(uint32_t slot) {
        ++slots[slot].generation; // every outstanding id for this slot goes stale at once
        freeSlots.push_back(slot);
    }
};

ObjectTable& Table() {
    static ObjectTable table;
    return table;
}

Object* ResolveDeferred(ObjectId id) {
    auto it = Table().deferred.find(id.slot);
    if (it == Table().deferred.end())
        return nullptr;
    if (it->second.make) {
        // Moved out first: a resolution of this id while it runs gets null instead of making it twice.
        std::function<Object*()> make = std::move(it->second.make);
        it->second.make = nullptr;
        Object* made = make();
        it = Table().deferred.find(id.slot); // `make` may have made or ended other deferred ids
        if (it == Table().deferred.end())
            return nullptr;
        it->second.made = made ? made->Id() : ObjectId{};
    }
    return Object::Resolve(it->second.made);
}
} // namespace

Object::Object() {
    auto& t = Table();
    uint32_t slot = t.TakeSlot();
    t.slots[slot].object = this;
    id = {slot, t.slots[slot].generation};
    ++t.live;
}

Object::~Object() {
    auto& t = Table();
    t.slots[id.slot].object = nullptr;
    t.FreeSlot(id.slot);
    --t.live;
}

Object* Object::Resolve(ObjectId id) {
    auto& t = Table();
    if (id.slot == 0 || id.slot >= t.slots.size())
        return nullptr;
    const Slot& s = t.slots[id.slot];
    if (s.generation != id.generation)
        return nullptr;
    return s.object || !s.deferred ? s.object : ResolveDeferred(id);
}

ObjectId Object::Deferred(std::function<Object*()> make) {
    auto& t = Table();
    uint32_t slot = t.TakeSlot();
    t.slots[slot].deferred = true;
    t.deferred[slot] = {std::move(make), {}};
    return {slot, t.slots[slot].generation};
}

void Object::ReleaseDeferred(ObjectId id) {
    auto& t = Table();
    if (id.slot == 0 || id.slot >= t.slots.size() || t.slots[id.slot].generation != id.generation ||
        !t.slots[id.slot].deferred)
        return;
    t.slots[id.slot].deferred = false;
    t.deferred.erase(id.slot);
    t.FreeSlot(id.slot);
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
