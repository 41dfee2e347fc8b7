from _letter_sound import monster_game
CONTRACT, build = monster_game()
