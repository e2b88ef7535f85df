#pragma once
// EditorDatabase: the level catalogue. `levelDatas` lists the level templates in play order (the position
// is the catalogue index); each template's root carries a Level. `backgroundColors` gives the sky material
// per catalogue index and may be shorter. A second catalogue in the scene removes itself with the duplicate
// line.

#include "Material.h"
#include "flow/TextData.h"
#include "toolkit/SingletonBehaviour.h"

#include <memory>
#include <vector>

namespace ec {

class EditorDatabase : public SingletonBehaviour<EditorDatabase> {
    EC_COMPONENT(EditorDatabase, SingletonBehaviour<EditorDatabase>)

    static constexpr SingletonConfig kSingleton{.duplicateLine = true,
                                                .setUp = SingletonSetUp::EnableUpdates};

    // Not read by the game flow.
    static inline bool IsInited = false;

    // Level templates ({"asset": "levels/...json"} in scene data); an entry may be empty (null).
    std::vector<Ref<GameObject>> levelDatas;
    std::vector<std::shared_ptr<Material>> backgroundColors;
    std::vector<TextData> textDatas;

    template <class V>
    void Reflect(V& v) {
        v.Field("levelDatas", levelDatas);
        v.Field("backgroundColors", backgroundColors);
        v.Field("textDatas", textDatas);
    }
};

} // namespace ec
