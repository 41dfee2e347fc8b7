#pragma once

#include <optional>

#include "runtime/display/container.h"

namespace rt::scroll_clips {

// The registry behind Scroller::clipOf: which content is drawn only within which viewport of its hit
// area. Each entry names the scroller that holds it, so that a newer scroller of the same content is not
// unregistered by an older one going away.

void add(const DisplayObjectPtr& content, const ContainerPtr& hitArea, Rect viewport, const void* holder);

// Drops the holder's entry for `content`; with a null content (it is gone), every entry of the holder.
void remove(const DisplayObject* content, const void* holder);

std::optional<Rect> clipOf(const DisplayObject& object);
std::optional<Rect> inheritedClipOf(const DisplayObject& object);

}  // namespace rt::scroll_clips
