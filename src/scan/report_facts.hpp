// What a game's report uses from its source, made whole from the game's place: recorded, or
// read then from the registry key where the source found the game.
#pragma once

#include "platform/platform.hpp"
#include "scan/game_place.hpp"

// The facts of the game at `place`: those recorded, or those read now from its registry key
// (a key or value that cannot be read gives nothing for it). Makes registry calls only for
// the registry kinds, and no file-system call.
ReportFacts report_facts(const Platform& machine, const GamePlace& place);
