from _plane_fox import plane_game
CONTRACT, build = plane_game()
