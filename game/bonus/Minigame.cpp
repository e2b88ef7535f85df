/*
 * Keeps the shared current game and this object's state in step: Launch sets both and Exit clears
 * both, while the calls between them change only the state.
 */
#include "bonus/Minigame.h"

#include "Log.h"

namespace ec {

void Minigame::Launch() {
    if (Current())
        Log::Error("You are launching minigame while another game is launched");
    Current() = this;
    gameState = GameState::Ready;
}

void Minigame::Run() {
    gameState = GameState::Runned;
}

void Minigame::Restart() {
    // Goes back to Ready, so Run has to follow again.
    gameState = GameState::Ready;
}

void Minigame::OnEvent_Win() {
    gameState = GameState::Win;
}

void Minigame::OnEvent_Lose() {
    gameState = GameState::Lose;
}

void Minigame::Exit() {
    if (!Current())
        Log::Error("You are exiting minigame while no game is launched");
    Current() = nullptr;
    gameState = GameState::NotLaunched;
}

} // namespace ec
