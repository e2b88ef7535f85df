#pragma once
// Haptic impacts. The desktop build has no vibration motor: each impact writes an information line
// ("Haptic: light" or "Haptic: medium") and is counted, so tests can check what the game asked for.
// Whether haptics are wanted at all is the game's setting; this service plays whatever it is asked.

namespace ec {

class Haptics {
public:
    static void LightImpact();
    static void MediumImpact();

    static int LightCount();
    static int MediumCount();
    static void ResetCounts();
};

} // namespace ec
