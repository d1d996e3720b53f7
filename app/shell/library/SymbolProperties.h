#pragma once

#include "DrawingHost.h"

#include <QString>

namespace zor::app {

class TPropertyNameLists;

// What a placed or dragged symbol is given besides its element data.
struct TSymbolChoice {
    QString symbolId{};
    QString name{};     // in the current language
    QString code{};     // the library's code, before the drawing numbers it
    QString seriesId{}; // empty but for the model and series panes
    QString model{};
    // The series pane names "Model_Id" and "Series_Id" as they stand.
    bool literalIdNames = false;
};

// The symbol's properties for control's drawing, named as names has them
// (none: the language's names): the two IDs, code, name, model, comment and
// symbol ID, then every added name of the drawing, empty. The code is the
// drawing's next free one like the library's.
com::ComPtr<vecdraft::IProperties> SymbolProperties(const TSymbolChoice& choice, vecdraft::IVecdraft* control,
                                                    const TPropertyNameLists* names);

} // namespace zor::app
