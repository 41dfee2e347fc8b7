/*
 * Renders each distinct combination of text and layout once and keeps the result in a list ordered
 * by last use, with a hash index of iterators into it. text() finds or renders an entry, and
 * textureOf() uploads its surface on first use. The drawing side must report each field through
 * usedBy(), because sweep() drops entries without a living user. The list, index_ and pixels_ have
 * to change together, which drop() and clear() see to.
 */
#include "runtime/backends/sdl/text_cache.h"

#include <iterator>
#include <utility>

#ifndef BRIMWICK_SYSTEM_FONTS_DIR
#define BRIMWICK_SYSTEM_FONTS_DIR "/usr/share/fonts/truetype/dejavu"
#endif

namespace rt::render {

namespace {

constexpr const char* kRegularFont = "DejaVuSans.ttf";
constexpr const char* kBoldFont = "DejaVuSans-Bold.ttf";

}  // namespace

std::size_t TextKeyHash::operator()(const TextKey& k) const {
    std::size_t h = std::hash<std::string>()(k.text);
    // Each step depends on the hash so far, so swapping the values of pixels and wrap normally
    // gives another result.
    auto mix = [&h](std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); };
    mix(static_cast<std::size_t>(k.pixels));
    mix(static_cast<std::size_t>(k.wrap));
    // Bold and alignment use separate bits: bold with an alignment value of 1 gives 2 + 4 = 6.
    mix(static_cast<std::size_t>(k.bold) * 2 + static_cast<std::size_t>(k.align) * 4);
    return h;
}

// Two weak pointers share an owner when neither orders before the other. This test needs no lock
// and also works on expired ones, so a field is listed once however often it draws.
void TextEntry::usedBy(const DisplayObject& field) {
    for (const auto& u : users)
        if (!u.owner_before(field.weak_from_this()) && !field.weak_from_this().owner_before(u)) return;
    users.push_back(field.weak_from_this());
}

// An entry nobody has reported yet counts as unused too, so usedBy() has to follow text() before
// the next sweep.
bool TextEntry::unused() {
    std::erase_if(users, [](const auto& u) { return u.expired(); });
    return users.empty();
}

TextCache::TextCache(Log& log, std::filesystem::path fontsDir, std::size_t maxEntries, std::size_t maxPixels)
    : log_(log), fontsDir_(std::move(fontsDir)), maxEntries_(maxEntries), maxPixels_(maxPixels) {
    ttf_ = TTF_Init() == 0;
    if (!ttf_) log_.write(std::string("Text is off: cannot start SDL_ttf: ") + TTF_GetError());
}

TextCache::~TextCache() {
    clear();
    // Fonts must be closed while SDL_ttf is still running.
    for (auto& f : faces_)
        if (f.font) TTF_CloseFont(f.font);
    if (ttf_) TTF_Quit();
}

void TextCache::clear() {
    for (auto& t : texts_) {
        if (t.texture) SDL_DestroyTexture(t.texture);
        if (t.surface) SDL_FreeSurface(t.surface);
    }
    texts_.clear();
    index_.clear();
    pixels_ = 0;
}

TTF_Font* TextCache::font(bool bold) {
    Face& face = faces_[bold ? 1 : 0];
    if (face.tried) return face.font;
    // Set before the attempt, so a missing font is searched for and logged once, not for every
    // text.
    face.tried = true;
    if (!ttf_) return nullptr;
    auto open = [&](const char* name) -> TTF_Font* {
        for (const auto& dir : {fontsDir_, std::filesystem::path(BRIMWICK_SYSTEM_FONTS_DIR)}) {
            // An empty folder would turn the name into a path relative to the working directory.
            if (dir.empty()) continue;
            auto file = dir / name;
            std::error_code ec;
            if (!std::filesystem::is_regular_file(file, ec)) continue;
            if (TTF_Font* f = TTF_OpenFont(file.string().c_str(), 16)) return f;
            log_.write("Cannot open font " + file.string() + ": " + TTF_GetError());
        }
        return nullptr;
    };
    face.font = open(bold ? kBoldFont : kRegularFont);
    face.size = 16;
    if (!face.font && bold) {
        // A regular face drawn heavier reads as bold well enough for a label.
        face.font = open(kRegularFont);
        if (face.font) TTF_SetFontStyle(face.font, TTF_STYLE_BOLD);
    }
    if (!face.font)
        log_.write(std::string("No font for ") + (bold ? "bold " : "") + "text: " + kRegularFont +
                   " not found");
    return face.font;
}

TextEntry& TextCache::text(const TextKey& key) {
    if (auto it = index_.find(key); it != index_.end()) {
        // Splicing moves the node without invalidating iterators, so the index needs no update.
        texts_.splice(texts_.begin(), texts_, it->second);
        return *it->second;
    }
    TextEntry entry{key, nullptr, nullptr, 0, 0, {}};
    if (TTF_Font* f = font(key.bold)) {
        Face& face = faces_[key.bold ? 1 : 0];
        // The face is shared by all sizes, so it is resized only when the wanted size differs from
        // the last one set.
        if (face.size != key.pixels && TTF_SetFontSize(f, key.pixels) == 0) face.size = key.pixels;
        TTF_SetFontWrappedAlign(f, key.align == TextAlign::Center  ? TTF_WRAPPED_ALIGN_CENTER
                                   : key.align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                                   : TTF_WRAPPED_ALIGN_LEFT);
        // White, tinted when drawn: the colour is no part of the cache key.
        SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(f, key.text.c_str(), SDL_Color{255, 255, 255, 255},
                                                        static_cast<Uint32>(key.wrap));
        if (s && s->format->format != SDL_PIXELFORMAT_ARGB8888) {
            SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
            SDL_FreeSurface(s);
            s = argb;
        }
        if (s) {
            entry.surface = s;
            entry.width = s->w;
            entry.height = s->h;
        } else {
            // The empty entry is still cached at 0 by 0 pixels, so later lookups find it and the
            // message is not repeated while it stays.
            log_.write("Cannot render text \"" + key.text + "\": " + SDL_GetError());
            entry.width = entry.height = 0;
        }
    }
    pixels_ += static_cast<std::size_t>(entry.width) * static_cast<std::size_t>(entry.height);
    texts_.push_front(std::move(entry));
    // The key is read from the list because the local entry has been moved from.
    index_[texts_.front().key] = texts_.begin();
    // The new text is at the front and is never dropped here, so the returned reference holds even
    // if it alone exceeds maxPixels_.
    while (texts_.size() > 1 && (texts_.size() > maxEntries_ || pixels_ > maxPixels_))
        drop(std::prev(texts_.end()));
    return texts_.front();
}

// A texture belongs to its renderer, so clear() must run before that renderer is destroyed. After
// a failed upload the next call tries again.
SDL_Texture* TextCache::textureOf(TextEntry& t, SDL_Renderer* sdl) {
    if (!t.texture && t.surface) {
        t.texture = SDL_CreateTextureFromSurface(sdl, t.surface);
        if (t.texture) SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
    }
    return t.texture;
}

void TextCache::drop(std::list<TextEntry>::iterator it) {
    pixels_ -= static_cast<std::size_t>(it->width) * static_cast<std::size_t>(it->height);
    if (it->texture) SDL_DestroyTexture(it->texture);
    if (it->surface) SDL_FreeSurface(it->surface);
    // The key lives in the list node, so the index entry goes before the node.
    index_.erase(it->key);
    texts_.erase(it);
}

void TextCache::sweep() {
    for (auto it = texts_.begin(); it != texts_.end();) {
        auto next = std::next(it);
        if (it->unused()) drop(it);
        it = next;
    }
}

}  // namespace rt::render
