/*
 * Holds what lives as long as the app's root: the app object, the logo clip and the back-key
 * handler, all working on a context that is borrowed and must outlive the root.
 */
#pragma once

#include <memory>

#include "app/flow/back_key_handler.h"
#include "app/flow/brimwick.h"
#include "runtime/core/owner.h"
#include "runtime/display/clip.h"

class AppContext;

// The outermost level of the app: its first frame brings everything up and plays the logo.
class AppRoot {
  public:
    // Making the handler already enters the home and intro rows in the context's table, before
    // firstFrame() is called.
    explicit AppRoot(AppContext& ctx) : ctx_(ctx), backKey_(ctx) {}
    AppRoot(const AppRoot&) = delete;
    AppRoot& operator=(const AppRoot&) = delete;

    // Runs once.
    void firstFrame();

    static constexpr const char* kLogoSound = "Brimwick_Data/MusicFiles/Other Sounds/tumblebay_logo.mp3";

    // Null until the app object has been made.
    Brimwick* app() const { return app_.get(); }
    const rt::ClipPtr& logoMc() const { return logo_; }
    const BackKeyHandler& backKey() const { return backKey_; }
    BackKeyHandler& backKey() { return backKey_; }

  private:
    void logoEnded();

    AppContext& ctx_;
    rt::Owner owner_;
    std::unique_ptr<Brimwick> app_;
    rt::ClipPtr logo_;
    BackKeyHandler backKey_;
    bool started_ = false;
};
