#pragma once

#include <QByteArray>

namespace zor::app::walk {

// Comparisons of two saved drawings' bytes, for differences a redone layout
// or a reader is known to leave.
class TWalkBytes {
public:
    // The same drawing but for its element counter, and for coordinates that a
    // layout done twice (a parts list's, moved and moved back) rounds otherwise
    // in their last bits.
    static bool SameButCounter(const QByteArray& a, const QByteArray& b);
    // Every difference is a stored layer index (0 to 7) that reads back as none (-1).
    static bool OnlyLabelLayersLost(const QByteArray& saved, const QByteArray& reopened);
};

} // namespace zor::app::walk
