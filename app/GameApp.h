#pragma once
// Runs the game for the executable: sets up the engine and the asset store, registers every component
// type, loads the game scene (or the one asked for), drives the frame loop until a stop condition, calls
// the quit hooks, and prints the summary. Returns the process exit status.

#include "Options.h"

namespace ec {

int RunGame(const Options& options);

} // namespace ec
