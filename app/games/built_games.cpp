/*
 * Lists the game families in one table and fills a registry by walking it in written order. A name
 * registered by two rows keeps the later row's factory, because the registry overwrites.
 */
#include "app/games/built_games.h"

#include "app/games/correct_spelling/register.h"
#include "app/games/letter_sound/register.h"
#include "app/games/missing_letter/register.h"
#include "app/games/puzzles/register.h"
#include "app/games/rhyming/register.h"
#include "app/games/sight_words/register.h"
#include "app/games/spelling/register.h"

const std::vector<GameFamily>& gameFamilies() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid for callers that hold it.
    static const std::vector<GameFamily> families = {
        {"missing_letter", registerMissingLetterGames, missingLetterGameNames},
        {"letter_sound", registerLetterSoundGames, letterSoundGameNames},
        {"rhyming", registerRhymingGames, rhymingGameNames},
        {"correct_spelling", registerCorrectSpellingGames, correctSpellingGameNames},
        {"puzzles", registerPuzzlesGames, puzzlesGameNames},
        {"sight_words", registerSightWordsGames, sightWordsGameNames},
        {"spelling", registerSpellingGames, spellingGameNames},
    };
    return families;
}

void registerBuiltGames(GameRegistry& registry) {
    for (const auto& family : gameFamilies()) family.registerGames(registry);
}
