#pragma once

#include "app/app_context.h"
#include "app/transitions.h"

// A screen change is asked for (its bundle still loading) or running: buttons and the back key that
// would start another one do nothing.
inline bool screenChangeBusy(const AppContext& ctx) { return ctx.screenChangePending || Transitions::inTransition; }
