#pragma once

#include <string>

#include "runtime/display/stage.h"

// Stage globals that every screen sizes and places its content by. A fresh AppContext resets them.
class Helper {
  public:
    static rt::Stage* _stage;
    static double _width;
    static double _height;
    static double stageCenterX;
    static double stageCenterY;
    static std::string currentScreen;  // empty until the intro has loaded
    static std::string currentPlatform;

    // Records the stage and its size; one unit is one screen pixel.
    static void setStageDimensions(rt::Stage& stage);
    static void reset();
};
