from _correct_spelling import fox_catapult_game
CONTRACT, build = fox_catapult_game()
