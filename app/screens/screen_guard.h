#pragma once

#include "app/core/app_context.h"
#include "app/core/asset_loader.h"
#include "app/flow/transitions.h"

// A screen change is asked for (its bundle still loading) or running: buttons and the back key that
// would start another one do nothing.
inline bool screenChangeBusy(const AppContext& ctx) {
    return ctx.screenChangePending || Transitions::inTransition;
}

// A screen's fresh container, named, on top of the stage, and a fresh loader for the screen's bundle.
inline rt::ContainerPtr openScreenContainer(AppContext& ctx, const std::string& name,
                                            std::unique_ptr<AssetLoader>& loader) {
    auto container = rt::Container::create();
    container->setName(name);
    ctx.rt.stage->addChild(container);
    loader = std::make_unique<AssetLoader>(ctx.rt);
    return container;
}
