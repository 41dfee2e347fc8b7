#pragma once

class AppContext;

// Points the context's hooks for the home, set-selection, path and game screens (and their back-key
// rows) at this context's screens and game manager.
void wireScreenHooks(AppContext& ctx);
