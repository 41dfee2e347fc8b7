from _correct_spelling import panda_game
CONTRACT, build = panda_game()
