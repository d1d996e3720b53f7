#pragma once

#include "DrawingDocument.h"
#include "DrawingHost.h"
#include "ElementCode.h"

#include "IDrawing.h"

#include "language/ElementNameList.h"
#include "language/PropertyNames.h"

#include <QMdiSubWindow>
#include <QString>

#include <optional>

namespace zor::app {

class IDrawingWorkspace;

// A drawing window: one control in the main window's drawing area. It gives
// each element added to its drawing its code and standard properties, asks
// to save changes when closed, and leaves print preview instead of closing.
class TFrmDrawCAD : public QMdiSubWindow, public IDrawing {
public:
    // Raises THostError when the control cannot be made. main null: a
    // window of its own, as tests make one.
    explicit TFrmDrawCAD(const com::UserRegistry* registry = nullptr, QWidget* parent = nullptr,
                         IDrawingWorkspace* main = nullptr);
    ~TFrmDrawCAD() override;

    TDrawingHost& Host() override { return host_; }
    vecdraft::IVecdraft& Control() const override { return host_.Checked(); }
    // The window's drawing, which reads and writes its file.
    TDrawingDocument& Document() { return document_; }
    const QString& FileName() const override { return document_.FileName(); }
    void SetFileName(const QString& name) { document_.SetFileName(name); }
    // After the drawing was read from or written to path: its name and caption.
    void Named(const QString& path) { document_.Named(path); }
    // The document's open and save; the caption follows its name.
    void Open(const QString& path) { document_.Open(path); }
    bool Save(const QString& path) { return document_.Save(path); }
    // Whether closing asks to save: the control's change state, less the
    // layer settings the window made when it was created.
    bool IsChanged() const override { return document_.IsChanged(); }
    void Recovered(const QString& keptCopy) override { document_.Recovered(keptCopy); }
    void DropRecoveredCopy() { document_.DropRecoveredCopy(); }
    // This drawing's own property names and the names of its elements.
    TPropertyNameLists& PropertyNames() override { return propertyNames_; }
    const TPropertyNameLists& PropertyNames() const { return propertyNames_; }
    TElementNameList& ElementNames() override { return elementNames_; }

    // Set while the window shows print preview.
    bool Preview() const override { return preview_; }
    void SetPreview(bool preview) { preview_ = preview; }
    // Ends print preview and gives editing back.
    void LeavePreview();
    // Set once the window agreed to close; it goes when the loop is idle.
    bool Destroying() const override { return destroying_; }

    // The codes of a paste's elements, read once: see TCodeBatch.
    void BeginCodeBatch() override { ++codeBatches_; }
    void EndCodeBatch() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    bool FormCloseQuery();
    void ElementAfterAdd(vecdraft::IElement& element);
    void ViewMouseMove(double worldX, double worldY);
    void ViewMouseDown(vecdraft::TxMouseButton button, double worldX, double worldY);
    void ViewMouseDBClick();

    QWidget* container_;
    TDrawingHost host_;
    IDrawingWorkspace* main_;
    TDrawingDocument document_;
    TPropertyNameLists propertyNames_;
    TElementNameList elementNames_;
    bool preview_ = false;
    bool destroying_ = false;
    int codeBatches_ = 0;
    std::optional<TElementCodes> batchCodes_;
};

} // namespace zor::app
