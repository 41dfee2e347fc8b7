// Every game is registered once, by its family, and every name the path data plays has a game: a name
// missing from a register, or refused by the registry, would otherwise leave its star opening nothing.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>

#include "app/game/game_registry.h"
#include "app/games/built_games.h"
#include "runtime/core/log.h"
#include "tests/support/demo_data.h"

namespace gametest {
namespace {

using rt::testing::demoInstall;

TEST(BuiltGames, EveryRegistrationSucceedsAndEachNameHasOneFamily) {
    rt::Log log;
    GameRegistry registry(&log);
    registerBuiltGames(registry);
    EXPECT_THAT(registry.failures(), ::testing::IsEmpty());
    EXPECT_FALSE(log.contains("Game registry"));

    std::map<std::string, std::string> familyOf;
    for (const auto& family : gameFamilies()) {
        SCOPED_TRACE(family.folder);
        const auto names = family.names();
        EXPECT_FALSE(names.empty());
        for (const auto& name : names) {
            // A second family registering the name would silently replace the first one's game.
            const auto [it, fresh] = familyOf.emplace(name, family.folder);
            EXPECT_TRUE(fresh) << name << " is registered by " << it->second << " too";
        }
    }
    std::set<std::string> listed;
    for (const auto& [name, family] : familyOf) listed.insert(name);
    EXPECT_EQ(registry.names(), listed);
}

TEST(BuiltGames, EveryNameOfThePathDataHasAGame) {
    const auto file = demoInstall() / "Brimwick_Data/JSON/PathData.json";
    if (!std::filesystem::exists(file)) GTEST_SKIP() << "no demo data in " << demoInstall();
    std::ifstream in(file);
    const auto path = nlohmann::json::parse(in);
    GameRegistry registry;
    registerBuiltGames(registry);
    std::set<std::string> named, missing;
    for (const auto& [set, entries] : path.items()) {
        for (const auto& e : entries) {
            // A chain joins its games' names with commas.
            std::stringstream chain(e["GameName"].get<std::string>());
            for (std::string name; std::getline(chain, name, ',');) {
                named.insert(name);
                if (!registry.has(name)) missing.insert(set + ": \"" + name + "\"");
            }
        }
    }
    EXPECT_FALSE(named.empty());
    EXPECT_THAT(missing, ::testing::IsEmpty());
}

}  // namespace
}  // namespace gametest
