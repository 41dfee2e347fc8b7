#pragma once

class AppContext;

// The ways to the home, set-selection and path screens, for the context's ScreenRouter.
void addScreenWays(AppContext& ctx);

// The back-key rows of the set-selection and path screens.
void addScreenBackRows(AppContext& ctx);
