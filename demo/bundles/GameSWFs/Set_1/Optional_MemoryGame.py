from _puzzles import memory_game
CONTRACT, build = memory_game()
