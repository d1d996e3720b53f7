#pragma once

#include <QString>

namespace zor::app {

// What the picture size fields hold: width and height in millimetres as typed,
// and the two percentages.
struct TImageSizeFields {
    QString width;
    QString height;
    int widthPercent = 0;
    int heightPercent = 0;
};

// Keeps a picture's size in millimetres and in percent of a reference size
// consistent, and the two percentages in their ratio when the aspect is kept.
// A step that would divide by zero (a zero reference or percentage) changes
// nothing; a size that is not a number stops the step with nothing changed.
class TImageSizeCoupling {
public:
    double OriginalWidth = 0;
    double OriginalHeight = 0;
    double CurrentWidth = 0;
    double CurrentHeight = 0;
    bool KeepAspect = true;   // the aspect box
    bool FromOriginal = true; // percentages of the natural size, else of the current size
    double AspectRatio = 0;   // width percent / height percent; 0 while unknown

    // Each answers false and changes nothing when a size it reads is not a
    // number; badText then holds that text.
    // The reference changed (also run on show): percentages from the sizes.
    bool ReferenceChanged(TImageSizeFields& fields, QString& badText);
    // The aspect box changed.
    void KeepAspectChanged(const TImageSizeFields& fields);
    // Leaving the width or height: its percentage, then the other values.
    bool WidthLeft(TImageSizeFields& fields, QString& badText) { return SizeLeft(fields, true, badText); }
    bool HeightLeft(TImageSizeFields& fields, QString& badText) { return SizeLeft(fields, false, badText); }
    // Leaving a percentage: the other one (aspect kept), then both sizes.
    void WidthPercentLeft(TImageSizeFields& fields);
    void HeightPercentLeft(TImageSizeFields& fields);

private:
    bool SizeLeft(TImageSizeFields& fields, bool width, QString& badText);
    double ReferenceWidth() const { return FromOriginal ? OriginalWidth : CurrentWidth; }
    double ReferenceHeight() const { return FromOriginal ? OriginalHeight : CurrentHeight; }
    void TakeRatio(const TImageSizeFields& fields);
    void WriteSizes(TImageSizeFields& fields) const;
};

// A size as typed: a number of at most 30 characters, not negative.
bool ReadImageSize(const QString& text, double& value);

} // namespace zor::app
