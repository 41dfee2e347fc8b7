from demoart import transition_source
CONTRACT, build = transition_source("Monkey")
