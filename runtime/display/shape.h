#pragma once

#include <cstdint>
#include <vector>

#include "runtime/display/display_object.h"

namespace rt {

struct FilledRect {
    Rect rect;
    std::uint32_t color = 0;  // 0xRRGGBB
    double alpha = 1;         // 0 draws nothing but still bounds and takes hits
};

// Also serves as the pending style in Shape: there only thickness, color and alpha count, and
// lineTo() fills in the end points.
struct Line {
    Point from, to;
    double thickness = 1;
    std::uint32_t color = 0;
    double alpha = 1;
};

// Vector content: filled rectangles and lines, the only drawing the app does itself.
class Shape : public DisplayObject {
  public:
    static std::shared_ptr<Shape> create() { return std::shared_ptr<Shape>(new Shape()); }

    void fillRect(double x, double y, double w, double h, std::uint32_t color, double alpha = 1);
    void lineStyle(double thickness, std::uint32_t color, double alpha = 1);
    // Draws nothing, so the stamp stays; the position matters to the next lineTo().
    void moveTo(double x, double y) { pen_ = {x, y}; }
    void lineTo(double x, double y);
    // Takes a finished line with its own style and leaves the pen and the current style alone.
    void addLine(const Line& line) {
        lines_.push_back(line);
        content_ = nextDisplayStamp();
    }
    void clear();
    // Changes whenever what the shape draws changes, and differs between shapes.
    std::uint64_t contentStamp() const { return content_; }

    const std::vector<FilledRect>& rects() const { return rects_; }
    const std::vector<Line>& lines() const { return lines_; }
    Rect localBounds() const override;

  private:
    Shape() = default;
    std::vector<FilledRect> rects_;
    std::vector<Line> lines_;
    Point pen_;
    Line style_;
    std::uint64_t content_ = nextDisplayStamp();
};

enum class TextAlign { Left, Center, Right };

class TextField : public DisplayObject {
  public:
    static std::shared_ptr<TextField> create() { return std::shared_ptr<TextField>(new TextField()); }

    const std::string& text() const { return text_; }
    void setText(std::string text) {
        // An equal value keeps the stamp, so setting the same text every frame does not make the
        // content look new. The other setters follow the same rule.
        if (text == text_) return;
        text_ = std::move(text);
        content_ = nextDisplayStamp();
    }
    double fontSize() const { return fontSize_; }
    void setFontSize(double size) {
        if (fontSize_ == size) return;
        fontSize_ = size;
        content_ = nextDisplayStamp();
    }
    std::uint32_t color() const { return color_; }
    void setColor(std::uint32_t color) {
        if (color_ == color) return;
        color_ = color;
        content_ = nextDisplayStamp();
    }
    bool bold() const { return bold_; }
    void setBold(bool bold) {
        if (bold_ == bold) return;
        bold_ = bold;
        content_ = nextDisplayStamp();
    }
    TextAlign align() const { return align_; }
    void setAlign(TextAlign align) {
        if (align_ == align) return;
        align_ = align;
        content_ = nextDisplayStamp();
    }
    // The text box, in local coordinates from (0, 0).
    void setBox(double w, double h) {
        if (w == boxWidth_ && h == boxHeight_) return;
        boxWidth_ = w;
        boxHeight_ = h;
        content_ = nextDisplayStamp();
    }
    // Changes whenever what the field draws changes, and differs between fields.
    std::uint64_t contentStamp() const { return content_; }
    double boxWidth() const { return boxWidth_; }
    double boxHeight() const { return boxHeight_; }

    // The box alone, whatever the text: a longer string or larger font does not widen it.
    Rect localBounds() const override { return {0, 0, boxWidth_, boxHeight_}; }

  private:
    TextField() = default;
    std::string text_;
    double fontSize_ = 20;
    std::uint32_t color_ = 0;
    bool bold_ = false;
    TextAlign align_ = TextAlign::Left;
    double boxWidth_ = 100, boxHeight_ = 24;
    std::uint64_t content_ = nextDisplayStamp();
};

// Art as encoded PNG bytes, which backends decode and cache, or as pixels decoded already.
struct Image {
    std::string png;
    // Straight-alpha RGBA, width * height * 4 bytes; when set, `png` is not read.
    std::vector<std::uint8_t> rgba;
    int width = 0;
    int height = 0;
};

class Bitmap : public DisplayObject {
  public:
    // The picture's own width and height are not consulted: w and h alone set the bounds, so a 200
    // by 100 image created with 50 and 25 occupies 50 by 25 local units.
    static std::shared_ptr<Bitmap> create(std::shared_ptr<const Image> image, double w, double h) {
        auto b = std::shared_ptr<Bitmap>(new Bitmap());
        b->image_ = std::move(image);
        b->w_ = w;
        b->h_ = h;
        return b;
    }
    const std::shared_ptr<const Image>& image() const { return image_; }
    Rect localBounds() const override { return {0, 0, w_, h_}; }

  private:
    Bitmap() = default;
    std::shared_ptr<const Image> image_;
    double w_ = 0, h_ = 0;
};

}  // namespace rt
