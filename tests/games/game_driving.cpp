/*
 * Drives a running game on virtual time and counts the sounds it has started. Pointer calls post
 * one input event and then advance one frame, so the game has handled the event by the time they
 * return. The sound counters compare full file labels with the mixer's list of started sounds.
 */
#include "tests/games/game_driving.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <variant>

#include "app/core/app_data.h"
#include "app/kit/victory_anim_handler.h"
#include "app/sound/general_sounds.h"

namespace gametest {

bool GameDriving::runUntil(const std::function<bool()>& done, double limitMs) {
    const double end = runtime_.runtime.now() + limitMs;
    // The condition is tested before the clock, so one that already holds returns true without a
    // frame, and one met by the very last frame still counts.
    while (!done()) {
        if (runtime_.runtime.now() > end) return false;
        runtime_.frames(1);
    }
    return true;
}

void GameDriving::press(rt::Point p, int pointer) {
    runtime_.runtime.post({rt::InputEvent::Kind::PointerDown, p, pointer});
    runtime_.frames(1);
}

void GameDriving::move(rt::Point p, int pointer) {
    runtime_.runtime.post({rt::InputEvent::Kind::PointerMove, p, pointer});
    runtime_.frames(1);
}

void GameDriving::lift(rt::Point p, int pointer) {
    runtime_.runtime.post({rt::InputEvent::Kind::PointerUp, p, pointer});
    runtime_.frames(1);
}

int GameDriving::victories() const {
    return countStarted(std::string(AppData::SFXSound) + VictoryAnimHandler::kSuccessSound);
}

int GameDriving::wrongSounds() const {
    int n = 0;
    for (const char* name : GeneralSounds::kWrong)
        n += countStarted(std::string(AppData::SFXSound) + name + ".mp3");
    return n;
}

int GameDriving::rightSounds() const {
    int n = 0;
    for (const char* name : GeneralSounds::kRight)
        n += countStarted(std::string(AppData::SFXSound) + name + ".mp3");
    return n;
}

int GameDriving::countStarted(const std::string& label) const {
    int n = 0;
    // Each exact match adds one, so a sound started twice counts twice.
    for (const auto& l : runtime_.runtime.mixer.startedLabels()) n += l == label;
    return n;
}

std::unique_ptr<rt::Bundle> fixtureBundle(const std::string& document) {
    auto parsed = rt::parseBundle(document);
    if (auto* error = std::get_if<std::string>(&parsed)) {
        ADD_FAILURE() << "fixture bundle: " << *error;
        // ADD_FAILURE only records the failure and lets the code run on, so the abort keeps
        // std::get below from being reached with the wrong alternative.
        std::abort();
    }
    return std::make_unique<rt::Bundle>(std::move(std::get<rt::BundleDocument>(parsed)));
}

}  // namespace gametest
