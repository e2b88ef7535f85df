// The type information of the race's components, built beside them; RegisterRaceTypes (flow/RaceTypes.cpp)
// registers them by name with the game flow's types.
#include "TypeBuilder.h"
#include "race/BotCartAccelerationController.h"
#include "race/BotCartBrakingController.h"
#include "race/BotCartController.h"
#include "race/BrakingTraces.h"
#include "race/CartAccelerationController.h"
#include "race/CartAnimationController.h"
#include "race/CartBrakingController.h"
#include "race/PassengerAnimatorController.h"
#include "race/PlayerCartAccelerationController.h"
#include "race/PlayerCartBrakingController.h"
#include "race/PlayerCartController.h"
#include "race/RacerAnimatorController.h"
#include "race/RagdollController.h"
#include "race/RagdollCopier.h"

namespace ec {

// Expands EC_DEFINE_TYPE once for each of fourteen component classes, with the header of each
// included above. The stage bases CartAccelerationController and CartBrakingController have
// entries of their own beside the bot and player classes. The entries are in alphabetical order
// and none is listed twice. ICartBotBrakingBehaviour has no entry, being a plain interface without
// EC_COMPONENT. RagdollCopier shows one use of type information: it adds and copies components
// through GetTypeInfo.
EC_DEFINE_TYPE(BotCartAccelerationController)
EC_DEFINE_TYPE(BotCartBrakingController)
EC_DEFINE_TYPE(BotCartController)
EC_DEFINE_TYPE(BrakingTraces)
EC_DEFINE_TYPE(CartAccelerationController)
EC_DEFINE_TYPE(CartAnimationController)
EC_DEFINE_TYPE(CartBrakingController)
EC_DEFINE_TYPE(PassengerAnimatorController)
EC_DEFINE_TYPE(PlayerCartAccelerationController)
EC_DEFINE_TYPE(PlayerCartBrakingController)
EC_DEFINE_TYPE(PlayerCartController)
EC_DEFINE_TYPE(RacerAnimatorController)
EC_DEFINE_TYPE(RagdollController)
EC_DEFINE_TYPE(RagdollCopier)

} // namespace ec
