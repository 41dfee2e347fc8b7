from _letter_blocks import letter_block_game
CONTRACT, build = letter_block_game("Spell_panda")
