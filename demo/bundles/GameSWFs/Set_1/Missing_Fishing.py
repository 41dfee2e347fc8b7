from _letter_sound import fishing_game
CONTRACT, build = fishing_game()
