/*
 * Turns a live object tree into lines of text and finds where two such lists part. Both SummaryOf
 * overloads walk their objects and hand each one to Describe, which appends a line for the object
 * and then one for each of its components, with field values formatted by ValueText. Visiting
 * order decides the order of the lines, so two trees with equal content in a different order
 * compare as different.
 */
#include "SceneSummary.h"

#include "AnimationCurve.h"

#include <fmt/format.h>

namespace ec::test {
namespace {

// The void pointer is cast on the word of type alone, so it must point at exactly that type. An
// empty result means the type has no text form, and Describe then leaves the field out.
std::string ValueText(const std::type_info& type, void* field) {
    auto is = [&](const std::type_info& t) {
        return type == t;
    };
    // With no precision given, fmt writes the shortest text that reads back as the same float, so
    // even a last-bit change shows up in the summary.
    if (is(typeid(float)))
        return fmt::format("{}", *static_cast<float*>(field));
    if (is(typeid(int)))
        return fmt::format("{}", *static_cast<int*>(field));
    if (is(typeid(bool)))
        return *static_cast<bool*>(field) ? "true" : "false";
    // The quotes keep an empty string from giving an empty result, which Describe would take for
    // an unsupported type and drop.
    if (is(typeid(std::string)))
        return "\"" + *static_cast<std::string*>(field) + "\"";
    if (is(typeid(Vector2))) {
        auto v = *static_cast<Vector2*>(field);
        return fmt::format("({}, {})", v.x, v.y);
    }
    if (is(typeid(Vector3))) {
        auto v = *static_cast<Vector3*>(field);
        return fmt::format("({}, {}, {})", v.x, v.y, v.z);
    }
    if (is(typeid(Vector4))) {
        auto v = *static_cast<Vector4*>(field);
        return fmt::format("({}, {}, {}, {})", v.x, v.y, v.z, v.w);
    }
    if (is(typeid(Quaternion))) {
        auto q = *static_cast<Quaternion*>(field);
        return fmt::format("q({}, {}, {}, {})", q.x, q.y, q.z, q.w);
    }
    if (is(typeid(Color))) {
        auto c = *static_cast<Color*>(field);
        return fmt::format("rgba({}, {}, {}, {})", c.r, c.g, c.b, c.a);
    }
    if (is(typeid(AnimationCurve))) {
        std::string out = "curve";
        for (const auto& k : static_cast<AnimationCurve*>(field)->Keys())
            out += fmt::format(" [{}, {}, {}, {}]", k.time, k.value, k.inTangent, k.outTangent);
        return out;
    }
    return "";
}

void Describe(GameObject& go, std::vector<std::string>& out) {
    const Transform& t = go.transform();
    auto p = t.LocalPosition(), s = t.LocalScale();
    auto r = t.LocalRotation();
    out.push_back(fmt::format(
        "{} active={} tag={} layer={} at ({}, {}, {}) q({}, {}, {}, {}) scale ({}, {}, {})", go.Path(),
        go.ActiveSelf(), go.tag, go.Layer(), p.x, p.y, p.z, r.x, r.y, r.z, r.w, s.x, s.y, s.z));
    for (const auto& c : go.Components()) {
        const TypeInfo& type = c->GetTypeInfo();
        std::string line = fmt::format("  {} enabled={}", type.name, c->IsEnabledFlag());
        type.walkFields(*c, [&](const char* name, const std::type_info& ft, void* field) {
            std::string value = ValueText(ft, field);
            if (!value.empty())
                line += fmt::format(" {}={}", name, value);
        });
        // References are written as paths rather than addresses, so two separate copies of a tree
        // can match. A component is given by its object's path and so reads the same as a
        // reference to that object; a target of any other kind reads as null, like an empty
        // reference.
        type.walkRefs(*c, [&](RefBase& ref) {
            Object* target = ref.GetObject();
            auto* targetObject = dynamic_cast<GameObject*>(target);
            auto* targetComponent = dynamic_cast<Component*>(target);
            line += " ref=" + (targetObject      ? targetObject->Path()
                               : targetComponent ? targetComponent->gameObject().Path()
                                                 : std::string("null"));
        });
        out.push_back(std::move(line));
    }
}

} // namespace

std::vector<std::string> SummaryOf(GameObject& root) {
    std::vector<std::string> out;
    root.ForEachInTree([&](GameObject& go) { Describe(go, out); });
    return out;
}

std::vector<std::string> SummaryOf(Scene& scene) {
    std::vector<std::string> out;
    scene.ForEachObject([&](GameObject& go) { Describe(go, out); });
    return out;
}

std::string FirstDifference(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    for (size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
        const std::string none = "(none)";
        const std::string& x = i < a.size() ? a[i] : none;
        const std::string& y = i < b.size() ? b[i] : none;
        if (x != y)
            return fmt::format("line {}:\n  {}\n  {}", i, x, y);
    }
    return "";
}

} // namespace ec::test
