#pragma once
// Reflection of component types. Each type lists its fields and callable operations once:
//
//     template <class V> void Reflect(V& v) {
//         v.Field("speed", speed);
//         v.Method("OnClick_TapToStart", &GameManager::OnClick_TapToStart);
//     }
//
// Base classes' lists are walked first, automatically. TypeOf<T>() builds, once, the TypeInfo with the
// functions generated from that list: create, read from scene data, copy fields, walk handles (to re-point
// them in clones), walk every field (for tools), and the named operations. TypeRegistry maps the type
// names used in scene data to their TypeInfo; each module registers its types in one function.

#include "Component.h"
#include "FieldIO.h"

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

// Called for every field at every depth (records and list elements included).
using FieldWalkFn = std::function<void(const char* name, const std::type_info& type, void* field)>;

struct TypeInfo {
    std::string name;
    const TypeInfo* base = nullptr;
    std::unique_ptr<Component> (*create)() = nullptr; // null for abstract types
    void (*read)(Component&, const nlohmann::json& fields, LoadContext&) = nullptr;
    void (*copyFields)(Component& dst, const Component& src) = nullptr;
    void (*walkRefs)(Component&, const std::function<void(RefBase&)>&) = nullptr;
    void (*walkFields)(Component&, const FieldWalkFn&) = nullptr;
    std::vector<MethodInfo> methods;
    std::vector<std::string> fieldNames;
    uint32_t hooks = 0;
    bool* debugSwitch = nullptr; // the class-wide isDebug, when the class has one

    const MethodInfo* FindMethod(std::string_view method) const;
    bool IsA(const TypeInfo& other) const;
};

template <class T>
const TypeInfo& TypeOf();

class TypeRegistry {
public:
    template <class T>
    static void Register() {
        Add(TypeOf<T>());
    }
    static void Add(const TypeInfo& info);
    static const TypeInfo* Find(std::string_view name);
    static std::vector<const TypeInfo*> All();
    // Turns on the class-wide debug switch of the named class; false when it has none.
    static bool EnableDebug(std::string_view name);
};

// ---- visitors that the builder instantiates for each type ------------------------------------------------

// Copies each field from the same place in another object of the same type.
class CopyVisitor {
public:
    CopyVisitor(const void* srcBase, void* dstBase)
        : src(static_cast<const char*>(srcBase)), dst(static_cast<char*>(dstBase)) {}
    template <class F>
    void Field(const char*, F& field) {
        auto offset = reinterpret_cast<char*>(&field) - dst;
        field = *reinterpret_cast<const F*>(src + offset);
    }
    template <class M>
    void Method(const char*, M) {}

private:
    const char* src;
    char* dst;
};

template <class F, class Fn>
void VisitRefsIn(F& field, const Fn& fn);

struct RefVisitor {
    const std::function<void(RefBase&)>& fn;
    template <class F>
    void Field(const char*, F& field) {
        VisitRefsIn(field, fn);
    }
    template <class M>
    void Method(const char*, M) {}
};

template <class F, class Fn>
void VisitRefsIn(F& field, const Fn& fn) {
    if constexpr (IsRef<F>::value) {
        fn(static_cast<RefBase&>(field));
    } else if constexpr (IsVector<F>::value) {
        if constexpr (!std::is_arithmetic_v<typename F::value_type>)
            for (auto& e : field)
                VisitRefsIn(e, fn);
    } else if constexpr (Reflectable<F>) {
        RefVisitor v{fn};
        field.Reflect(v);
    }
}

template <class F>
void WalkField(const char* name, F& field, const FieldWalkFn& fn);

struct WalkVisitor {
    const FieldWalkFn& fn;
    template <class F>
    void Field(const char* name, F& field) {
        WalkField(name, field, fn);
    }
    template <class M>
    void Method(const char*, M) {}
};

template <class F>
void WalkField(const char* name, F& field, const FieldWalkFn& fn) {
    fn(name, typeid(F), &field);
    if constexpr (IsVector<F>::value) {
        if constexpr (!std::is_arithmetic_v<typename F::value_type>)
            for (auto& e : field)
                WalkField(name, e, fn);
    } else if constexpr (Reflectable<F>) {
        WalkVisitor v{fn};
        field.Reflect(v);
    }
}

namespace detail {
template <class C, class M, class... A>
std::function<void(Component&, const MethodArg&)> MakeInvokerFor(M m) {
    return [m](Component& c, const MethodArg& arg) {
        auto& self = static_cast<C&>(c);
        if constexpr (sizeof...(A) == 0) {
            (void)arg;
            (self.*m)();
        } else {
            static_assert(sizeof...(A) == 1, "operations called by name take at most one argument");
            using Arg = std::remove_cvref_t<std::tuple_element_t<0, std::tuple<A...>>>;
            if constexpr (std::is_same_v<Arg, bool>) {
                bool v = std::holds_alternative<bool>(arg)  ? std::get<bool>(arg)
                         : std::holds_alternative<int>(arg) ? std::get<int>(arg) != 0
                                                            : false;
                (self.*m)(v);
            } else if constexpr (std::is_integral_v<Arg> || std::is_enum_v<Arg>) {
                int v = std::holds_alternative<int>(arg)     ? std::get<int>(arg)
                        : std::holds_alternative<float>(arg) ? static_cast<int>(std::get<float>(arg))
                                                             : 0;
                (self.*m)(static_cast<Arg>(v));
            } else if constexpr (std::is_floating_point_v<Arg>) {
                float v = std::holds_alternative<float>(arg) ? std::get<float>(arg)
                          : std::holds_alternative<int>(arg) ? static_cast<float>(std::get<int>(arg))
                                                             : 0.0f;
                (self.*m)(v);
            } else if constexpr (std::is_same_v<Arg, std::string>) {
                (self.*m)(std::holds_alternative<std::string>(arg) ? std::get<std::string>(arg)
                                                                   : std::string());
            } else {
                static_assert(sizeof(Arg) == 0, "unsupported argument type for an operation called by name");
            }
        }
    };
}

template <class C, class R, class... A>
std::function<void(Component&, const MethodArg&)> MakeInvoker(R (C::*m)(A...)) {
    return MakeInvokerFor<C, decltype(m), A...>(m);
}

// A const operation is called the same way; results are dropped.
template <class C, class R, class... A>
std::function<void(Component&, const MethodArg&)> MakeInvoker(R (C::*m)(A...) const) {
    return MakeInvokerFor<C, decltype(m), A...>(m);
}

struct MethodCollector {
    std::vector<MethodInfo>& out;
    template <class F>
    void Field(const char*, F&) {}
    template <class M>
    void Method(const char* name, M m) {
        out.push_back({name, MakeInvoker(m)});
    }
};

template <class T>
concept HasStaticDebug = requires {
    { T::isDebug } -> std::convertible_to<bool>;
}
&&std::is_same_v<decltype(&T::isDebug), bool*>;
} // namespace detail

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

    static TypeInfo Build() {
        TypeInfo info;
        info.name = T::kTypeName;
        if constexpr (!std::is_same_v<typename T::Super, Component> &&
                      !std::is_same_v<typename T::Super, Behaviour>)
            info.base = &TypeOf<typename T::Super>();
        if constexpr (!std::is_abstract_v<T>)
            info.create = []() -> std::unique_ptr<Component> {
                return std::make_unique<T>();
            };
        info.read = [](Component& c, const nlohmann::json& j, LoadContext& ctx) {
            auto& self = static_cast<T&>(c);
            JsonReadVisitor v(j, ctx);
            ReflectAll(self, v);
            FieldNameVisitor names;
            ReflectAll(self, names);
            v.CheckAllUsed(names.names);
        };
        info.copyFields = [](Component& dst, const Component& src) {
            CopyVisitor v(&static_cast<const T&>(src), &static_cast<T&>(dst));
            ReflectAll(static_cast<T&>(dst), v);
        };
        info.walkRefs = [](Component& c, const std::function<void(RefBase&)>& fn) {
            RefVisitor v{fn};
            ReflectAll(static_cast<T&>(c), v);
        };
        info.walkFields = [](Component& c, const FieldWalkFn& fn) {
            WalkVisitor v{fn};
            ReflectAll(static_cast<T&>(c), v);
        };
        if constexpr (!std::is_abstract_v<T>) {
            // Names and operations are read off a default instance.
            T probe;
            detail::MethodCollector mc{info.methods};
            ReflectAll(probe, mc);
            FieldNameVisitor names;
            ReflectAll(probe, names);
            info.fieldNames = std::move(names.names);
        }
        if constexpr (!std::is_same_v<decltype(&T::Update), void (Component::*)()>)
            info.hooks |= kHookUpdate;
        if constexpr (!std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>)
            info.hooks |= kHookLateUpdate;
        if constexpr (!std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>)
            info.hooks |= kHookFixedUpdate;
        if constexpr (detail::HasStaticDebug<T>)
            info.debugSwitch = &T::isDebug;
        return info;
    }
};

template <class T>
const TypeInfo& TypeOf() {
    static const TypeInfo info = TypeInfoBuilder<T>::Build();
    return info;
}

} // namespace ec
