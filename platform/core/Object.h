#pragma once
// Object identity for everything the engine owns (game objects, components). Each live object holds a slot
// in one process-wide table; an ObjectId is that slot plus the slot's generation, so an id taken before its
// object was destroyed resolves to null afterwards. Ref<T> (Ref.h) is the typed handle over an ObjectId.

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace ec {

struct ObjectId {
    uint32_t slot = 0; // 0 is the empty id
    uint32_t generation = 0;
    bool operator==(const ObjectId&) const = default;
    explicit operator bool() const { return slot != 0; }
};

// Thrown when code uses a handle whose target is gone or was never set.
class NullReferenceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class HideFlags : uint32_t { None = 0, HideInHierarchy = 1, DontSave = 4, HideAndDontSave = 61 };

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    ObjectId Id() const { return id; }
    HideFlags hideFlags = HideFlags::None;

    // Resolves an id to its live object, or null when the object is gone.
    static Object* Resolve(ObjectId id);
    // Number of objects alive in the process (for leak reports and tests).
    static size_t LiveCount();

    // An id whose object is made when the id is first resolved: `make` returns an object owned elsewhere,
    // or null when there is none to make; from then on the id resolves as that object's own id does (null
    // once it is destroyed). A resolution made while `make` runs gets null.
    static ObjectId Deferred(std::function<Object*()> make);
    // Ends a deferred id without making its object: it resolves to null from now on.
    static void ReleaseDeferred(ObjectId id);

private:
    ObjectId id;
};

} // namespace ec
