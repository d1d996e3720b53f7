#pragma once

namespace zor::gdi {

// What GetDeviceCaps reports: resolution, printable area and the paper around it,
// all in device pixels.
struct DeviceCaps {
    int logPixelsX = 96;
    int logPixelsY = 96;
    int horzRes = 0;
    int vertRes = 0;
    int physicalWidth = 0;
    int physicalHeight = 0;
    int physicalOffsetX = 0;
    int physicalOffsetY = 0;

    // Screens, bitmaps and metafiles: 96 pixels per inch, all of it printable.
    static DeviceCaps Screen(int width, int height) { return {96, 96, width, height, width, height, 0, 0}; }
    bool operator==(const DeviceCaps&) const = default;
};

} // namespace zor::gdi
