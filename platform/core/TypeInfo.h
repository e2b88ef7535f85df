#pragma once
// Reflection of component types. Each type lists its fields and callable operations once:
//
//     template <class V> void Reflect(V& v) {
//         v.Field("speed", speed);
//         v.Method("OnClick_TapToStart", &GameManager::OnClick_TapToStart);
//     }
//
// Base classes' lists are walked first, automatically. TypeOf<T>() is the TypeInfo with the functions
// generated from that list: create, read from scene data, write back to scene data, copy fields, walk
// handles (to re-point them in clones), walk every field (for tools), and the named operations. TypeRegistry
// maps the type names used in scene data to their TypeInfo; each module registers its types in one function.
//
// This header carries no JSON: the functions are generated once per type, in the .cpp of its module that
// writes EC_DEFINE_TYPE(Type) (TypeBuilder.h). Editing a component header then rebuilds what includes it,
// not the scene-data reader of every type it reaches.

#include "Component.h"
#include "FieldTraits.h"

#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <typeinfo>
#include <unordered_map>
#include <variant>
#include <vector>

namespace ec {

// The argument of an operation called by name (scene button bindings, animation events).
using MethodArg = std::variant<std::monostate, bool, int, float, std::string>;

struct MethodInfo {
    std::string name;
    std::function<void(Component&, const MethodArg&)> invoke;
};

// An enumeration that reflected fields use: the names of its values (those EnumNames<E> gives, in order;
// none when it has none), and a field of it read and set as a number.
struct EnumInfo {
    std::vector<std::pair<long long, std::string>> names;
    long long (*get)(const void* field) = nullptr;
    void (*set)(void* field, long long value) = nullptr;
    // The name of a value, or null.
    const std::string* NameOf(long long value) const;
};

// A list (std::vector) that reflected fields use: its element type, and its elements by place.
struct ListInfo {
    const std::type_info* element = nullptr;
    size_t (*size)(const void* field) = nullptr;
    void* (*at)(void* field, size_t index) = nullptr;
};

// The steps of a field path: "points[2].x" is {"points", "[2]", ".x"}.
std::vector<std::string> FieldPathSteps(std::string_view path);

// Called for every field at every depth (records and list elements included).
using FieldWalkFn = std::function<void(const char* name, const std::type_info& type, void* field)>;

struct TypeInfo {
    std::string name;
    const TypeInfo* base = nullptr;
    std::unique_ptr<Component> (*create)() = nullptr; // null for abstract types
    void (*read)(Component&, const FieldJson& fields, LoadContext&) = nullptr;
    // Every reflected field as scene data ({"speed": 2, ...}, bases' fields first), which read takes back
    // as the same values. Throws SceneWriteError for a value the scene format cannot hold.
    void (*write)(const Component&, FieldJsonOut& fields, WriteContext&) = nullptr;
    void (*copyFields)(Component& dst, const Component& src) = nullptr;
    void (*walkRefs)(Component&, const std::function<void(RefBase&)>&) = nullptr;
    void (*walkFields)(Component&, const FieldWalkFn&) = nullptr;
    // Writes, as scene data, a new element of the list at a field path ("waypoints", "settings.weights",
    // "rows[1].cells"): a default-made one. False when the path names no list.
    bool (*newListElement)(Component&, std::string_view listPath, FieldJsonOut& element, WriteContext&) = nullptr;
    std::vector<MethodInfo> methods;
    std::vector<std::string> fieldNames;
    uint32_t hooks = 0;
    bool* debugSwitch = nullptr; // the class-wide isDebug, when the class has one

    const MethodInfo* FindMethod(std::string_view method) const;
    bool IsA(const TypeInfo& other) const;
};

// The type information of a component type that declares itself with EC_COMPONENT; it is built in the .cpp
// that writes EC_DEFINE_TYPE(T).
template <class T>
const TypeInfo& TypeOf() {
    return T::StaticTypeInfo();
}

// Whether U declares its own type information with EC_COMPONENT (a class that inherits it does not).
template <class U>
concept DeclaresTypeInfo = requires {
    typename U::ReflectedType;
}
&&std::is_same_v<typename U::ReflectedType, U>;

class TypeRegistry {
public:
    template <class T>
    static void Register() {
        Add(TypeOf<T>());
    }
    // Registering the same type again does nothing; another type under a registered name throws
    // std::logic_error.
    static void Add(const TypeInfo& info);
    static const TypeInfo* Find(std::string_view name);
    static std::vector<const TypeInfo*> All();
    // Turns on the class-wide debug switch of the named class; false when it has none.
    static bool EnableDebug(std::string_view name);
    // The enumerations that registered types' fields use (recorded as their type information is built).
    static void AddEnum(const std::type_info& type, EnumInfo info);
    static const EnumInfo* FindEnum(const std::type_info& type);
    // The same for the lists they use (lists of true/false values excepted).
    static void AddList(const std::type_info& type, ListInfo info);
    static const ListInfo* FindList(const std::type_info& type);
};

template <class T>
struct TypeInfoBuilder {
    // Walks the Reflect lists of T's bases first, then T's own (when T declares one).
    template <class V>
    static void ReflectAll(T& obj, V& v) {
        if constexpr (!std::is_same_v<typename T::Super, Component> &&
                      !std::is_same_v<typename T::Super, Behaviour>)
            TypeInfoBuilder<typename T::Super>::ReflectAll(obj, v);
        if constexpr (std::is_same_v<decltype(&T::template Reflect<V>), void (T::*)(V&)>)
            obj.template Reflect<V>(v);
    }

    // Defined in TypeBuilder.h.
    static TypeInfo Build();
};

} // namespace ec
