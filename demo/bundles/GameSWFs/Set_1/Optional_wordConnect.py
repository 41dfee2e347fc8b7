from _puzzles import connect_game
CONTRACT, build = connect_game()
