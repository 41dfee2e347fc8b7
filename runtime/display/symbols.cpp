/*
 * Builds a new display object from a shared symbol definition, choosing by the alternative its
 * variant body holds. The definition is only read, so one symbol can yield several objects.
 */
#include "runtime/display/symbols.h"

#include "runtime/display/clip.h"

namespace rt {

DisplayObjectPtr instantiate(const SymbolDefPtr& symbol, std::optional<bool> stopped) {
    if (!symbol) return nullptr;
    // A clip receives the whole symbol and the stopped override; the other kinds ignore stopped.
    if (std::holds_alternative<ClipDef>(symbol->body)) return Clip::create(symbol, stopped);
    if (const auto* s = std::get_if<ShapeDef>(&symbol->body)) {
        auto shape = Shape::create();
        for (const auto& r : s->rects)
            shape->fillRect(r.rect.x, r.rect.y, r.rect.width, r.rect.height, r.color, r.alpha);
        for (const auto& l : s->lines) shape->addLine(l);
        return shape;
    }
    if (const auto* t = std::get_if<TextDef>(&symbol->body)) {
        auto text = TextField::create();
        text->setText(t->text);
        text->setFontSize(t->size);
        text->setColor(t->color);
        text->setBox(t->width, t->height);
        text->setAlign(t->align);
        text->setBold(t->bold);
        return text;
    }
    // Clips, shapes and texts have already returned, so the body can only be a bitmap here.
    const auto& b = std::get<BitmapDef>(symbol->body);
    return Bitmap::create(b.image, b.width, b.height);
}

}  // namespace rt
