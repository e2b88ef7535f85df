#pragma once
// DataTypes: the developer's passes over every named reference held by a component (NamedReference.h).
// Each pass walks the component's reflected fields (its base classes' first, in declaration order), and
// for each value:
//   - a named reference: writes "<type> SaveName" or "<type> LoadByName" and applies the pass to it;
//   - a list: writes "ListExtraction <type>" and walks each element's own fields, the element taking the
//     component's place (so a list that holds named references directly binds nothing: their own fields
//     are reported as ignored);
//   - a record type declared directly inside the walked class (not inside one of its bases): writes
//     "SerializableClassExtraction <type>" and walks its fields the same way;
//   - anything else: writes "<type> IgnoredSave" / " IgnoredLoad" ("???" for an empty reference).
// The lines are plain log lines, written whatever the debug switches say. No game operation runs these
// passes.
//
// The walks read the static type of what they are given: the fields come from its Reflect list through
// TypeInfoBuilder<T>::ReflectAll (the bases' lists first, whatever their fields' access), which keeps the
// nesting of lists and records that the passes need; the flat TypeInfo::walkFields stream loses it. Call
// them on the component's own class (UIManager, not Component).

#include "TypeInfo.h"
#include "TypeName.h"
#include "toolkit/NamedReference.h"

#include <fmt/format.h>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

namespace ec {

class DataTypes {
public:
    template <class Mono>
    static void GetNamesAll(Mono& mono) {
        Walk(mono, Args{Pass::Save, {}});
    }
    template <class Mono>
    static void FindByNamesAll(Mono& mono) {
        Walk(mono, Args{Pass::Load, {}});
    }
    // Binds each reference below an object named rootName (nameOfMono when rootName is empty), inside
    // lists and records too.
    template <class Mono>
    static void FindByRootNamesChildren(const std::string& nameOfMono, Mono& mono,
                                        const std::string& rootName) {
        Walk(mono, Args{Pass::LoadRoot, rootName.empty() ? nameOfMono : rootName});
    }
    // Binds each reference below an ancestor named parentName (nameOfMono when parentName is empty).
    template <class Mono>
    static void FindByParentNamesChildren(const std::string& nameOfMono, Mono& mono,
                                          const std::string& parentName) {
        Walk(mono, Args{Pass::LoadParent, parentName.empty() ? nameOfMono : parentName});
    }
    // Names each bound target's object after its field (ObjectNameForField), stores the name in the record
    // and binds it by that name. List elements append " (<position>)".
    template <class Mono>
    static void RenameObjectsLikeScriptNames(Mono& mono, const std::string& forListOnly) {
        Walk(mono, Args{Pass::Rename, forListOnly});
    }

    // Every "m_" removed, the suffix appended, one leading "_" dropped, the first letter upper-cased:
    // m_playButton -> PlayButton, _title with " (2)" -> Title (2), m_item_name -> Itename.
    static std::string ObjectNameForField(std::string_view fieldName, std::string_view forListOnly);

    // The type's name for the lines: the C++ name without namespaces ("string" for std::string).
    template <class T>
    static const std::string& TypeName() {
        static const std::string name = Readable(TypeNameOf<T>());
        return name;
    }
    // True when the type `inner` is declared directly inside the class `outer`.
    template <class Inner, class Outer>
    static bool IsNestedIn() {
        static const bool nested = IsNestedName(QualifiedName(detail::RawTypeName<Inner>()),
                                                QualifiedName(detail::RawTypeName<Outer>()));
        return nested;
    }

private:
    enum class Pass { Save, Load, LoadRoot, LoadParent, Rename };
    struct Args {
        Pass pass;
        // The root or parent name in force, or the rename suffix.
        std::string text;
    };

    static std::string Readable(std::string_view typeName);
    static std::string QualifiedName(std::string_view prettyFunction);
    static bool IsNestedName(std::string_view inner, std::string_view outer);
    static void Line(std::string_view text);
    static const char* IgnoredSuffix(Pass pass);

    template <class Owner>
    struct Visitor {
        const Args& args;

        template <class F>
        void Field(const char* name, F& field) {
            Visit<Owner>(name, field, args);
        }
        template <class M>
        void Method(const char*, M) {}
    };

    template <class Mono>
    static void Walk(Mono& mono, const Args& args) {
        Visitor<Mono> v{args};
        if constexpr (std::is_base_of_v<Component, Mono>)
            TypeInfoBuilder<Mono>::ReflectAll(mono, v);
        else if constexpr (Reflectable<Mono>)
            mono.Reflect(v);
    }

    template <class F>
    static std::string ValueName(const F& value) {
        if constexpr (IsRef<F>::value) {
            Object* target = value.GetObject();
            if (!target)
                return "???";
            if (auto* c = dynamic_cast<Component*>(target))
                return c->GetTypeInfo().name;
            return "GameObject";
        } else if constexpr (IsAssetPtr<F>::value) {
            return value ? TypeName<typename F::element_type>() : std::string("???");
        } else {
            return TypeName<F>();
        }
    }

    template <class Owner, class F>
    static void Visit(const char* name, F& field, const Args& args) {
        if constexpr (IsNamedReference<F>) {
            if (args.pass == Pass::Rename) {
                GameObject* target = field.TargetObject();
                if (!target) {
                    Line(ValueName(field) + IgnoredSuffix(args.pass));
                    return;
                }
                std::string newName = ObjectNameForField(name, args.text);
                Line(newName);
                target->name = newName;
                field.m_nameOfObject = newName;
                field.LoadByName();
                return;
            }
            Line(TypeName<F>() + (args.pass == Pass::Save ? " SaveName" : " LoadByName"));
            switch (args.pass) {
            case Pass::Save:
                field.SaveName();
                break;
            case Pass::Load:
                field.LoadByName();
                break;
            case Pass::LoadRoot:
                field.LoadByRootChildName(args.text);
                break;
            case Pass::LoadParent:
                field.LoadByParentChildName(args.text);
                break;
            case Pass::Rename:
                break;
            }
        } else if constexpr (IsVector<F>::value) {
            Line("ListExtraction " + TypeName<F>());
            using E = typename F::value_type;
            if constexpr (Reflectable<E> || std::is_base_of_v<Component, E>) {
                size_t index = 0;
                for (E& element : field) {
                    Args inner = args;
                    if (args.pass == Pass::Rename)
                        inner.text = fmt::format(" ({})", index);
                    Walk(element, inner);
                    ++index;
                }
            }
        } else if constexpr (Reflectable<F>) {
            if (!IsNestedIn<F, Owner>()) {
                Line(ValueName(field) + IgnoredSuffix(args.pass));
                return;
            }
            Line("SerializableClassExtraction " + TypeName<F>());
            Args inner = args;
            if (args.pass == Pass::Rename)
                inner.text.clear();
            Walk(field, inner);
        } else {
            Line(ValueName(field) + IgnoredSuffix(args.pass));
        }
    }
};

} // namespace ec
