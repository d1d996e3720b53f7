#pragma once

#include "DrawingHost.h"

#include "control/api/ControlCodes.h"

#include <QHash>
#include <QString>

#include <cstdint>
#include <optional>

namespace zor::app {

// The next free code with code's first letter: one more than the highest
// number in use among the drawing's top-level elements' codes (read from the
// property codeProperty) with that letter, when that is not below code's own
// number; else code itself. Codes whose rest is not a whole number that fits
// in 64 bits, or whose next number would not, are passed over. An empty
// (blank) code gives an empty result.
QString NextElementCode(vecdraft::IVecdraft& control, const QString& codeProperty, const QString& code);

// The same for many codes in a row: each code handed out counts as in use
// for the next, also before an element holds it. The control keeps the
// codes in use, so no call reads the whole drawing.
class TElementCodes {
public:
    TElementCodes(vecdraft::IVecdraft& control, const QString& codeProperty);
    QString Next(const QString& code);
    // Counts code as in use, as if an element of the drawing held it.
    void Note(const QString& code);

private:
    // The highest number in use after letter, asked of the control once.
    std::optional<std::int64_t>& Highest(const QString& letter);

    com::ComPtr<vecdraft::IControlCodes> control_;
    com::BString property_;
    QHash<QString, std::optional<std::int64_t>> highest_;
};

} // namespace zor::app
