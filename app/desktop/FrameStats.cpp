/*
 * Accumulates sums and maxima frame by frame, so averages are worked out on demand and no history
 * of frames is kept.
 */
#include "app/desktop/FrameStats.h"

#include <algorithm>
#include <cstdio>

namespace desk {

void FrameStats::add(const RenderStats& frame, double workMillis) {
    ++frames_;
    drawCalls_ += frame.drawCalls;
    triangles_ += frame.triangles;
    maxDrawCalls_ = std::max(maxDrawCalls_, frame.drawCalls);
    maxTriangles_ = std::max(maxTriangles_, frame.triangles);
    millis_ += workMillis;
    maxMillis_ = std::max(maxMillis_, workMillis);
    // Kept whole, so last() returns this frame's own figures beside the running totals.
    last_ = frame;
}

std::string FrameStats::line() const {
    char buf[256];
    // Before the first add() the average reads 0 instead of dividing by zero.
    const double tri = frames_ ? static_cast<double>(triangles_) / frames_ : 0;
    // snprintf cuts the text at the buffer's size, so a longer format needs a larger buffer.
    std::snprintf(buf, sizeof buf,
                  "frame stats: %d frames, draw calls %.1f avg %d max, triangles %.0f avg %lld max, "
                  "frame time %.2f ms avg %.2f ms max",
                  frames_, averageDrawCalls(), maxDrawCalls_, tri, static_cast<long long>(maxTriangles_),
                  averageMillis(), maxMillis_);
    return buf;
}

}  // namespace desk
