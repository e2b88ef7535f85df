#pragma once
// PaintingDriver: the painting scene's driver. It puts the painter's render texture on the painted mesh
// and on the baking source, and offers keys: C takes the next brush colour, B bakes the stamps, S saves the
// picture (into the saved preview and <working directory>/UserCanvas/CanvasTexture.png). Painting itself is
// the painter's: hold the pointer on the mesh.

#include "Engine.h"
#include "MeshRenderer.h"
#include "prototypes/painting/SpritePainter.h"

#include <vector>

namespace ec {

class PaintingDriver : public Behaviour {
    EC_COMPONENT(PaintingDriver, Behaviour)

    Ref<SpritePainter> painter;
    Ref<MeshRenderer> surface;
    std::vector<Color> colors;

    template <class V>
    void Reflect(V& v) {
        v.Field("painter", painter);
        v.Field("surface", surface);
        v.Field("colors", colors);
        v.Method("NextColor", &PaintingDriver::NextColor);
        v.Method("Save", &PaintingDriver::Save);
    }

    void NextColor();
    void Save();

protected:
    void Start() override;
    void Update() override;

private:
    size_t colorIndex = 0;
};

} // namespace ec
