from _missing_drag import caterpillar_game
CONTRACT, build = caterpillar_game("Missing_Caterpillar")
