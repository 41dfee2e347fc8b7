// The bundle parser on any bytes, and every symbol of a document it accepts made into display objects.
#include <cstddef>
#include <cstdint>
#include <string>

#include "runtime/display/bundle.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    auto parsed = rt::parseBundle(text);
    if (auto* doc = std::get_if<rt::BundleDocument>(&parsed)) {
        rt::Bundle bundle(std::move(*doc));
        // Every frame of the root, so that each child's span is entered and left.
        const auto& root = bundle.root();
        for (int f = 1; f <= root->totalFrames() && f <= 64; ++f) root->gotoAndStop(f);
        for (const auto& [name, symbol] : bundle.document().symbols) bundle.create(name);
        bundle.release();
    }
    return 0;
}
