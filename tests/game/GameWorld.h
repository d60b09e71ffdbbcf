#pragma once
// A world that runs the game as the program does: every engine and game
// type registered and the engine's services installed, kept quiet.
#include "engine/Engine.h"
#include "engine/QuietWorld.h"
#include "game/GameTypes.h"

namespace testworld {

inline void prepareGame(engine::Run& w) {
  engine::registerEngineTypes(w.types);
  game::registerGameTypes(w.types);
  engine::installEngineServices(*w.scene);
  quiet(w);
}

}  // namespace testworld
