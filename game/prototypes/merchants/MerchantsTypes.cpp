/*
 * Defines the type data of the merchant scene's components and enters them in the type registry.
 * Each type stands in both lists, the definitions and the registrations, so a component added to
 * the scene needs a line in each.
 */
#include "prototypes/merchants/MerchantsTypes.h"

#include "TypeBuilder.h"
#include "prototypes/merchants/MercantDummy.h"
#include "prototypes/merchants/MercantMover.h"
#include "prototypes/merchants/MercantSpawner.h"
#include "prototypes/merchants/MerchantsDriver.h"
#include "prototypes/merchants/Player.h"

namespace ec {

EC_DEFINE_TYPE(Mercant)
EC_DEFINE_TYPE(MercantDummy)
EC_DEFINE_TYPE(MercantMover)
EC_DEFINE_TYPE(MercantSpawner)
EC_DEFINE_TYPE(MerchantsDriver)
EC_DEFINE_TYPE(Player)

void RegisterMerchantsTypes() {
    TypeRegistry::Register<Mercant>();
    TypeRegistry::Register<MercantDummy>();
    TypeRegistry::Register<MercantMover>();
    TypeRegistry::Register<MercantSpawner>();
    TypeRegistry::Register<MerchantsDriver>();
    TypeRegistry::Register<Player>();
}

} // namespace ec
