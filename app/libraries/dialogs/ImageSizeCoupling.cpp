/*
 * Does the size and percentage arithmetic behind the picture property dialog, on a
 * TImageSizeFields copy that the caller writes back. Size steps turn a size into a percentage and
 * hand over to the percentage steps. Those steps derive the other percentage from AspectRatio and
 * rewrite both sizes from the percentages.
 */
#include "dialogs/ImageSizeCoupling.h"

#include "dialogs/DialogNumbers.h"

namespace zor::app {
namespace {

// part / whole in percent, rounded; nothing when whole is zero.
std::optional<int> Percent(double part, double whole) {
    if (whole == 0)
        return std::nullopt;
    // Example: part 50 of whole 200 gives 25.
    return RoundHalfEven(part / whole * 100);
}

} // namespace

bool ReadImageSize(const QString& text, double& value) {
    // Overlong text is refused before parsing.
    if (text.size() > 30)
        return false;
    const std::optional<double> number = ParseDialogNumber(text);
    if (!number || *number < 0)
        return false;
    value = *number;
    return true;
}

bool TImageSizeCoupling::ReferenceChanged(TImageSizeFields& fields, QString& badText) {
    double width = 0, height = 0;
    const bool hasWidth = !fields.width.trimmed().isEmpty(), hasHeight = !fields.height.trimmed().isEmpty();
    // Both sizes are checked before anything changes, so a bad height also leaves the width's
    // percentage untouched.
    if (hasWidth && !ReadImageSize(fields.width, width)) {
        badText = fields.width;
        return false;
    }
    if (hasHeight && !ReadImageSize(fields.height, height)) {
        badText = fields.height;
        return false;
    }
    // The ratio is taken again from the new percentages when the aspect is kept. Otherwise it
    // stays 0, and the percentage steps change nothing until a ratio is taken again.
    AspectRatio = 0;
    if (hasWidth)
        fields.widthPercent = Percent(width, ReferenceWidth()).value_or(fields.widthPercent);
    if (hasHeight)
        fields.heightPercent = Percent(height, ReferenceHeight()).value_or(fields.heightPercent);
    if (KeepAspect)
        TakeRatio(fields);
    return true;
}

void TImageSizeCoupling::KeepAspectChanged(const TImageSizeFields& fields) {
    if (KeepAspect)
        TakeRatio(fields);
}

bool TImageSizeCoupling::SizeLeft(TImageSizeFields& fields, bool width, QString& badText) {
    const QString& text = width ? fields.width : fields.height;
    // Empty text is left alone, and so is a size whose reference is zero.
    if (text.isEmpty())
        return true;
    double size = 0;
    if (!ReadImageSize(text, size)) {
        badText = text;
        return false;
    }
    const std::optional<int> percent = Percent(size, width ? ReferenceWidth() : ReferenceHeight());
    if (!percent)
        return true;
    // Example: with reference width 200, a typed 33.3 gives 16.65%, which rounds to 17. WriteSizes
    // then shows the width as 34.
    if (width) {
        fields.widthPercent = *percent;
        WidthPercentLeft(fields);
    } else {
        fields.heightPercent = *percent;
        HeightPercentLeft(fields);
    }
    return true;
}

void TImageSizeCoupling::WidthPercentLeft(TImageSizeFields& fields) {
    if (AspectRatio == 0)
        return;
    if (KeepAspect)
        fields.heightPercent = RoundHalfEven(fields.widthPercent / AspectRatio);
    WriteSizes(fields);
}

void TImageSizeCoupling::HeightPercentLeft(TImageSizeFields& fields) {
    if (AspectRatio == 0)
        return;
    if (KeepAspect)
        fields.widthPercent = RoundHalfEven(fields.heightPercent * AspectRatio);
    WriteSizes(fields);
}

void TImageSizeCoupling::TakeRatio(const TImageSizeFields& fields) {
    // A zero height percentage keeps the previous ratio.
    if (fields.heightPercent != 0)
        AspectRatio = double(fields.widthPercent) / fields.heightPercent;
}

void TImageSizeCoupling::WriteSizes(TImageSizeFields& fields) const {
    // Example: 25% of a reference height of 80 gives "20".
    fields.height = FormatDialogNumber(RoundToTenth(fields.heightPercent * ReferenceHeight() / 100));
    fields.width = FormatDialogNumber(RoundToTenth(fields.widthPercent * ReferenceWidth() / 100));
}

} // namespace zor::app
