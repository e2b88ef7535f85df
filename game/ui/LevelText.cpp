/*
 * Keeps a label in step with the current level by comparing it with the last one written.
 */
#include "ui/LevelText.h"

#include "economy/MainData.h"

#include <fmt/format.h>

namespace ec {

std::string LevelText::Format(int32_t level) {
    // Widened before adding 1, so the largest int32_t level does not overflow.
    return fmt::format("LEVEL {0}", static_cast<int64_t>(level) + 1);
}

void LevelText::Update() {
    Ref<MainData> data = MainData::Instance();
    Text* text = label.Get();
    if (!data || !text || data->currentLevel == shown)
        return;
    // Recorded only once data and label both exist, so an early frame without them is retried.
    shown = data->currentLevel;
    text->text = Format(shown);
}

} // namespace ec
