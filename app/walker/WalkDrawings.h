#pragma once

#include "typelib/VecdraftControl.h"

#include <QByteArray>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <filesystem>
#include <optional>
#include <vector>

namespace zor::app {
class TDrawingHost;
class TFrmMain;
} // namespace zor::app

namespace zor::app::walk {

// One drawing the user can work on: a drawing window's (D1, D2, ... in the
// drawing area's order), the symbol tool's work area (W) or the clipboard
// page (C).
struct TWalkDrawing {
    QString name;
    vecdraft::IVecdraft* control = nullptr;
    TDrawingHost* host = nullptr;
    QPointer<QWidget> view;
};

std::vector<TWalkDrawing> Drawings(TFrmMain& main);
std::optional<TWalkDrawing> DrawingNamed(TFrmMain& main, const QString& name);

// The drawing's file as Save would write it, through a scratch file.
QByteArray DrawingBytes(vecdraft::IVecdraft& control, const std::filesystem::path& scratch);
// Where the top-level elements lie, in world millimetres.
std::vector<vecdraft::TxCADRect> ElementRects(vecdraft::IVecdraft& control);
bool CanUndo(vecdraft::IVecdraft& control);
bool CanRedo(vecdraft::IVecdraft& control);
// What the user sees of the drawing besides its bytes: the selection, the
// tool, whether it takes edits (not in print preview), the zoom and the centre.
QString ViewState(const TWalkDrawing& drawing);
// The order each layer paints its elements in, by their IDs: a change of it
// alone (Send to Back) does not show in the bytes, which keep the elements in
// the drawing's own order.
QString DrawingOrder(vecdraft::IVecdraft& control);
// The elements that show their connector codes, by their IDs: a flag the
// file does not keep, which the view reads as it paints a group's numbered
// texts and the context menu shows as a check.
QString ConnectorCodesShown(vecdraft::IVecdraft& control);
// The window pixel of a world point.
QPoint WindowPoint(vecdraft::IVecdraft& control, double x, double y);

} // namespace zor::app::walk
