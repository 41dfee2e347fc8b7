from _letter_sound import catapult_game
CONTRACT, build = catapult_game()
