#pragma once
// The scene-data side of reflection: generates a component type's TypeInfo from its Reflect list. Include
// it only in .cpp files. Each module's *Types.cpp builds the type information of its components once,
// beside their registration:
//
//     EC_DEFINE_TYPE(Spinner)
//     void RegisterSpinnerTypes() { TypeRegistry::Register<Spinner>(); }
//
// A component class whose EC_DEFINE_TYPE is missing fails to link with "undefined reference to
// Spinner::StaticTypeInfo()".

#include "FieldIO.h"
#include "TypeInfo.h"

#include <concepts>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <typeinfo>
#include <variant>
#include <vector>

namespace ec {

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

// Finds the field at a path of steps (FieldPathSteps) below a reflected object and calls fn with it.
template <class F, class Fn>
void DescendPath(F& field, const std::vector<std::string>& steps, size_t next, Fn& fn);

template <class Fn>
struct PathVisitor {
    const std::vector<std::string>& steps;
    size_t at; // the step this object's fields are matched against
    Fn& fn;
    bool found = false;
    template <class F>
    void Field(const char* name, F& field) {
        std::string_view want = at == 0 ? std::string_view(steps[0]) : std::string_view(steps[at]).substr(1);
        if (found || want != name)
            return;
        found = true;
        DescendPath(field, steps, at + 1, fn);
    }
    template <class M>
    void Method(const char*, M) {}
};

template <class F, class Fn>
void DescendPath(F& field, const std::vector<std::string>& steps, size_t next, Fn& fn) {
    if (next == steps.size()) {
        fn(field);
        return;
    }
    const std::string& step = steps[next];
    if constexpr (IsVector<F>::value) {
        if constexpr (!std::is_same_v<typename F::value_type, bool>) {
            size_t i = 0;
            if (step.front() == '[' && std::sscanf(step.c_str(), "[%zu]", &i) == 1 && i < field.size())
                DescendPath(field[i], steps, next + 1, fn);
        }
    } else if constexpr (Reflectable<F>) {
        if (step.front() == '.') {
            PathVisitor<Fn> v{steps, next, fn};
            field.Reflect(v);
        }
    }
}

namespace detail {
// Records the enumerations and lists a field's type uses, at any depth, once per type.
template <class F>
void RegisterEnumsOf(F& field);

struct EnumCollector {
    template <class F>
    void Field(const char*, F& field) {
        RegisterEnumsOf(field);
    }
    template <class M>
    void Method(const char*, M) {}
};

template <class F>
void RegisterEnumsOf(F& field) {
    if constexpr (std::is_enum_v<F>) {
        static const bool once = [] {
            EnumInfo info;
            if constexpr (HasEnumNames<F>)
                for (auto& [value, name] : EnumNames<F>::values)
                    info.names.emplace_back(value, name);
            info.get = [](const void* p) {
                return static_cast<long long>(*static_cast<const F*>(p));
            };
            info.set = [](void* p, long long v) {
                *static_cast<F*>(p) = static_cast<F>(v);
            };
            TypeRegistry::AddEnum(typeid(F), std::move(info));
            return true;
        }();
        (void)once;
    } else if constexpr (IsVector<F>::value) {
        using E = typename F::value_type;
        if constexpr (!std::is_same_v<E, bool>) {
            static const bool once = [] {
                ListInfo info;
                info.element = &typeid(E);
                info.size = [](const void* p) {
                    return static_cast<const F*>(p)->size();
                };
                info.at = [](void* p, size_t i) -> void* {
                    return &(*static_cast<F*>(p))[i];
                };
                TypeRegistry::AddList(typeid(F), info);
                return true;
            }();
            (void)once;
            if constexpr (std::is_default_constructible_v<E>) {
                E element{};
                RegisterEnumsOf(element);
            }
        }
    } else if constexpr (Reflectable<F>) {
        EnumCollector c;
        field.Reflect(c);
    }
}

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

// A base class declared with EC_COMPONENT has its own built type information; a class template used as a
// base (SingletonBehaviour<T>) has none of its own and is built here, once per instantiation.
template <class U>
const TypeInfo& BaseTypeOf() {
    if constexpr (DeclaresTypeInfo<U>) {
        return U::StaticTypeInfo();
    } else {
        static const TypeInfo info = TypeInfoBuilder<U>::Build();
        return info;
    }
}

template <class T>
TypeInfo TypeInfoBuilder<T>::Build() {
    // The chain of bases is what GetComponent<T> and TypeInfo::IsA follow instead of dynamic_cast.
    static_assert(std::is_base_of_v<typename T::Super, T>, "EC_COMPONENT names a class that is not a base");
    TypeInfo info;
    info.name = T::kTypeName;
    if constexpr (!std::is_same_v<typename T::Super, Component> &&
                  !std::is_same_v<typename T::Super, Behaviour>)
        info.base = &BaseTypeOf<typename T::Super>();
    if constexpr (!std::is_abstract_v<T>)
        info.create = []() -> std::unique_ptr<Component> {
            return std::make_unique<T>();
        };
    info.read = [](Component& c, const FieldJson& fields, LoadContext& ctx) {
        auto& self = static_cast<T&>(c);
        JsonReadVisitor v(fields, ctx);
        ReflectAll(self, v);
        // The names are only needed to find the key no field took.
        if (!v.AllUsed()) {
            FieldNameVisitor names;
            ReflectAll(self, names);
            v.CheckAllUsed(names.names);
        }
    };
    info.write = [](const Component& c, FieldJsonOut& fields, WriteContext& ctx) {
        JsonWriteVisitor v(fields.value, ctx);
        // Reflect lists are not const; writing only reads the fields.
        ReflectAll(const_cast<T&>(static_cast<const T&>(c)), v);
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
    info.newListElement = [](Component& c, std::string_view listPath, FieldJsonOut& element,
                             WriteContext& ctx) {
        const std::vector<std::string> steps = FieldPathSteps(listPath);
        bool isList = false;
        auto make = [&](auto& field) {
            using F = std::remove_cvref_t<decltype(field)>;
            if constexpr (IsVector<F>::value) {
                const typename F::value_type made{};
                element.value = FieldIO<typename F::value_type>::Write(made, ctx);
                isList = true;
            }
        };
        PathVisitor<decltype(make)> v{steps, 0, make};
        ReflectAll(static_cast<T&>(c), v);
        return isList;
    };
    if constexpr (!std::is_abstract_v<T>) {
        // Names, operations and the enumerations of the fields are read off a default instance.
        T probe;
        detail::EnumCollector enums;
        ReflectAll(probe, enums);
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

} // namespace ec

// Builds the type information of a component type declared with EC_COMPONENT. Write it at namespace scope
// in one .cpp of the type's module, in a namespace that encloses the type (or with its qualified name).
#define EC_DEFINE_TYPE(Type_)                                                                                \
    const ::ec::TypeInfo& Type_::StaticTypeInfo() {                                                          \
        static const ::ec::TypeInfo info = ::ec::TypeInfoBuilder<Type_>::Build();                            \
        return info;                                                                                         \
    }                                                                                                        \
    const ::ec::TypeInfo& Type_::GetTypeInfo() const {                                                       \
        return StaticTypeInfo();                                                                             \
    }
