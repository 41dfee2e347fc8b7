from _letter_sound import crate_game
CONTRACT, build = crate_game()
