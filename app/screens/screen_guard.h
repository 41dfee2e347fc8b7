#pragma once

#include "app/core/app_context.h"
#include "app/core/asset_loader.h"

// A screen's fresh container, named, on top of the stage, and a fresh loader for the screen's bundle.
inline rt::ContainerPtr openScreenContainer(AppContext& ctx, const std::string& name,
                                            std::unique_ptr<AssetLoader>& loader) {
    auto container = rt::Container::create();
    container->setName(name);
    ctx.rt.stage->addChild(container);
    loader = std::make_unique<AssetLoader>(ctx.rt);
    return container;
}
