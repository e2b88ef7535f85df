/*
 * Defines the SoundBoard type and registers it when RegisterSoundTypes is called.
 */
#include "prototypes/sound/SoundTypes.h"

#include "TypeBuilder.h"
#include "prototypes/sound/SoundBoard.h"

namespace ec {

EC_DEFINE_TYPE(SoundBoard)

void RegisterSoundTypes() {
    TypeRegistry::Register<SoundBoard>();
}

} // namespace ec
