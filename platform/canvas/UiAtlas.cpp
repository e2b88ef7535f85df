#include "UiAtlas.h"

#include <algorithm>

namespace ec {

UiAtlas& UiAtlas::Shared() {
    static UiAtlas atlas;
    return atlas;
}

void UiAtlas::NewPage() {
    auto tex = std::make_shared<Texture2D>(kPageSize, kPageSize, TextureFormat::RGBA32, false);
    tex->name = "UiAtlas " + std::to_string(pages.size());
    tex->filterMode = FilterMode::Bilinear;
    tex->wrapMode = TextureWrapMode::Clamp;
    pages.push_back(std::move(tex));
    states.emplace_back();
}

bool UiAtlas::Place(size_t page, int w, int h, int& x, int& y) {
    PageState& st = states[page];
    // The lowest shelf with room left that is tall enough and at most `tallest`.
    auto lowest = [&](int tallest) {
        Shelf* best = nullptr;
        for (auto& s : st.shelves)
            if (s.height >= h && s.height <= tallest && s.x + w <= kPageSize &&
                (!best || s.height < best->height))
                best = &s;
        return best;
    };
    Shelf* best = lowest(h + h / 2 + 4);
    if (!best && st.nextY + h <= kPageSize) {
        st.shelves.push_back({st.nextY, h, 0});
        st.nextY += h;
        best = &st.shelves.back();
    }
    // No room for a new shelf: the rest of any shelf that is tall enough, before a whole new page.
    if (!best)
        best = lowest(kPageSize);
    if (!best)
        return false;
    x = best->x;
    y = best->y;
    best->x += w;
    return true;
}

std::optional<UiAtlas::Entry> UiAtlas::Add(int width, int height, std::span<const Color32> px) {
    if (width <= 0 || height <= 0 || width > kMaxImage || height > kMaxImage ||
        px.size() < static_cast<size_t>(width) * static_cast<size_t>(height))
        return std::nullopt;
    int w = width + 2 * kPadding, h = height + 2 * kPadding;
    int x = 0, y = 0;
    size_t page = 0;
    bool placed = false;
    for (; page < pages.size() && !placed; ++page)
        placed = Place(page, w, h, x, y);
    if (placed) {
        --page;
    } else {
        NewPage();
        page = pages.size() - 1;
        if (!Place(page, w, h, x, y))
            return std::nullopt;
    }
    // Block with the edge pixels repeated into the padding.
    std::vector<Color> block(static_cast<size_t>(w) * static_cast<size_t>(h));
    for (int by = 0; by < h; ++by) {
        int sy = std::clamp(by - kPadding, 0, height - 1);
        for (int bx = 0; bx < w; ++bx) {
            int sx = std::clamp(bx - kPadding, 0, width - 1);
            block[static_cast<size_t>(by * w + bx)] = px[static_cast<size_t>(sy * width + sx)].ToColor();
        }
    }
    Texture2D& tex = *pages[page];
    tex.SetPixels(x, y, w, h, block);
    states[page].dirty = true;
    Entry e;
    e.page = pages[page];
    e.pixels = {static_cast<float>(x + kPadding), static_cast<float>(y + kPadding), static_cast<float>(width),
                static_cast<float>(height)};
    float inv = 1.0f / static_cast<float>(kPageSize);
    e.uv = {e.pixels.x * inv, e.pixels.y * inv, e.pixels.width * inv, e.pixels.height * inv};
    return e;
}

void UiAtlas::Flush() {
    for (size_t i = 0; i < pages.size(); ++i)
        if (states[i].dirty) {
            // Nothing reads a page back: once uploaded its pixels live in the driver only, and later
            // images reach it as blocks.
            pages[i]->Apply(false, true);
            states[i].dirty = false;
        }
}

void UiAtlas::DropLostPages() {
    if (std::any_of(pages.begin(), pages.end(), [](const auto& p) { return p->PixelsLost(); }))
        Clear();
}

void UiAtlas::Clear() {
    pages.clear();
    states.clear();
    ++generation;
}

} // namespace ec
