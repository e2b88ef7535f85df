# The layers of game/, lowest first. A folder may include its own layer and the layers below it, never one
# above (cmake/CheckStructure.cmake, run by the tests, refuses such an include). The folders of one layer
# call one another both ways (the game manager drives the interface, whose buttons call back into it), so
# they link as one group; folders not listed (toolkit/demo, prototypes/*, tools/*) form the top layer, above everything.
set(EDGECART_GAME_LAYERS
    "toolkit"
    "economy,ads"
    "ui,bonus,camera,race,flow")
