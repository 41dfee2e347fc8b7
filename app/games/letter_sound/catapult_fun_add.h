#pragma once

#include "app/games/letter_sound/vowel_team_game.h"

// The fruit catapult: three fruits carry the spellings, each round a fruit kind of its own; every tap
// throws the fruit to the character, who catches it and dances ("right", then "dance") or spits it out
// ("wrong").
class CatapultFun_add : public VowelTeamGame {
  public:
    explicit CatapultFun_add(const GameKit& kit);

    static VowelTeamStyle style();
};
