from _sight_sort import apple_basket
CONTRACT, build = apple_basket()
