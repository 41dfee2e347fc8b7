#pragma once

#include "app/core/screen_router.h"

class AppContext;

// The app's own ways to its screens: the context's home, set-selection and path screens.
class ScreenRoutes : public ScreenRouter {
  public:
    explicit ScreenRoutes(AppContext& ctx) : ctx_(ctx) {}

    void showHome() override;
    void showSelection() override;
    void showPath(bool playNextGame) override;

  private:
    AppContext& ctx_;
};

// The back-key rows of the set-selection and path screens.
void addScreenBackRows(AppContext& ctx);
