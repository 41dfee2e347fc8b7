# The crate game as the first game of a chain: the app loads it from the set's own folder.
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent.parent / "Set_1"))
from _letter_sound import crate_game  # noqa: E402

CONTRACT, build = crate_game()
