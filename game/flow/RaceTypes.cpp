/*
 * Makes the race's components known to the engine's type registry. The macros define the types of
 * the game flow, and RegisterRaceTypes then registers these together with the cart, animation and
 * camera types. Scene data and the debug switches find the types by name, so registration has to
 * come before either is used.
 */
#include "flow/RaceTypes.h"

#include "TypeBuilder.h"
#include "camera/CameraMover.h"
#include "flow/AutoPlayer.h"
#include "flow/EditorDatabase.h"
#include "flow/GameManager.h"
#include "flow/Level.h"
#include "flow/LevelLocation.h"
#include "flow/LevelLocationManager.h"
#include "flow/LevelManager.h"
#include "flow/NextStageTrigger.h"
#include "flow/OutZoneTrigger.h"
#include "flow/RoundLog.h"
#include "flow/RoundSystem.h"
#include "race/BotCartAccelerationController.h"
#include "race/BotCartBrakingController.h"
#include "race/BotCartController.h"
#include "race/BrakingTraces.h"
#include "race/CartAnimationController.h"
#include "race/PassengerAnimatorController.h"
#include "race/PlayerCartAccelerationController.h"
#include "race/PlayerCartBrakingController.h"
#include "race/PlayerCartController.h"
#include "race/RacerAnimatorController.h"
#include "race/RagdollController.h"
#include "race/RagdollCopier.h"

namespace ec {

// Only the flow components are defined here; the cart, animation and camera types appear just in
// the registration below. A new flow component needs a line in both lists, whereas plain classes
// such as RoundResult need neither.
EC_DEFINE_TYPE(AutoPlayer)
EC_DEFINE_TYPE(EditorDatabase)
EC_DEFINE_TYPE(GameManager)
EC_DEFINE_TYPE(Level)
EC_DEFINE_TYPE(LevelLocation)
EC_DEFINE_TYPE(LevelLocationManager)
EC_DEFINE_TYPE(LevelManager)
EC_DEFINE_TYPE(NextStageTrigger)
EC_DEFINE_TYPE(OutZoneTrigger)
EC_DEFINE_TYPE(RoundLog)
EC_DEFINE_TYPE(RoundSystem)

void RegisterRaceTypes() {
    TypeRegistry::Register<GameManager>();
    TypeRegistry::Register<LevelManager>();
    TypeRegistry::Register<EditorDatabase>();
    TypeRegistry::Register<Level>();
    TypeRegistry::Register<LevelLocation>();
    TypeRegistry::Register<LevelLocationManager>();
    TypeRegistry::Register<RoundSystem>();
    TypeRegistry::Register<NextStageTrigger>();
    TypeRegistry::Register<OutZoneTrigger>();
    // Player and rival use separate types for control, acceleration and braking, so a new kind of
    // cart part that differs between them needs two entries.
    TypeRegistry::Register<PlayerCartController>();
    TypeRegistry::Register<BotCartController>();
    TypeRegistry::Register<PlayerCartAccelerationController>();
    TypeRegistry::Register<BotCartAccelerationController>();
    TypeRegistry::Register<PlayerCartBrakingController>();
    TypeRegistry::Register<BotCartBrakingController>();
    TypeRegistry::Register<BrakingTraces>();
    TypeRegistry::Register<CartAnimationController>();
    TypeRegistry::Register<RacerAnimatorController>();
    TypeRegistry::Register<PassengerAnimatorController>();
    TypeRegistry::Register<RagdollController>();
    TypeRegistry::Register<RagdollCopier>();
    TypeRegistry::Register<CameraMover>();
    TypeRegistry::Register<AutoPlayer>();
    // RoundLog::Install adds this component from code, not from scene data, yet it is registered
    // like the others.
    TypeRegistry::Register<RoundLog>();
}

} // namespace ec
