#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "runtime/display/shape.h"

namespace rt {

struct SymbolDef;

// A transform value that holds from its frame on; between two keys of one property values blend linearly.
struct TransformKey {
    int frame = 1;
    std::optional<double> x, y, scaleX, scaleY, rotation, alpha;
};

struct PlacementDef {
    std::string name;
    std::shared_ptr<const SymbolDef> content;
    int from = 1;
    int to = 0;  // 0: the clip's last frame
    double x = 0, y = 0, scaleX = 1, scaleY = 1, rotation = 0, alpha = 1;
    bool visible = true;
    std::optional<bool> stopped;
    std::vector<TransformKey> keys;
};

struct ClipDef {
    int frames = 1;
    std::map<std::string, int> labels;
    bool stopped = false;
    std::vector<PlacementDef> placements;
};

struct ShapeDef {
    std::vector<FilledRect> rects;
    std::vector<Line> lines;
};

struct TextDef {
    std::string text;
    double size = 20;
    std::uint32_t color = 0;
    double width = 100, height = 24;
    TextAlign align = TextAlign::Left;
    bool bold = false;
};

struct BitmapDef {
    std::shared_ptr<const Image> image;
    double width = 0, height = 0;
};

struct SymbolDef {
    std::string name;
    std::variant<ClipDef, ShapeDef, TextDef, BitmapDef> body;
};

using SymbolDefPtr = std::shared_ptr<const SymbolDef>;

// A fresh display object for a symbol; `stopped` overrides whether a clip plays on its own.
DisplayObjectPtr instantiate(const SymbolDefPtr& symbol, std::optional<bool> stopped = std::nullopt);

}  // namespace rt
