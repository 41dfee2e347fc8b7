#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstddef>
#include <filesystem>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "runtime/core/log.h"
#include "runtime/display/shape.h"

namespace rt::render {

struct TextKey {
    std::string text;
    int pixels = 0;
    bool bold = false;
    int wrap = 0;
    TextAlign align = TextAlign::Left;
    bool operator==(const TextKey&) const = default;
};

struct TextKeyHash {
    std::size_t operator()(const TextKey& k) const;
};

struct TextEntry {
    TextKey key;
    SDL_Surface* surface = nullptr;  // ARGB8888; null: the text could not be rendered; not tried again
    SDL_Texture* texture = nullptr;  // made from the surface when first drawn through SDL
    int width = 0, height = 0;
    // The fields that drew it; once none of them lives, neither does the entry.
    std::vector<std::weak_ptr<const DisplayObject>> users;

    void usedBy(const DisplayObject& field);
    bool unused();
};

// Texts rendered white with the DejaVu fonts, least recently drawn dropped first, by count and by pixels;
// a text goes as soon as no field that drew it is alive. Starts SDL_ttf for its lifetime.
class TextCache {
  public:
    // `fontsDir` is searched first, the system's DejaVu folder next.
    TextCache(Log& log, std::filesystem::path fontsDir, std::size_t maxEntries, std::size_t maxPixels);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // The text rendered, now if need be; its surface is null when it cannot be.
    TextEntry& text(const TextKey& key);
    // The entry's texture on `sdl`, made when first asked for; null when it cannot be.
    static SDL_Texture* textureOf(TextEntry& t, SDL_Renderer* sdl);

    // Drops the texts no live field drew.
    void sweep();
    void clear();
    std::size_t size() const { return texts_.size(); }

  private:
    struct Face {
        TTF_Font* font = nullptr;
        int size = 0;
        bool tried = false;
    };

    TTF_Font* font(bool bold);
    void drop(std::list<TextEntry>::iterator it);

    Log& log_;
    std::filesystem::path fontsDir_;
    std::size_t maxEntries_, maxPixels_;
    bool ttf_ = false;
    Face faces_[2];               // regular, bold
    std::list<TextEntry> texts_;  // most recently drawn first
    std::unordered_map<TextKey, std::list<TextEntry>::iterator, TextKeyHash> index_;
    std::size_t pixels_ = 0;
};

}  // namespace rt::render
