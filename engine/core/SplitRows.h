#pragma once

#include <functional>

namespace engine {

// Pixel work done on the processor in the middle of a frame (the glows added into a kept picture,
// the coins drawn for the UI) runs while the software rasterizer's threads wait for the frame's next
// flush, so a second core is free: rows [begin, end) are split in two, the first part worked on a
// helper thread and the rest on the calling thread, which returns when both are done. The work must
// be safe to run on two disjoint row ranges at once. On a single core, or with the setting
// "splitPixelWork" 0, the caller works all the rows itself.
void SplitRows(int begin, int end, const std::function<void(int from, int to)>& work);

}  // namespace engine
