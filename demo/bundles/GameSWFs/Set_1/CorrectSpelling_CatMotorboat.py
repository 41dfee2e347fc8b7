from _correct_spelling import motorboat_game
CONTRACT, build = motorboat_game()
