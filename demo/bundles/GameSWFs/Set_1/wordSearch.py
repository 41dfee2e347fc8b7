from _puzzles import search_game
CONTRACT, build = search_game()
