from _missing_drag import bottles_game
CONTRACT, build = bottles_game("Missing_FoxFlowers")
