#pragma once
// Turns SDL's window events into the game's input: keys, mouse, touch and typed text.
union SDL_Event;

namespace app {
// Feeds one event to the input and user-interface services; `height` is the drawing surface's
// height in pixels (SDL counts y from the top, the game from the bottom).
void FeedSdlEvent(const SDL_Event& event, int width, int height);
}  // namespace app
