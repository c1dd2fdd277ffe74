#pragma once

// What every animation writer is told before the first frame: the size of its pictures and the
// choices the recording was asked for.

#include <string>

namespace recording {

struct AnimationSettings {
    int width = 0;  // pixels of every frame
    int height = 0;
    std::string title;           // where the format carries one
    bool loop = true;            // GIF and WebP: play again after the last frame
    int frames_per_second = 70;  // video: every retrace of the VGA is a frame
};

}  // namespace recording
