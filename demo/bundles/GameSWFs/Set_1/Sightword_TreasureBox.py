from _sight_sort import treasure_box
CONTRACT, build = treasure_box()
