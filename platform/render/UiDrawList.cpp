/*
 * Collects interface geometry in one shared vertex and one shared index array, with commands
 * marking index ranges drawn in a single state.
 */
#include "UiDrawList.h"

namespace ec {

void UiDrawList::Clear() {
    vertices.clear();
    indices.clear();
    commands.clear();
    broken = false;
}

UiDrawCommand& UiDrawList::CommandFor(const UiDrawState& state) {
    // Only the last command can be extended, which preserves drawing order: states A, B, A give
    // three commands.
    if (broken || commands.empty() || !(commands.back().state == state)) {
        UiDrawCommand c;
        c.state = state;
        // The range starts at the current end of the indices, so callers must ask for the command
        // before appending theirs.
        c.firstIndex = static_cast<uint32_t>(indices.size());
        commands.push_back(std::move(c));
        broken = false;
    }
    return commands.back();
}

void UiDrawList::AddQuad(const UiDrawState& state, const std::array<Vector3, 4>& c, const Rect& uv,
                         Color32 color) {
    AddQuad(state, {UiVertex{c[0], {uv.x, uv.y}, color}, UiVertex{c[1], {uv.x, uv.y + uv.height}, color},
                    UiVertex{c[2], {uv.x + uv.width, uv.y + uv.height}, color},
                    UiVertex{c[3], {uv.x + uv.width, uv.y}, color}});
}

void UiDrawList::AddQuad(const UiDrawState& state, const std::array<UiVertex, 4>& v) {
    UiDrawCommand& cmd = CommandFor(state);
    auto base = static_cast<uint32_t>(vertices.size());
    vertices.insert(vertices.end(), v.begin(), v.end());
    // Two triangles share the diagonal 0-2; with base 8 they are 8, 9, 10 and 8, 10, 11.
    for (uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u})
        indices.push_back(base + i);
    cmd.indexCount += 6;
}

void UiDrawList::AddTriangles(const UiDrawState& state, std::span<const UiVertex> v,
                              std::span<const uint32_t> idx) {
    // Returning early avoids opening a command with nothing to draw.
    if (idx.empty())
        return;
    UiDrawCommand& cmd = CommandFor(state);
    auto base = static_cast<uint32_t>(vertices.size());
    vertices.insert(vertices.end(), v.begin(), v.end());
    for (uint32_t i : idx)
        indices.push_back(base + i);
    cmd.indexCount += static_cast<uint32_t>(idx.size());
}

} // namespace ec
