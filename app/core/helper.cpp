/*
 * Keeps the stage and its measurements in static fields; they are copies, so a changed stage size
 * needs another setStageDimensions call.
 */
#include "app/core/helper.h"

#include <cmath>

rt::Stage* Helper::_stage = nullptr;
double Helper::_width = 0;
double Helper::_height = 0;
double Helper::stageCenterX = 0;
double Helper::stageCenterY = 0;
std::string Helper::currentScreen;
std::string Helper::currentPlatform;

void Helper::setStageDimensions(rt::Stage& stage) {
    _stage = &stage;
    _width = stage.stageWidth();
    _height = stage.stageHeight();
    // Rounded down to a whole pixel: a width of 1025 gives 512.
    stageCenterX = std::floor(_width / 2);
    stageCenterY = std::floor(_height / 2);
}

void Helper::reset() {
    _stage = nullptr;
    _width = _height = stageCenterX = stageCenterY = 0;
    currentScreen.clear();
    currentPlatform.clear();
}
