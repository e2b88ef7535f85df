#include "ui/InterfaceTypes.h"

#include "toolkit/CollectorScript.h"
#include "toolkit/SwipeSystem.h"
#include "toolkit/TapSpawner.h"
#include "ui/BannerManager.h"
#include "ui/ButtonOutlook.h"
#include "ui/GeneratedUI.h"
#include "ui/ImageToParentSize.h"
#include "ui/InverseMask.h"
#include "ui/InvserseRawImageMask.h"
#include "ui/PanelBase.h"
#include "ui/RawImageToParentSize.h"
#include "ui/SetValueWithAnim.h"
#include "ui/TargetPanelUI.h"
#include "ui/UIColorInvert.h"
#include "ui/VibrationButton.h"

namespace ec {

void RegisterInterfaceTypes() {
    TypeRegistry::Register<CollectorScript>();
    TypeRegistry::Register<SwipeSystem>();
    TypeRegistry::Register<TapSpawner>();
    TypeRegistry::Register<BannerManager>();
    TypeRegistry::Register<ButtonOutlook>();
    TypeRegistry::Register<GeneratedUI>();
    TypeRegistry::Register<ImageToParentSize>();
    TypeRegistry::Register<InverseMask>();
    TypeRegistry::Register<InvserseRawImageMask>();
    TypeRegistry::Register<PanelBase>();
    TypeRegistry::Register<RawImageToParentSize>();
    TypeRegistry::Register<SetValueWithAnim>();
    TypeRegistry::Register<TargetPanelUI>();
    TypeRegistry::Register<UIColorInvert>();
    TypeRegistry::Register<VibrationButton>();
}

} // namespace ec
