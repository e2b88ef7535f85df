#pragma once
// AnimatedProperty: what one clip curve drives on its target object, parsed from the curve's component
// and property names.
//
//   component ""/"Transform": "position.x|y|z", "rotation.x|y|z" (local Euler degrees), "scale.x|y|z",
//                              "localRotation.x|y|z|w" (the local rotation as a quaternion, normalised
//                              after sampling; imported clips use it)
//   component ""/"GameObject": "active" (the object is active while the curve is above 0.5)
//   any other component type:  a property registered with AnimationBindings under that type, or a
//                              reflected field of the component: a float, int, bool, Vector2/3/4 or
//                              Color field by its reflected name, a vector or colour element by a
//                              ".x/.y/.z/.w" or ".r/.g/.b/.a" suffix ("color.a"). A field of a nested
//                              record is named by its own name (the first field of that name in the
//                              component's reflection order wins).
//
// Reflected fields need no registration: any module's component can be animated by its field names.

#include "Component.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace ec {

enum class PropertyKind : uint8_t { Position, Rotation, Scale, Active, Field, Registered, Orientation };

// How a reflected field is written.
enum class FieldType : uint8_t { Float, Int, Bool, Floats };

// Where a reflected field lives in one component.
struct FieldSpot {
    void* address = nullptr;
    FieldType type = FieldType::Float;
    uint8_t count = 1; // floats in the field (Floats: 2 to 4)
};

struct AnimatedProperty {
    PropertyKind kind = PropertyKind::Position;
    int8_t slot = 0;       // vector or colour element; -1 for a single-valued field
    std::string component; // registered component type name (Field and Registered)
    std::string field;     // reflected field name (Field) or registered property name (Registered)

    // False with a message naming what is wrong. Reflected fields are checked on a default instance of
    // the component type when the type can be created.
    static bool Parse(std::string_view component, std::string_view property, AnimatedProperty& out,
                      std::string& error);

    // Finds the field `field` in `c` and checks that `element` (-1: none) fits it. False with a message.
    static bool FindField(Component& c, std::string_view field, int element, FieldSpot& out,
                          std::string& error);

    // "position", "active", "Image.color" (the element aside), for messages.
    std::string Describe() const;

    // Same value on the same object (the element aside).
    bool SameTarget(const AnimatedProperty& o) const {
        return kind == o.kind && component == o.component && field == o.field;
    }
};

} // namespace ec
