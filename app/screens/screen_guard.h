#pragma once

#include <memory>
#include <string>

#include "app/core/asset_loader.h"
#include "runtime/display/container.h"
#include "runtime/engine/runtime.h"

// A screen's fresh container, named, on top of the stage, and a fresh loader for the screen's bundle.
inline rt::ContainerPtr openScreenContainer(rt::Runtime& runtime, const std::string& name,
                                            std::unique_ptr<AssetLoader>& loader) {
    auto container = rt::Container::create();
    container->setName(name);
    runtime.stage->addChild(container);
    loader = std::make_unique<AssetLoader>(runtime);
    return container;
}
