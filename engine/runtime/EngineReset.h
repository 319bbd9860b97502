// What both platforms do when a run ends: leave the engine as a later run in the same process
// expects to find it (no renderer, no scenes, empty caches, the system clock, silent audio).
#pragma once

namespace engine {

class Director;

void resetEngineAfterRun(Director* director);

}  // namespace engine
