#pragma once

#include "model/ole/OleEditService.h"

#include <cmath>

namespace zor::test {

// An edit service that counts the updates an object's notices ask for, over
// a view at display scale 2 (8 pixels per millimetre), with the desktop given.
class RecordingOleService : public IOleEditService {
public:
    int marks = 0;
    int repaints = 0;
    TOleServices desktop;

    ITextMeasurer* GetTextMeasurer() override { return nullptr; }
    double GetDisplayScale() const override { return 2; }
    double PixelsToWorld(std::int32_t pixels) const override { return pixels / 8.0; }
    std::int64_t WorldToPixels(double length) const override { return std::llround(length * 8); }
    void RefreshSelectionMarks() override { ++marks; }
    void Repaint() override { ++repaints; }
    TOleServices GetOleServices() override { return desktop; }
};

} // namespace zor::test
