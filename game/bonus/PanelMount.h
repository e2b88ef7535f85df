#pragma once
// PanelMount: puts a piece of bonus interface into the interface's own hierarchy. The bonus content is kept
// in templates of its own (the wheel window, the gift row, the offer buttons), which the game scene places
// at its top level; on its first frame each piece moves under the object at parentPath (a path from the top
// of the loaded scenes, such as "MainCanvas/TimeGiftPanel/Content/Window"), keeping its local layout, so it
// is laid out, drawn and hidden with that panel. With afterSibling set it goes right after the child of that
// name (drawn above it and below the later ones); otherwise it becomes the last child. A missing parent is
// logged and the piece stays where it is.

#include "TypeInfo.h"

#include <string>

namespace ec {

class PanelMount : public Behaviour {
    EC_COMPONENT(PanelMount, Behaviour)

    std::string parentPath;
    std::string afterSibling;

    template <class V>
    void Reflect(V& v) {
        v.Field("parentPath", parentPath);
        v.Field("afterSibling", afterSibling);
    }

    // Moves the object now; false when the parent is missing.
    bool Mount();

protected:
    void Start() override { Mount(); }
};

} // namespace ec
