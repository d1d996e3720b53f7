#pragma once

#include "DrawingHost.h"
#include "ElementCode.h"

#include "language/ElementNameList.h"
#include "language/PropertyNames.h"

namespace zor::app {

class TDMSymbol;

// Where an added element's standard properties come from: the names of the
// drawing it joined, the list its name goes on, and the library that tells
// a drawing frame.
struct TElementDefaults {
    const TPropertyNameLists& names;
    TElementNameList& elementNames;
    vecdraft::IVecdraft& control;    // the drawing, for the next free code
    TDMSymbol* library = nullptr;    // null: no symbol is taken for a frame
    bool connectorTakesAddedNames = true;
    // Set while many elements are added at once (a paste): the drawing's codes
    // read once, kept up to date with each code given or brought.
    TElementCodes* codes = nullptr;
};

// Gives a new element its code, name and the other standard properties by
// kind. The notice comes for every element an executed add places (redone,
// pasted and imported ones, a group's members among them): only a top-level
// shape, connector or socket without a code is given them, so values the user
// entered survive. True when the select tool may come back: false for a
// group's member and for a symbol without a symbol ID, left as they came.
bool ApplyElementDefaults(vecdraft::IElement& element, const TElementDefaults& defaults);

// A sheet frame of the library, by the symbol's added name: kept out of the
// parts list and behind everything else on the sheet.
bool IsDrawingFrame(const QString& addName);

} // namespace zor::app
