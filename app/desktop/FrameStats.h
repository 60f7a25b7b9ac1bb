#pragma once
// FrameStats: draw calls, triangles and frame times over a run, for `--stats`.
#include <cstdint>
#include <string>

#include "app/desktop/RenderStats.h"

namespace desk {

class FrameStats {
public:
    // One drawn frame: what it drew and how long its work took (events to the end of drawing,
    // without waiting for the display), in milliseconds.
    void add(const RenderStats& frame, double workMillis);
    int frames() const { return frames_; }
    int maxDrawCalls() const { return maxDrawCalls_; }
    double averageDrawCalls() const { return frames_ ? static_cast<double>(drawCalls_) / frames_ : 0; }
    std::int64_t maxTriangles() const { return maxTriangles_; }
    double averageMillis() const { return frames_ ? millis_ / frames_ : 0; }
    double maxMillis() const { return maxMillis_; }
    const RenderStats& last() const { return last_; }
    // "frame stats: 240 frames · draw calls 14.0 avg, 15 max · triangles 20480 avg, 21000 max ·
    //  frame time 3.2 ms avg, 7.9 ms max"
    std::string line() const;

private:
    int frames_ = 0;
    std::int64_t drawCalls_ = 0, triangles_ = 0, maxTriangles_ = 0;
    int maxDrawCalls_ = 0;
    double millis_ = 0, maxMillis_ = 0;
    RenderStats last_;
};

}  // namespace desk
