#pragma once

#include <functional>

namespace BorvaneMarkdown {

// How whoever waits for a render times the decoding of its pictures. Asked before
// each picture is decoded: false means no time is left for pictures, and that one
// shows its placeholder. Told when a decoding it allowed has ended. Empty functions
// allow every picture.
struct PictureTiming {
    std::function<bool()> decodingBegins;
    std::function<void()> decodingEnded;
};

} // namespace BorvaneMarkdown
