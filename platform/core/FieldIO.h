#pragma once
// Reading field values from scene data. FieldIO<T>::Read(json, field, ctx) knows the built-in value types
// (numbers, text, vectors, colours, rotations as Euler degrees or [x, y, z, w], curves), enumerations (by
// number, or by name where EnumNames<E> is specialised), records that have a Reflect member, lists,
// object references (Ref<T>) and assets (std::shared_ptr<T> of an Asset type). Another module adds a field
// type by declaring, in the header of the type, a reader that takes the opaque FieldJson (FieldTraits.h)
//     void ReadField(const FieldJson& j, MinMaxFloat& out, LoadContext& ctx);
// and defining it in a .cpp that includes this header. Only .cpp files include this header.
//
// Writing is the inverse: FieldIO<T>::Write(field, ctx) gives the JSON that Read takes back as the same
// value, in the forms the data files use (numbers as their shortest decimals, colours as "#RRGGBB" where
// they are whole bytes, rotations as Euler degrees, enumerations by name where they have names, objects as
// the file's paths through WriteContext). A type with its own ReadField declares the matching
//     void WriteField(const MinMaxFloat& in, FieldJsonOut& out, WriteContext& ctx);

#include "AnimationCurve.h"
#include "FieldTraits.h"
#include "LoadContext.h"
#include "Math.h"
#include "WriteContext.h"

#include <array>
#include <charconv>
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
    // A component's entry of a data file, of whose keys `entryKeys` ("component" and "enabled") are not
    // fields: the entry is read as it is instead of as a copy without them.
    FieldJson(const nlohmann::json& json, size_t entryKeys) : value(json), entryKeys(entryKeys) {}
    const nlohmann::json& value;
    size_t entryKeys = 0;
};

// Field values are written in the order of the Reflect lists, which ordered_json keeps.
struct FieldJsonOut {
    nlohmann::ordered_json& value;
};

template <class T>
concept HasReadField = requires(const FieldJson& j, T& out, LoadContext& ctx) {
    ReadField(j, out, ctx);
};

template <class T>
concept HasWriteField = requires(const T& in, FieldJsonOut& out, WriteContext& ctx) {
    WriteField(in, out, ctx);
};

template <class T>
struct FieldIO {
    static void Read(const nlohmann::json& j, T& out, LoadContext& ctx);
    static nlohmann::ordered_json Write(const T& in, WriteContext& ctx);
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
        static const nlohmann::json noKeys = nlohmann::json::array();
        const nlohmann::json* keyList = &j;
        if (j.is_object()) {
            auto it = j.find("keys");
            keyList = it != j.end() ? &*it : &noKeys;
        }
        const nlohmann::json& keys = *keyList;
        if (!keys.is_array())
            ctx.Fail("expected a curve {\"keys\": [[time, value, inTangent, outTangent], ...]}");
        std::vector<Keyframe> k;
        k.reserve(keys.size());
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
        if constexpr (std::is_same_v<typename T::Target, GameObject>)
            if (ObjectId id = ctx.TemplateHandle(j)) {
                out.SetId(id);
                return;
            }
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
            FieldScope scope(ctx, i);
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
    explicit JsonReadVisitor(const FieldJson& fields, LoadContext& c)
        : obj(fields.value), ctx(c), componentEntry(fields.entryKeys > 0), used(fields.entryKeys) {}

    template <class F>
    void Field(const char* name, F& field) {
        // Each key names one field: once all are taken, the fields left have nothing to read.
        if (AllUsed())
            return;
        auto it = obj.find(std::string_view(name)); // compared as a view: no strlen at each step
        if (it == obj.end() || (componentEntry && IsEntryKey(it.key())))
            return;
        ++used;
        FieldScope scope(ctx, name);
        FieldIO<F>::Read(*it, field, ctx);
    }
    template <class M>
    void Method(const char*, M) {}

    bool AllUsed() const { return used == obj.size(); }
    void CheckAllUsed(const std::vector<std::string>& known) {
        if (AllUsed())
            return;
        for (auto it = obj.begin(); it != obj.end(); ++it) {
            if (componentEntry && IsEntryKey(it.key()))
                continue;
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
    bool componentEntry = false;
    size_t used = 0; // keys taken by a field, and those of a component's entry

    static bool IsEntryKey(std::string_view key) { return key == "component" || key == "enabled"; }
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

// ---- writing
// ------------------------------------------------------------------------------------------------

namespace detail {
// The double with the shortest decimal form that reads back as this float.
inline double ShortestDouble(float value) {
    char text[32];
    auto end = std::to_chars(text, text + sizeof text, value).ptr;
    double shortest = 0;
    std::from_chars(text, end, shortest);
    return shortest;
}
inline double ShortestDouble(double value) {
    return value;
}

// A number as the data files write it: whole numbers without a fraction, others as the shortest decimal
// that reads back as the same value (0.1f is written 0.1, not 0.10000000149011612).
template <class F>
nlohmann::ordered_json NumberJson(F value, WriteContext& ctx) {
    if constexpr (std::is_integral_v<F>) {
        if constexpr (std::is_signed_v<F>)
            return static_cast<long long>(value);
        else
            return static_cast<unsigned long long>(value);
    } else {
        if (!std::isfinite(value))
            ctx.Fail(fmt::format("{} is not a finite number", value));
        if (value == std::trunc(value) && std::fabs(value) < 9.0e15)
            return static_cast<long long>(value);
        return ShortestDouble(value);
    }
}

inline nlohmann::ordered_json FloatsJson(std::initializer_list<float> values, WriteContext& ctx) {
    nlohmann::ordered_json out = nlohmann::ordered_json::array();
    for (float v : values)
        out.push_back(NumberJson(v, ctx));
    return out;
}

// "#RRGGBB" (or "#RRGGBBAA") when every channel is a whole byte, as colours read from that form are.
inline bool ColorHex(const Color& c, std::string& out) {
    int bytes[4];
    const float channels[4] = {c.r, c.g, c.b, c.a};
    for (int i = 0; i < 4; ++i) {
        float scaled = channels[i] * 255.0f;
        if (!(scaled >= 0 && scaled <= 255))
            return false;
        bytes[i] = static_cast<int>(std::lround(scaled));
        if (static_cast<float>(bytes[i]) / 255.0f != channels[i])
            return false;
    }
    out = bytes[3] == 255 ? fmt::format("#{:02X}{:02X}{:02X}", bytes[0], bytes[1], bytes[2])
                          : fmt::format("#{:02X}{:02X}{:02X}{:02X}", bytes[0], bytes[1], bytes[2], bytes[3]);
    return true;
}

// Euler degrees in [0, 360), rounded to a ten-thousandth of a degree so that a turn read from whole
// degrees is written as those degrees again.
inline nlohmann::ordered_json EulerJson(const Quaternion& q, WriteContext& ctx) {
    Vector3 e = Quat::ToEuler(q);
    auto tidy = [](float degrees) {
        float r = std::round(degrees * 1e4f) / 1e4f;
        return r >= 360.0f || r == 0.0f ? 0.0f : r;
    };
    return FloatsJson({tidy(e.x), tidy(e.y), tidy(e.z)}, ctx);
}
} // namespace detail

template <class T>
void WriteRecord(const T& in, nlohmann::ordered_json& out, WriteContext& ctx);

template <class T>
nlohmann::ordered_json FieldIO<T>::Write(const T& in, WriteContext& ctx) {
    using ojson = nlohmann::ordered_json;
    // The value kinds come first: a type with its own writer may convert from one of them (MinMaxFloat
    // from a float), which would otherwise take that kind's values too.
    if constexpr (std::is_same_v<T, bool>) {
        return in;
    } else if constexpr (std::is_arithmetic_v<T>) {
        return detail::NumberJson(in, ctx);
    } else if constexpr (std::is_enum_v<T>) {
        const auto value = static_cast<long long>(in);
        if constexpr (HasEnumNames<T>) {
            for (auto& [v, name] : EnumNames<T>::values)
                if (v == value)
                    return name;
        }
        return value;
    } else if constexpr (std::is_same_v<T, std::string>) {
        return in;
    } else if constexpr (std::is_same_v<T, Vector2>) {
        return detail::FloatsJson({in.x, in.y}, ctx);
    } else if constexpr (std::is_same_v<T, Vector3>) {
        return detail::FloatsJson({in.x, in.y, in.z}, ctx);
    } else if constexpr (std::is_same_v<T, Vector4>) {
        return detail::FloatsJson({in.x, in.y, in.z, in.w}, ctx);
    } else if constexpr (std::is_same_v<T, Vector2Int>) {
        return ojson::array({in.x, in.y});
    } else if constexpr (std::is_same_v<T, Quaternion>) {
        return detail::EulerJson(in, ctx);
    } else if constexpr (std::is_same_v<T, Color>) {
        std::string hex;
        if (detail::ColorHex(in, hex))
            return hex;
        return detail::FloatsJson({in.r, in.g, in.b, in.a}, ctx);
    } else if constexpr (std::is_same_v<T, Rect>) {
        return detail::FloatsJson({in.x, in.y, in.width, in.height}, ctx);
    } else if constexpr (std::is_same_v<T, AnimationCurve>) {
        ojson keys = ojson::array();
        for (const Keyframe& k : in.Keys())
            keys.push_back(detail::FloatsJson({k.time, k.value, k.inTangent, k.outTangent}, ctx));
        return ojson{{"keys", std::move(keys)}};
    } else if constexpr (IsRef<T>::value) {
        using Target = typename T::Target;
        Target* target = in.Get();
        if (!target)
            return nullptr;
        GameObject* go = nullptr;
        if constexpr (std::is_base_of_v<GameObject, Target>)
            go = target;
        else
            go = &target->gameObject();
        ojson path = ctx.ObjectReference(go);
        // The scene format names an object; the reference reads back as its first component of the type.
        if (ReferenceTargetAs<Target>(go) != target)
            ctx.Fail(fmt::format("the reference is to a later {} of {}, which the scene format cannot name",
                                 TypeNameOf<Target>(), path.dump()));
        return path;
    } else if constexpr (IsAssetPtr<T>::value) {
        if (!in)
            return nullptr;
        return ctx.AssetReference(*in);
    } else if constexpr (IsVector<T>::value) {
        ojson out = ojson::array();
        for (size_t i = 0; i < in.size(); ++i) {
            FieldScope scope(ctx.fieldPath, i);
            out.push_back(FieldIO<typename T::value_type>::Write(in[i], ctx));
        }
        return out;
    } else if constexpr (HasWriteField<T>) {
        ojson out;
        FieldJsonOut o{out};
        WriteField(in, o, ctx);
        return out;
    } else if constexpr (Reflectable<T>) {
        ojson out = ojson::object();
        WriteRecord(in, out, ctx);
        return out;
    } else {
        static_assert(sizeof(T) == 0, "no FieldIO for this field type: specialise ec::FieldIO<T>");
    }
}

// Writes each reflected field under its name, in the order of the Reflect list.
class JsonWriteVisitor {
public:
    JsonWriteVisitor(nlohmann::ordered_json& o, WriteContext& c) : obj(o), ctx(c) {}

    template <class F>
    void Field(const char* name, F& field) {
        FieldScope scope(ctx.fieldPath, name);
        obj[name] = FieldIO<F>::Write(field, ctx);
    }
    template <class M>
    void Method(const char*, M) {}

private:
    nlohmann::ordered_json& obj;
    WriteContext& ctx;
};

template <class T>
void WriteRecord(const T& in, nlohmann::ordered_json& out, WriteContext& ctx) {
    JsonWriteVisitor v(out, ctx);
    // Reflect lists are not const; writing only reads the fields.
    const_cast<T&>(in).Reflect(v);
}

} // namespace ec
