from _pathscreen import path_screen
CONTRACT, build = path_screen(8)
