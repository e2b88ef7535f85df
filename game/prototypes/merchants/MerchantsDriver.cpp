/*
 * Runs the trading scene as an endless loop of visits. Start prepares the level, location,
 * merchants and game state, then launches Cycle, a coroutine that brings the selected merchant in,
 * plays the trade, sends it out and selects the next. Walk and Cycle share the arrived flag: the
 * move system's callback sets it and the coroutine waits on it, so only one walk may be under way
 * at a time.
 */
#include "prototypes/merchants/MerchantsDriver.h"

#include "Log.h"
#include "economy/MainData.h"
#include "flow/LevelLocationManager.h"
#include "prototypes/merchants/MercantMover.h"
#include "prototypes/merchants/MercantSpawner.h"
#include "prototypes/merchants/Player.h"
#include "toolkit/IndependedMoveSystem.h"

namespace ec {

namespace {
constexpr float kFaceTime = 0.4f;  // seconds to turn to the player at the trading point
constexpr float kTradeTime = 1.0f; // the trade animations' length
constexpr float kBreak = 0.6f;     // between two merchants
} // namespace

void MerchantsDriver::Start() {
    Level::Instance = level;
    // The order matters: SpawnMercants refuses to run without Level::Instance and picks bodies by
    // the location that is active at that moment.
    if (Ref<LevelLocationManager> locations = LevelLocationManager::Instance())
        locations->ShowFirstLocation();
    MercantSpawner::Instance()->SpawnMercants();
    MercantMover::Instance()->InitMercantPositions();
    MainData::Instance()->gameState = MainData::GameState::PlayingGame;
    StartCoroutine(Cycle());
}

void MerchantsDriver::Walk(Mercant& mercant, const std::vector<Ref<Transform>>& points) {
    // Cleared before the path starts; otherwise the flag left by the previous walk would end the
    // next wait at once.
    arrived = false;
    Ref<MerchantsDriver> self(*this);
    IndependedMoveSystem::Instance()->GoPath(&mercant.transform(), points, walkSpeed, turnSpeed, false, true,
                                             [self] {
                                                 if (self)
                                                     self->arrived = true;
                                             });
}

Routine MerchantsDriver::Cycle() {
    for (;;) {
        // Fetched again on every visit, so a location changed between visits takes effect on the
        // next one.
        Ref<MercantMover> mover = MercantMover::Instance();
        Ref<MercantSpawner> spawner = MercantSpawner::Instance();
        Ref<Player> player = Player::Instance();
        LevelLocation* location = LevelLocation::Current.Get();
        const int id = mover ? mover->SelectedMercantId() : 0;
        // One missing part ends the coroutine for good; the loop is not retried.
        if (!mover || !spawner || !player || !location || id >= static_cast<int>(spawner->mercants.size())) {
            Log::Error(
                "MerchantsDriver: the scene needs a mover, a spawner with its merchants, the player figure "
                "and a shown location");
            co_return;
        }
        Ref<Mercant> mercant = spawner->mercants[static_cast<size_t>(id)];
        // Moods alternate by visit: 0 and 2 are happy, 1 and 3 sad. With three merchants, the
        // first one is happy on visit 0 and sad on its return at visit 3.
        const bool happy = visits % 2 == 0;

        // In: from the entry point along the rest of the entry path to the trading point.
        mover->MoveMercantIn(id);
        Ref<GameObject> item;
        if (itemPrefab && mercant->itemTr)
            item = &Instantiate(*itemPrefab, mercant->itemTr.Get());
        // MoveMercantIn has already placed the merchant on the first point and throws if there is
        // none, so begin() + 1 is valid. Entry points A, B, C with target T give the path B, C, T.
        std::vector<Ref<Transform>> path(location->enterMercantPoints.begin() + 1,
                                         location->enterMercantPoints.end());
        path.push_back(location->targetMercantPoint);
        Walk(*mercant, path);
        co_await WaitUntil([this] { return arrived; });
        const Vector3 toPlayer = player->transform().Position() - mercant->transform().Position();
        // The height difference is dropped so that the merchant turns about the vertical only and
        // does not lean towards the player.
        IndependedMoveSystem::Instance()->Rotate(
            &mercant->transform(), Quat::LookRotation({toPlayer.x, 0, toPlayer.z}), kFaceTime, true);
        mercant->PlayIdle();
        co_await WaitForSeconds(kFaceTime);

        // The trade: the item changes hands halfway through the exchange.
        mercant->ExecuteTradeAnimation();
        player->PlayTradeAnimation();
        co_await WaitForSeconds(kTradeTime);
        player->ClearItems();
        mercant->PlayExchange();
        player->PlayExchangeAnimation();
        // DropTime is half of ExchangeTime, and the second wait covers the rest: a 2 s clip gives
        // 1 s before the item moves and 1 s after.
        co_await WaitForSeconds(mercant->DropTime());
        // Tested again after the waits, since the item is optional and may have been destroyed
        // meanwhile.
        if (item) {
            player->ShowItemInRecieveHand(item->transform());
            item->transform().SetLocalPositionAndRotation(Vec3::zero, Quat::Identity());
        }
        co_await WaitForSeconds(mercant->ExchangeTime() - mercant->DropTime());
        if (happy) {
            mercant->PlayHappy();
            co_await WaitForSeconds(mercant->HappyTime());
        } else {
            mercant->PlaySad();
            co_await WaitForSeconds(mercant->SadTime());
        }

        // Out: sent off, then along the exit path and back behind the stall.
        mover->MoveMercantOut(id);
        // Lets the take-self animation show for a fixed time before the walk state replaces it.
        co_await WaitForSeconds(mercant->TakeOutTime());
        if (happy)
            mercant->PlayWalk();
        else
            mercant->PlaySadWalk();
        Walk(*mercant, location->exitMercantPoints);
        co_await WaitUntil([this] { return arrived; });
        // Local zero is the spot under the spawner where SpawnMercant first put the merchant.
        mercant->transform().SetLocalPositionAndRotation(Vec3::zero, Quat::Identity());
        mercant->PlayIdle();
        ++visits;
        // Must come before SelectNextMercant, which ignores the call unless the game is playing;
        // MoveMercantIn had set HoldInput for the visit.
        MainData::Instance()->gameState = MainData::GameState::PlayingGame;
        mover->SelectNextMercant();
        co_await WaitForSeconds(kBreak);
    }
}

} // namespace ec
