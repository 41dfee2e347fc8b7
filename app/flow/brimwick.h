#pragma once

#include "runtime/core/owner.h"
#include "runtime/display/stage.h"

class AppContext;

// The app object, made once at the first frame with the stage.
class Brimwick {
  public:
    Brimwick(AppContext& ctx, rt::Stage& stage);
    Brimwick(const Brimwick&) = delete;
    Brimwick& operator=(const Brimwick&) = delete;

    // The start step at the end of the logo: path data, intro, "ShowHomeScreen", music setting.
    void setHome();
    void showHomeScreen();

  private:
    AppContext& ctx_;
    rt::Stage& stage_;
    rt::Owner owner_;
};
