#pragma once

#include "typelib/VecdraftControl.h"

#include <QObject>
#include <QString>
#include <QStringList>

namespace zor::app {

class ICommandWorkspace;

// Hidden File items for the people who build the libraries: one element
// saved as a symbol's picture and data, DXF files imported into a grid of
// cells, and every selected element saved as a symbol under its file name.
class TSymbolBatchCommands : public QObject {
public:
    explicit TSymbolBatchCommands(ICommandWorkspace& main);

    // The next cell's centre after centre: 50 mm to the right, or back to the
    // left edge of the next row when that passes the page's width.
    static vecdraft::TxCADPoint NextCell(vecdraft::TxCADPoint centre, double pageWidth);
    // A symbol's file name from an element's name: its file-name part with the
    // first "." and the three characters after it removed. Empty: no file.
    static QString SymbolFileName(const QString& elementName);
    // Writes base + ".bmp" (32 x 32) and base + ".dat" for element; both are
    // written beside their targets first, so a failure leaves neither.
    static void SaveSymbolFiles(vecdraft::IVecdraft& control, vecdraft::IElement& element, const QString& base);
    // Imports each file at the next cell, holding the control's updates
    // until the last one, or the first that fails.
    static void ImportIntoCells(vecdraft::IVecdraft& control, const QStringList& files);

private:
    void N92Click();
    void N3Click();
    void N4Click();

    ICommandWorkspace& main_;
};

} // namespace zor::app
