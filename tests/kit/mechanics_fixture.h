#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "runtime/core/owner.h"
#include "runtime/display/bundle.h"
#include "runtime/display/clip.h"
#include "tests/kit/kit_fixture.h"

namespace kittest {

// The kit fixture with an owner standing for the game's, and bundles parsed straight into clips.
struct MechanicsFixture : KitFixture {
    // The root clip of a bundle holding `children`, put into the game container so that it plays.
    rt::ClipPtr load(const nlohmann::json& children) {
        auto doc = rt::parseBundle(apptest::bundle(children));
        bundles.push_back(std::make_shared<rt::Bundle>(std::get<rt::BundleDocument>(std::move(doc))));
        auto root = bundles.back()->root();
        game->addChild(root);
        return root;
    }

    // What the owner, the timers and the tweens still hold.
    std::size_t registrations() const { return owner.registrations(); }
    std::size_t timers() const { return t.runtime.timers.size(); }
    std::size_t tweens() const { return t.runtime.tweens.size(); }

    rt::Owner owner;
    std::vector<rt::BundlePtr> bundles;
};

}  // namespace kittest
