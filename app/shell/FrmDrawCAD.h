#pragma once

#include "DrawingHost.h"
#include "ElementCode.h"

#include "workspace/IDrawing.h"

#include "language/ElementNameList.h"
#include "language/PropertyNames.h"

#include <QMdiSubWindow>
#include <QPointer>
#include <QString>

#include <optional>

namespace zor::app {

class TFrmMain;

// A drawing window: one control in the main window's drawing area. It gives
// each element added to its drawing its code and standard properties, asks
// to save changes when closed, and leaves print preview instead of closing.
class TFrmDrawCAD : public QMdiSubWindow, public IDrawing {
public:
    // Raises THostError when the control cannot be made. main null: a
    // window of its own, as tests make one.
    explicit TFrmDrawCAD(const com::UserRegistry* registry = nullptr, QWidget* parent = nullptr,
                         TFrmMain* main = nullptr);
    ~TFrmDrawCAD() override;

    TDrawingHost& Host() { return host_; }
    vecdraft::IVecdraft& Control() const override { return host_.Checked(); }
    const QString& FileName() const override { return fileName_; }
    void SetFileName(const QString& name) { fileName_ = name; }
    // After the drawing was read from or written to path: its name and caption.
    void Named(const QString& path);
    // Whether closing asks to save: the control's change state, less the
    // layer settings the window made when it was created.
    bool IsChanged() const override;
    // The drawing was read from a backup that a program left behind: it
    // counts as changed, and keptCopy, that backup put aside (empty when it
    // could not be), stays until the drawing is saved or closed unsaved.
    void Recovered(const QString& keptCopy);
    // The drawing was saved, or closing it keeps nothing: the kept copy goes.
    void DropRecoveredCopy();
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

    // While one lives, the codes the window gives added elements come from one
    // reading of the drawing that every added element keeps up to date, so a
    // paste of many elements reads the drawing once instead of once per
    // element. For one call into the control that adds elements and changes
    // no code by other means.
    class TCodeBatch {
    public:
        explicit TCodeBatch(TFrmDrawCAD* window);
        ~TCodeBatch();
        TCodeBatch(const TCodeBatch&) = delete;
        TCodeBatch& operator=(const TCodeBatch&) = delete;

    private:
        QPointer<TFrmDrawCAD> window_;
    };

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void FormCreate();
    bool FormCloseQuery();
    void ElementAfterAdd(vecdraft::IElement& element);
    void ViewMouseMove(double worldX, double worldY);
    void ViewMouseDown(vecdraft::TxMouseButton button, double worldX, double worldY);
    void ViewMouseDBClick();

    QWidget* container_;
    TDrawingHost host_;
    TFrmMain* main_;
    QString fileName_;
    TPropertyNameLists propertyNames_;
    TElementNameList elementNames_;
    bool preview_ = false;
    bool destroying_ = false;
    bool setupChanged_ = false;
    QString recoveredCopy_;
    int codeBatches_ = 0;
    std::optional<TElementCodes> batchCodes_;
};

} // namespace zor::app
