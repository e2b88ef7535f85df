/*
 * Keeps the index of the selected merchant and carries out its arrival and departure. The index
 * refers to MercantSpawner's list, so the merchants must be spawned before one is moved. Arrival
 * sets the game state to HoldInput, and nothing here lifts it; MerchantsDriver sets PlayingGame
 * again at the end of a visit. Missing scene parts raise NullReferenceError.
 */
#include "prototypes/merchants/MercantMover.h"

#include "economy/MainData.h"
#include "flow/LevelLocation.h"
#include "prototypes/merchants/MercantSpawner.h"
#include "prototypes/merchants/Player.h"
#include "toolkit/DLog.h"

#include <fmt/format.h>

namespace ec {

namespace {
// Looks the merchant up anew on each call, so a respawned list is picked up. With three merchants,
// index 3 or -1 throws, as does an entry whose merchant is gone.
Mercant& MercantAt(int index) {
    Ref<MercantSpawner> spawner = MercantSpawner::Instance();
    if (!spawner)
        throw NullReferenceError("MercantSpawner is NULL");
    if (index < 0 || index >= static_cast<int>(spawner->mercants.size()) || !spawner->mercants[index])
        throw NullReferenceError(fmt::format("Mercant {0} is NULL", index));
    return *spawner->mercants[static_cast<size_t>(index)];
}
} // namespace

void MercantMover::Initialize() {
    moveActions.assign(MercantSpawner::kMercantCount, Actions{});
}

void MercantMover::MoveMercantIn(int index) {
    if (isDebug)
        DLog::D<MercantMover>(fmt::format("MoveMercantIn {0}", index));
    Mercant& mercant = MercantAt(index);
    LevelLocation* location = LevelLocation::Current.Get();
    // Tested before anything is changed, so a failed call leaves the merchant where it was and the
    // game state as it was.
    if (!location || location->enterMercantPoints.empty() || !location->enterMercantPoints.front())
        throw NullReferenceError("Current location's enter points are NULL");
    const Transform& entry = *location->enterMercantPoints.front();
    mercant.transform().SetPositionAndRotation(entry.Position(), entry.Rotation());
    mercant.PlayWalk();
    MainData::Instance()->gameState = MainData::GameState::HoldInput;
}

void MercantMover::MoveMercantOut(int index) {
    if (isDebug)
        DLog::D<MercantMover>(fmt::format("MoveMercantOut {0}", index));
    MercantAt(index).PlayTakeSelf();
    // The player figure is optional here, unlike the merchant, whose absence throws.
    if (Ref<Player> player = Player::Instance())
        player->PlayTakeSelfAnimation();
}

void MercantMover::InitMercantPositions() {
    if (isDebug)
        DLog::D<MercantMover>("InitMercantPositions");
    // Resets the selection only; no merchant is moved.
    selectedMercantId = 0;
}

void MercantMover::SelectNextMercant() {
    Ref<MainData> data = MainData::Instance();
    // While the game is not playing the selection stays put, so a caller must restore the playing
    // state first.
    if (!data || !data->IsPlaying())
        return;
    if (isDebug)
        DLog::D<MercantMover>("SelectNextMercant");
    const int32_t previous = selectedMercantId;
    // Wraps at the last index: with kMercantCount 3, 1 goes to 2, and 2 goes to 0 because 3 > 2.
    selectedMercantId = selectedMercantId + 1 > MercantSpawner::kMercantCount - 1 ? 0 : selectedMercantId + 1;
    if (isDebug)
        DLog::D<MercantMover>(fmt::format("SelectMercant {0}/{1}", selectedMercantId, previous));
}

} // namespace ec
