/*
 * Wires the painter's render texture into the scene's materials at start, then turns key presses
 * into painter calls. Without a painter nothing is wired and the keys have no effect.
 */
#include "prototypes/painting/PaintingDriver.h"

#include "Input.h"

namespace ec {

void PaintingDriver::Start() {
    if (!painter)
        return;
    if (surface)
        surface->material()->SetMainTexture(painter->paintRT);
    if (painter->quadMaterial)
        painter->quadMaterial->SetMainTexture(painter->paintRT);
    if (!colors.empty())
        painter->SetBrushColor(colors.front());
}

void PaintingDriver::Update() {
    if (Input::GetKeyDown(KeyCode::C))
        NextColor();
    if (painter && Input::GetKeyDown(KeyCode::B))
        painter->Bake();
    if (Input::GetKeyDown(KeyCode::S))
        Save();
}

void PaintingDriver::NextColor() {
    if (!painter || colors.empty())
        return;
    // Wraps round after the last colour: with three colours the index runs 0, 1, 2, 0.
    colorIndex = (colorIndex + 1) % colors.size();
    painter->SetBrushColor(colors[colorIndex]);
}

void PaintingDriver::Save() {
    if (!painter)
        return;
    // Has to come first: it puts the frozen picture into baseMaterial, from which the texture to
    // be written is then taken.
    painter->SaveTexture();
    if (painter->baseMaterial)
        if (auto saved = std::dynamic_pointer_cast<Texture2D>(painter->baseMaterial->mainTexture()))
            StartCoroutine(SpritePainter::SaveTextureToFile(saved));
}

} // namespace ec
