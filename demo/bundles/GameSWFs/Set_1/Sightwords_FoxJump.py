from _plane_fox import fox_jump_game
CONTRACT, build = fox_jump_game()
