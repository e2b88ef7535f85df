#pragma once
// Minigame: the base of the mini-games. The class-wide Current() names the one that runs (empty when
// none); each mini-game keeps a small life-cycle state. Launching while another one runs, or exiting while
// none does, logs an error and goes on. The game has no concrete mini-game; one would pay its reward in
// OnEvent_RewardTake (the main data's mini-game reward).

#include "TypeInfo.h"
#include "toolkit/EngineLocal.h"

#include <cstdint>

namespace ec {

class Minigame : public Behaviour {
    EC_COMPONENT(Minigame, Behaviour)

    enum class GameState : int32_t { NotLaunched = 0, Ready = 1, Runned = 2, Paused = 3, Win = 4, Lose = 5 };

    GameState gameState = GameState::NotLaunched;

    // The running mini-game, class-wide; empty when none.
    static Ref<Minigame>& Current() { return *current; }

    virtual void Launch();
    virtual void Run();
    virtual void Restart();
    virtual void OnEvent_Win();
    virtual void OnEvent_Lose();
    virtual void OnEvent_RewardTake(bool isX2) = 0;
    virtual void Exit();

private:
    static inline EngineLocal<Ref<Minigame>> current;
};

} // namespace ec
