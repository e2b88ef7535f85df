#pragma once
// Reading field values from scene data. FieldIO<T>::Read(json, field, ctx) knows the built-in value types
// (numbers, text, vectors, colours, rotations as Euler degrees or [x, y, z, w], curves), enumerations (by
// number, or by name where EnumNames<E> is specialised), records that have a Reflect member, lists,
// object references (Ref<T>) and assets (std::shared_ptr<T> of an Asset type). Another module adds a field
// type by declaring, in the header of the type, a reader that takes the opaque FieldJson (FieldTraits.h)
//     void ReadField(const FieldJson& j, MinMaxFloat& out, LoadContext& ctx);
// and defining it in a .cpp that includes this header. Only .cpp files include this header.

#include "AnimationCurve.h"
#include "FieldTraits.h"
#include "LoadContext.h"
#include "Math.h"

#include <array>
#include <cmath>
#include <fmt/format.h>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace ec {

class GameObject;

// Defined in GameObject.h: the target of a reference of type T on a resolved object.
template <class T>
T* ReferenceTargetAs(GameObject* go);

std::string JsonTypeName(const nlohmann::json& j);

struct FieldJson {
    // Implicit, so that a reader declared with FieldJson is called with the JSON value itself.
    FieldJson(const nlohmann::json& json) : value(json) {}
    const nlohmann::json& value;
};

template <class T>
concept HasReadField = requires(const FieldJson& j, T& out, LoadContext& ctx) {
    ReadField(j, out, ctx);
};

template <class T>
struct FieldIO {
    static void Read(const nlohmann::json& j, T& out, LoadContext& ctx);
};

namespace detail {
template <class F>
void ReadNumber(const nlohmann::json& j, F& out, LoadContext& ctx) {
    if (!j.is_number())
        ctx.Fail("expected a number, got " + JsonTypeName(j));
    if constexpr (std::is_integral_v<F>) {
        if (!j.is_number_integer() && !j.is_number_unsigned()) {
            double d = j.get<double>();
            if (d != std::floor(d))
                ctx.Fail("expected an integer, got " + j.dump());
        }
        double d = j.get<double>();
        if (d < static_cast<double>(std::numeric_limits<F>::lowest()) ||
            d > static_cast<double>(std::numeric_limits<F>::max()))
            ctx.Fail("integer out of range: " + j.dump());
        out = static_cast<F>(j.get<long long>());
    } else {
        double d = j.get<double>();
        if (!std::isfinite(d))
            ctx.Fail("expected a finite number");
        out = static_cast<F>(d);
    }
}

template <int N>
std::array<float, N> ReadFloats(const nlohmann::json& j, LoadContext& ctx, const char* what) {
    std::array<float, N> v{};
    if (!j.is_array() || j.size() != N)
        ctx.Fail(std::string("expected ") + what + " as an array of " + std::to_string(N) + " numbers, got " +
                 j.dump());
    for (int i = 0; i < N; ++i)
        ReadNumber(j[i], v[i], ctx);
    return v;
}
} // namespace detail

// Reads the fields of a reflected record from a JSON object; unknown keys fail the load.
template <class T>
void ReadRecord(const nlohmann::json& j, T& out, LoadContext& ctx);

template <class T>
void FieldIO<T>::Read(const nlohmann::json& j, T& out, LoadContext& ctx) {
    if constexpr (HasReadField<T>) {
        ReadField(FieldJson{j}, out, ctx);
    } else if constexpr (std::is_same_v<T, bool>) {
        if (!j.is_boolean())
            ctx.Fail("expected true or false, got " + JsonTypeName(j));
        out = j.get<bool>();
    } else if constexpr (std::is_arithmetic_v<T>) {
        detail::ReadNumber(j, out, ctx);
    } else if constexpr (std::is_enum_v<T>) {
        if (j.is_string()) {
            if constexpr (HasEnumNames<T>) {
                for (auto& [value, name] : EnumNames<T>::values)
                    if (j.get<std::string>() == name) {
                        out = static_cast<T>(value);
                        return;
                    }
            }
            ctx.Fail("unknown value " + j.dump() + " of " + TypeNameOf<T>());
        }
        long long v = 0;
        detail::ReadNumber(j, v, ctx);
        out = static_cast<T>(v);
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!j.is_string())
            ctx.Fail("expected a string, got " + JsonTypeName(j));
        out = j.get<std::string>();
    } else if constexpr (std::is_same_v<T, Vector2>) {
        auto v = detail::ReadFloats<2>(j, ctx, "a 2D vector");
        out = {v[0], v[1]};
    } else if constexpr (std::is_same_v<T, Vector3>) {
        auto v = detail::ReadFloats<3>(j, ctx, "a 3D vector");
        out = {v[0], v[1], v[2]};
    } else if constexpr (std::is_same_v<T, Vector4>) {
        auto v = detail::ReadFloats<4>(j, ctx, "a 4D vector");
        out = {v[0], v[1], v[2], v[3]};
    } else if constexpr (std::is_same_v<T, Vector2Int>) {
        if (!j.is_array() || j.size() != 2)
            ctx.Fail("expected [x, y] integers");
        detail::ReadNumber(j[0], out.x, ctx);
        detail::ReadNumber(j[1], out.y, ctx);
    } else if constexpr (std::is_same_v<T, Quaternion>) {
        if (j.is_array() && j.size() == 3) {
            auto e = detail::ReadFloats<3>(j, ctx, "Euler angles");
            out = Quat::Euler(e[0], e[1], e[2]);
        } else {
            auto q = detail::ReadFloats<4>(j, ctx, "Euler angles [x, y, z] or a quaternion [x, y, z, w]");
            out = glm::normalize(Quaternion(q[3], q[0], q[1], q[2]));
        }
    } else if constexpr (std::is_same_v<T, Color>) {
        if (j.is_string()) {
            if (!Color::FromHex(j.get<std::string>(), out))
                ctx.Fail("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got " + j.dump());
        } else if (j.is_array() && j.size() == 3) {
            auto c = detail::ReadFloats<3>(j, ctx, "a colour");
            out = {c[0], c[1], c[2], 1.0f};
        } else {
            auto c = detail::ReadFloats<4>(j, ctx, "a colour [r, g, b, a]");
            out = {c[0], c[1], c[2], c[3]};
        }
    } else if constexpr (std::is_same_v<T, Rect>) {
        auto r = detail::ReadFloats<4>(j, ctx, "a rectangle [x, y, width, height]");
        out = {r[0], r[1], r[2], r[3]};
    } else if constexpr (std::is_same_v<T, AnimationCurve>) {
        const nlohmann::json& keys = j.is_object() ? j.value("keys", nlohmann::json::array()) : j;
        if (!keys.is_array())
            ctx.Fail("expected a curve {\"keys\": [[time, value, inTangent, outTangent], ...]}");
        std::vector<Keyframe> k;
        for (const auto& key : keys) {
            if (!key.is_array() || (key.size() != 2 && key.size() != 4))
                ctx.Fail("a curve key is [time, value] or [time, value, inTangent, outTangent], got " +
                         key.dump());
            Keyframe kf;
            detail::ReadNumber(key[0], kf.time, ctx);
            detail::ReadNumber(key[1], kf.value, ctx);
            if (key.size() == 4) {
                detail::ReadNumber(key[2], kf.inTangent, ctx);
                detail::ReadNumber(key[3], kf.outTangent, ctx);
            }
            k.push_back(kf);
        }
        out = AnimationCurve(std::move(k));
    } else if constexpr (IsRef<T>::value) {
        GameObject* go = ctx.ResolveObject(j);
        if (!go) {
            out = nullptr;
            return;
        }
        auto* target = ReferenceTargetAs<typename T::Target>(go);
        if (!target)
            ctx.Fail("the object " + j.dump() + " has no " + TypeNameOf<typename T::Target>());
        out = target;
    } else if constexpr (IsAssetPtr<T>::value) {
        using A = typename T::element_type;
        if (j.is_null()) {
            out = nullptr;
            return;
        }
        auto asset = ctx.LoadAsset(typeid(A), j);
        out = std::dynamic_pointer_cast<A>(asset);
        if (!out)
            ctx.Fail("not a " + TypeNameOf<A>() + ": " + j.dump());
    } else if constexpr (IsVector<T>::value) {
        if (!j.is_array())
            ctx.Fail("expected a list, got " + JsonTypeName(j));
        out.clear();
        out.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            FieldScope scope(ctx, fmt::format("[{}]", i));
            FieldIO<typename T::value_type>::Read(j[i], out[i], ctx);
        }
    } else if constexpr (Reflectable<T>) {
        ReadRecord(j, out, ctx);
    } else {
        static_assert(sizeof(T) == 0, "no FieldIO for this field type: specialise ec::FieldIO<T>");
    }
}

// Reads the JSON object's keys into the matching reflected fields; any key left over is an unknown field.
class JsonReadVisitor {
public:
    JsonReadVisitor(const nlohmann::json& o, LoadContext& c) : obj(o), ctx(c) {}

    template <class F>
    void Field(const char* name, F& field) {
        auto it = obj.find(name);
        if (it == obj.end())
            return;
        ++used;
        FieldScope scope(ctx, name);
        FieldIO<F>::Read(*it, field, ctx);
    }
    template <class M>
    void Method(const char*, M) {}

    void CheckAllUsed(const std::vector<std::string>& known) {
        if (used == obj.size())
            return;
        for (auto it = obj.begin(); it != obj.end(); ++it) {
            bool found = false;
            for (const auto& k : known)
                found = found || k == it.key();
            if (!found) {
                FieldScope scope(ctx, it.key());
                ctx.Fail("unknown field");
            }
        }
    }

private:
    const nlohmann::json& obj;
    LoadContext& ctx;
    size_t used = 0;
};

// Collects field names, to name the unknown one in a message.
struct FieldNameVisitor {
    std::vector<std::string> names;
    template <class F>
    void Field(const char* name, F&) {
        names.emplace_back(name);
    }
    template <class M>
    void Method(const char*, M) {}
};

template <class T>
void ReadRecord(const nlohmann::json& j, T& out, LoadContext& ctx) {
    if (!j.is_object())
        ctx.Fail("expected an object of fields, got " + JsonTypeName(j));
    JsonReadVisitor v(j, ctx);
    out.Reflect(v);
    FieldNameVisitor names;
    out.Reflect(names);
    v.CheckAllUsed(names.names);
}

} // namespace ec
