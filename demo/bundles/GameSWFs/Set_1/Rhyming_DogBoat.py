from _rhyme import rhyme_game
CONTRACT, build = rhyme_game("Rhyming_DogBoat")
