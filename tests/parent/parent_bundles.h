#pragma once

#include <filesystem>
#include <string>

namespace rt {
class HeadlessDriver;
}

namespace parenttest {

// The parent area's three bundles: small stand-ins with every child the code takes.
std::string settingsBundle();
std::string gateBundle();
std::string rateBundle();

// The gate's bundle under an install folder, for tests that are not built on the parent fixture.
void writeGateBundle(const std::filesystem::path& install);
// Lets an asked-for gate load, types a grown-up's year of birth and waits for the check.
void passGate(rt::HeadlessDriver& driver);

}  // namespace parenttest
