/*
 * Gathers the canvases of a frame from registered sources and hands them out by mode and camera,
 * sorted for drawing. CollectAll lets each source add entries to the frame; Overlays and ForCamera
 * then return pointers into its canvas vector, so adding or clearing afterwards invalidates them.
 */
#include "UiFrame.h"

#include "Camera.h"
#include "Engine.h"

#include <algorithm>
#include <utility>

namespace ec {

namespace {
std::vector<std::pair<int, UiFrame::Source>>& Sources() {
    static std::vector<std::pair<int, UiFrame::Source>> sources;
    return sources;
}

// Stable, so equal orders keep the order of adding: A, B, C with orders 1, 0, 1 come out as B, A,
// C.
std::vector<const UiCanvasDraw*> Sorted(std::vector<const UiCanvasDraw*> v) {
    std::stable_sort(v.begin(), v.end(), [](auto* a, auto* b) { return a->sortingOrder < b->sortingOrder; });
    return v;
}
} // namespace

void UiFrame::AddOverlay(const UiDrawList& list, int sortingOrder) {
    canvases.push_back({UiDrawMode::Overlay, nullptr, sortingOrder, &list});
}

void UiFrame::AddForCamera(Camera& camera, const UiDrawList& list, int sortingOrder, bool depthTested) {
    canvases.push_back({UiDrawMode::ByCamera, &camera, sortingOrder, &list, depthTested});
}

std::vector<const UiCanvasDraw*> UiFrame::Overlays() const {
    std::vector<const UiCanvasDraw*> out;
    for (const auto& c : canvases)
        if (c.mode == UiDrawMode::Overlay)
            out.push_back(&c);
    return Sorted(std::move(out));
}

std::vector<const UiCanvasDraw*> UiFrame::ForCamera(const Camera& camera) const {
    std::vector<const UiCanvasDraw*> out;
    for (const auto& c : canvases)
        if (c.mode == UiDrawMode::ByCamera && c.camera.Get() == &camera)
            out.push_back(&c);
    return Sorted(std::move(out));
}

int UiFrame::AddSource(Source source) {
    // Ids count up and are not reused, so removing an old id cannot hit a newer source.
    static int nextId = 1;
    Sources().emplace_back(nextId, std::move(source));
    return nextId++;
}

void UiFrame::RemoveSource(int id) {
    auto& s = Sources();
    s.erase(std::remove_if(s.begin(), s.end(), [&](auto& p) { return p.first == id; }), s.end());
}

void UiFrame::CollectAll(UiFrame& frame) {
    // A copy: a source may add or remove sources.
    auto sources = Sources();
    for (auto& [id, fn] : sources) {
        try {
            fn(frame);
        } catch (const std::exception& e) {
            // A source that throws is reported and the next ones still run; canvases it had
            // already added stay in the frame.
            Engine::ReportException("UI source", nullptr, e);
        }
    }
}

} // namespace ec
