#pragma once

#include "app/games/letter_sound/vowel_team_game.h"

// The dancing monster: three or four spellings to tap on `answers` (frame 1 four, frame 2 three); a right
// tap makes the character dance ("right", then "finish"), a wrong one "no1".
class DancingMonster_add : public VowelTeamGame {
  public:
    explicit DancingMonster_add(const GameKit& kit);

    static VowelTeamStyle style();
};
