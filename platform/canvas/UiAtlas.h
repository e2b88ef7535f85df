#pragma once
// UiAtlas: the shared texture pages that glyph images and rasterised sprite shapes are packed into, so that
// a whole canvas of shapes and text draws from one texture in a few batches. Images are packed in shelves
// with a border of repeated edge pixels (bilinear sampling at an edge never reads a neighbour). A page
// that is full starts a new one; nothing is evicted (the set of shapes and glyph sizes is small and
// bounded by the size buckets of the callers). Flush() marks changed pages for upload once per frame
// instead of once per image; an uploaded page keeps no CPU pixels (it is not readable), and pages whose GPU
// copy went with its context are dropped at the next frame, so their images are made again.

#include "Color32.h"
#include "Math.h"
#include "Texture2D.h"

#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace ec {

class UiAtlas {
public:
    // A page costs 4 MiB at 1024 (the driver's copy; the CPU pixels only until the first upload). The
    // race's shapes and glyphs at 720x1280 about fill one such page; larger windows start more.
    static constexpr int kPageSize = 1024;
    static constexpr int kPadding = 2;
    // Larger images do not go into the atlas (callers give them a texture of their own). Half a page, so
    // that the largest leave room beside them.
    static constexpr int kMaxImage = kPageSize / 2;

    struct Entry {
        std::shared_ptr<Texture2D> page;
        Rect uv;     // in 0..1 of the page, bottom-left origin
        Rect pixels; // in pixels of the page
    };

    static UiAtlas& Shared();

    // pixels: width * height, rows from the bottom. Null when the image is empty or too large.
    std::optional<Entry> Add(int width, int height, std::span<const Color32> pixels);
    // Marks the pages changed since the last call for upload.
    void Flush();
    // Before a frame looks images up: drops every page if one lost its pixels with its GPU context.
    void DropLostPages();
    const std::vector<std::shared_ptr<Texture2D>>& Pages() const { return pages; }
    // Drops every page (tests; callers must drop their entries too).
    void Clear();
    // Counts pages changes, so caches of entries can tell they were dropped.
    uint64_t Generation() const { return generation; }

private:
    struct Shelf {
        int y = 0, height = 0, x = 0;
    };
    struct PageState {
        std::vector<Shelf> shelves;
        int nextY = 0;
        bool dirty = false;
    };
    std::vector<std::shared_ptr<Texture2D>> pages;
    std::vector<PageState> states;
    uint64_t generation = 1;

    bool Place(size_t page, int w, int h, int& x, int& y);
    void NewPage();
};

} // namespace ec
