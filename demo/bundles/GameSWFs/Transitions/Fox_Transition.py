"""Character transition: the fox walks across while its curtain covers the stage
around the middle frame of clip.char (frame 25 of 48)."""

from bundlekit import Bundle, Contract
from demoart import character_transition

FRAMES = 48

CONTRACT = (Contract()
            .child("clip").full_screen("clip")
            .child("clip.char", frames=FRAMES)
            .clear_of_stage("clip.char", 1)
            .covers_stage("clip.char", FRAMES // 2 + 1)
            .clear_of_stage("clip.char", FRAMES))


def build():
    b = Bundle("Main")
    character_transition(b, "Fox", FRAMES)
    return b.document()
