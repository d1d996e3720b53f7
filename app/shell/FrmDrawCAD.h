#pragma once

#include "DrawingHost.h"

#include "language/ElementNameList.h"
#include "language/PropertyNames.h"

#include <QMdiSubWindow>
#include <QString>

namespace zor::app {

// A drawing window: one control in the main window's drawing area.
class TFrmDrawCAD : public QMdiSubWindow {
public:
    // Raises THostError when the control cannot be made.
    explicit TFrmDrawCAD(const com::UserRegistry* registry = nullptr, QWidget* parent = nullptr);
    ~TFrmDrawCAD() override;

    TDrawingHost& Host() { return host_; }
    vecdraft::IVecdraft& Control() const { return host_.Checked(); }
    const QString& FileName() const { return fileName_; }
    void SetFileName(const QString& name) { fileName_ = name; }
    // While the drawing shows as its print preview, editing rests.
    bool Previewing() const { return previewing_; }
    void SetPreviewing(bool on) { previewing_ = on; }
    // This drawing's own property names and the names of its elements.
    TPropertyNameLists& PropertyNames() { return propertyNames_; }
    const TPropertyNameLists& PropertyNames() const { return propertyNames_; }
    TElementNameList& ElementNames() { return elementNames_; }

private:
    QWidget* container_;
    TDrawingHost host_;
    QString fileName_;
    bool previewing_ = false;
    TPropertyNameLists propertyNames_;
    TElementNameList elementNames_;
};

} // namespace zor::app
