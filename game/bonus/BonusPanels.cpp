#include "bonus/BonusPanels.h"

#include "toolkit/EngineLocal.h"
#include "ui/UIManager.h"

#include <type_traits>

namespace ec {

namespace {
// The records found last; reads as empty once their object is gone, so a new scene finds its own.
EngineLocal<Ref<GeneratedUI>> found;

// The UI manager's own records, when it is the interface's manager (reading Instance sets it up, which
// binds them); null for the stand-in.
template <class Manager>
GeneratedUI* ManagerRecords() {
    if constexpr (std::is_base_of_v<GeneratedUI, Manager>)
        return Manager::Instance().Get();
    else
        return nullptr;
}
} // namespace

GeneratedUI* BonusPanels::Records() {
    if (GeneratedUI* records = ManagerRecords<UIManager>())
        return records;
    if (!*found)
        *found = FindObjectOfType<GeneratedUI>();
    return found->Get();
}

} // namespace ec
