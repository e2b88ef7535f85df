/*
 * Resolves the component and property names of an animation curve into a kind, a field name and an
 * element number, and locates a reflected field on a given component. Parse tries the object's own
 * properties first, then the registered bindings, then reflected fields. For the last it runs
 * FindField on a freshly created instance where the type allows it, so a wrong name or element is
 * reported while parsing.
 */
#include "AnimatedProperty.h"

#include "AnimationBindings.h"
#include "Math.h"
#include "TypeInfo.h"

#include <fmt/format.h>
#include <set>
#include <typeinfo>

namespace ec {

namespace {

// ".x" -> 0 ... ".a" -> 3; -1 when the name has no element suffix.
int ElementOf(std::string_view suffix) {
    // The suffix comes without its dot. Anything but a single character is no element, which lets
    // Parse tell "size.x" from a nested name such as "settings.speed".
    if (suffix.size() != 1)
        return -1;
    switch (suffix[0]) {
    case 'x':
    case 'r':
        return 0;
    case 'y':
    case 'g':
        return 1;
    case 'z':
    case 'b':
        return 2;
    case 'w':
    case 'a':
        return 3;
    default:
        return -1;
    }
}

bool ParseTransform(std::string_view property, AnimatedProperty& out) {
    size_t dot = property.find('.');
    if (dot == std::string_view::npos)
        return false;
    std::string_view base = property.substr(0, dot);
    int element = ElementOf(property.substr(dot + 1));
    if (element < 0)
        return false;
    // Handled before the limit below because it alone has a fourth element: "localRotation.w"
    // gives slot 3, while "position.w" is refused.
    if (base == "localRotation") {
        out.kind = PropertyKind::Orientation;
        out.slot = static_cast<int8_t>(element);
        return true;
    }
    if (element > 2)
        return false;
    if (base == "position")
        out.kind = PropertyKind::Position;
    else if (base == "rotation")
        out.kind = PropertyKind::Rotation;
    else if (base == "scale")
        out.kind = PropertyKind::Scale;
    else
        return false;
    out.slot = static_cast<int8_t>(element);
    return true;
}

} // namespace

bool AnimatedProperty::Parse(std::string_view component, std::string_view property, AnimatedProperty& out,
                             std::string& error) {
    // Clears whatever the caller passed in. After a failure the record may be partly filled, so
    // only a true result makes it usable.
    out = AnimatedProperty{};
    if (property.empty()) {
        error = "a curve needs a \"property\"";
        return false;
    }
    // An empty component accepts both groups of properties; "GameObject" takes only "active", and
    // "Transform" only the position, rotation and scale names.
    if (component.empty() || component == "GameObject" || component == "Transform") {
        if (property == "active" && component != "Transform") {
            out.kind = PropertyKind::Active;
            return true;
        }
        if (component != "GameObject" && ParseTransform(property, out))
            return true;
        error = fmt::format("unknown property '{}' of {}: use position.x|y|z, rotation.x|y|z, scale.x|y|z, "
                            "localRotation.x|y|z|w or active",
                            property, component.empty() ? "the object" : component);
        return false;
    }
    out.component = component;
    // Asked before the reflected fields, so a binding registered under the same name wins. The
    // property is then kept whole, dots included.
    if (AnimationBindings::Find(component, property)) {
        out.kind = PropertyKind::Registered;
        out.field = property;
        return true;
    }
    const TypeInfo* type = TypeRegistry::Find(component);
    if (!type) {
        error = fmt::format("unknown component '{}'", component);
        return false;
    }
    out.kind = PropertyKind::Field;
    out.slot = -1;
    std::string_view name = property;
    // Splits from the right. "settings.tint.a" gives slot 3 and leaves "settings.tint", whose last
    // part "tint" becomes the field. "settings.speed" has no element suffix, so the slot stays -1
    // and the field is "speed".
    size_t dot = property.rfind('.');
    if (dot != std::string_view::npos) {
        int element = ElementOf(property.substr(dot + 1));
        if (element >= 0) {
            out.slot = static_cast<int8_t>(element);
            name = property.substr(0, dot);
            dot = name.rfind('.');
        }
        // A nested record's field goes by its own name.
        if (dot != std::string_view::npos)
            name = name.substr(dot + 1);
    }
    out.field = name;
    // A type that cannot be created here is accepted unchecked; a wrong field name then shows only
    // when FindField is called on a real component.
    if (type->create) {
        auto probe = type->create();
        FieldSpot spot;
        if (!FindField(*probe, out.field, out.slot, spot, error)) {
            error = fmt::format("{} '{}': {}", component, property, error);
            return false;
        }
    }
    return true;
}

// The element is left out, so the curves for x, y and z of one property share the same text. The
// default case covers both registered and reflected fields.
std::string AnimatedProperty::Describe() const {
    switch (kind) {
    case PropertyKind::Position:
        return "position";
    case PropertyKind::Rotation:
        return "rotation";
    case PropertyKind::Orientation:
        return "localRotation";
    case PropertyKind::Scale:
        return "scale";
    case PropertyKind::Active:
        return "active";
    default:
        return component + "." + field;
    }
}

bool AnimatedProperty::FindField(Component& c, std::string_view field, int element, FieldSpot& out,
                                 std::string& error) {
    // The first report of a name is the field itself; later reports of the same name are the elements
    // of a list, whose storage moves, so they never count.
    bool found = false;
    std::set<std::string_view> seen;
    const std::type_info* foundType = nullptr;
    c.GetTypeInfo().walkFields(c, [&](const char* name, const std::type_info& type, void* address) {
        if (found || !seen.insert(name).second || field != name)
            return;
        found = true;
        foundType = &type;
        out.address = address;
    });
    if (!found) {
        error = fmt::format("no field '{}'", field);
        return false;
    }
    // The match is on the exact type, so an enum or another number type ends in the error below
    // even if it is stored like an int.
    const std::type_info& t = *foundType;
    if (t == typeid(float)) {
        out.type = FieldType::Float;
        out.count = 1;
    } else if (t == typeid(int)) {
        out.type = FieldType::Int;
        out.count = 1;
    } else if (t == typeid(bool)) {
        out.type = FieldType::Bool;
        out.count = 1;
    } else if (t == typeid(Vector2)) {
        out.type = FieldType::Floats;
        out.count = 2;
    } else if (t == typeid(Vector3)) {
        out.type = FieldType::Floats;
        out.count = 3;
    } else if (t == typeid(Vector4) || t == typeid(Color)) {
        out.type = FieldType::Floats;
        out.count = 4;
    } else {
        error = fmt::format("field '{}' is not a float, int, bool, vector or colour", field);
        return false;
    }
    // An element of -1 means none was named, which is enough only for a field holding a single
    // number.
    if (element < 0 && out.count > 1) {
        error = fmt::format("field '{}' holds {} numbers: name one, as in '{}.{}'", field, out.count, field,
                            t == typeid(Color) ? 'a' : 'x');
        return false;
    }
    // Element 3 on a Vector3 is refused, since 3 is not below its count of 3. Element 0 on a float
    // passes, so "speed.x" means the same as "speed".
    if (element >= out.count) {
        error = fmt::format("field '{}' has no element {}", field, "xyzw"[element]);
        return false;
    }
    return true;
}

} // namespace ec
