#pragma once
// What reflection needs to know about field types, without the JSON library: which types are records (they
// have a Reflect member), references, lists and assets, and the names of enumeration values. Headers that
// declare components include this (through TypeInfo.h); the scene-data side of reflection (FieldIO.h,
// TypeBuilder.h) is included only by the .cpp files that build type information.

#include "Asset.h"
#include "Ref.h"

#include <array>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace ec {

class LoadContext;

// A JSON value handed to a field or asset reader. It is opaque here so that a header can declare a reader
// without the JSON library:
//     void ReadField(const FieldJson& j, MinMaxFloat& out, LoadContext& ctx); // defined in a .cpp
//     static std::shared_ptr<Mesh> FromDescription(const FieldJson& desc);
// A reader is called with a nlohmann::json, which converts implicitly.
// FieldIO.h defines it and calls such a ReadField (found by argument-dependent lookup) before its own
// rules.
struct FieldJson;

// The other way: a JSON value a field writer fills, for a type with its own reader,
//     void WriteField(const MinMaxFloat& in, FieldJsonOut& out, WriteContext& ctx); // defined in a .cpp
// which writes what its ReadField reads back as the same value.
struct FieldJsonOut;
class WriteContext;

// Names of an enumeration's values for scene data, e.g.
//   template <> struct EnumNames<Mode> { static constexpr std::array<std::pair<int, const char*>, 2>
//   values{{...}}; };
template <class E>
struct EnumNames;

template <class E>
concept HasEnumNames = requires {
    EnumNames<E>::values;
};

// Visitor that the Reflectable concept is tested with.
struct ReflectProbe {
    template <class F>
    void Field(const char*, F&) {}
    template <class M>
    void Method(const char*, M) {}
};

template <class T>
concept Reflectable = requires(T& t, ReflectProbe& v) {
    t.Reflect(v);
};

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<Ref<T>> : std::true_type {};

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <class T>
struct IsAssetPtr : std::false_type {};
template <class T>
requires std::is_base_of_v<Asset, T>
struct IsAssetPtr<std::shared_ptr<T>> : std::true_type {
};

} // namespace ec
