#pragma once
// PauseState: when the running game counts as paused. Losing the window's focus, minimising it, or the
// player's Escape pause the game (the engine's pause hooks run, as on a phone sent to the background);
// while the window is minimised or the player has paused, the game's clock also stands still, so a race
// does not run on unseen. Focus loss alone keeps the game running: a window behind another is still
// watched.

namespace ec {

class PauseState {
public:
    void SetFocused(bool value) { focused = value; }
    void SetMinimised(bool value) { minimised = value; }
    // Escape: pauses, or resumes what the player paused.
    void ToggleByPlayer() { byPlayer = !byPlayer; }

    // The state the engine's pause hooks must be in.
    bool Paused() const { return !focused || minimised || byPlayer; }
    // Whether game frames must wait.
    bool Frozen() const { return minimised || byPlayer; }
    bool PausedByPlayer() const { return byPlayer; }

    // Compares with the state last reported: true once per change, with the new state in `paused`.
    bool TakeChange(bool& paused) {
        paused = Paused();
        if (paused == reported)
            return false;
        reported = paused;
        return true;
    }

private:
    bool focused = true;
    bool minimised = false;
    bool byPlayer = false;
    bool reported = false;
};

} // namespace ec
