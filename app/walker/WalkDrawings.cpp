/*
 * Lists the drawings a walk can act on and reads each one's state through its vecdraft control:
 * file bytes by way of a scratch save, top-level rectangles, undo and redo availability, a summary
 * of the view, each layer's paint order and the connector-code flags. Drawing windows get names
 * from their place in the main form's list. The symbol tool area and the clipboard page join the
 * list only while their views show. Every control call's result goes through Check.
 */
#include "WalkDrawings.h"

#include "DrawingHost.h"
#include "ElementAccess.h"
#include "FrmDrawCAD.h"
#include "FrmMain.h"
#include "SelectionAccess.h"

#include "com/WideString.h"

#include <QFile>

namespace zor::app::walk {

std::vector<TWalkDrawing> Drawings(TFrmMain& main) {
    std::vector<TWalkDrawing> drawings;
    // Numbering counts skipped windows too, so a window keeps its name while an earlier one is
    // being destroyed: with the first window closing, the second is still D2.
    int number = 0;
    for (TFrmDrawCAD* window : main.DrawingWindows()) {
        ++number;
        if (window->Destroying() || !window->Host().Control())
            continue;
        drawings.push_back({QStringLiteral("D%1").arg(number), window->Host().Control(), &window->Host(),
                            window->Host().View()});
    }
    // The symbol tool area and the clipboard page come after the drawing windows, and only while
    // their views are visible.
    for (const auto& [name, host] : {std::pair{QStringLiteral("W"), main.SymbolToolVecdraft()},
                                     std::pair{QStringLiteral("C"), main.Vecdraft1()}})
        if (host && host->Control() && host->View() && host->View()->isVisible())
            drawings.push_back({name, host->Control(), host, host->View()});
    return drawings;
}

std::optional<TWalkDrawing> DrawingNamed(TFrmMain& main, const QString& name) {
    // The list is built afresh on each call, so a name is looked up among the drawings open now;
    // when none matches, the result is nullopt.
    for (const TWalkDrawing& drawing : Drawings(main))
        if (drawing.name == name)
            return drawing;
    return std::nullopt;
}

QByteArray DrawingBytes(vecdraft::IVecdraft& control, const std::filesystem::path& scratch) {
    // The same scratch path is written over on each call.
    Check(control.SaveCopyToFile(com::Utf8ToUtf16(scratch.string())));
    QFile file(QString::fromStdString(scratch.string()));
    if (!file.open(QIODevice::ReadOnly))
        throw THostError("The drawing's copy cannot be read back: " + scratch.string());
    return file.readAll();
}

std::vector<vecdraft::TxCADRect> ElementRects(vecdraft::IVecdraft& control) {
    std::vector<vecdraft::TxCADRect> rects;
    const auto elements = ElementsOf(control);
    for (std::int32_t i = 0; i < CountOf(*elements.Get()); ++i) {
        const auto element = ItemOf(*elements.Get(), i);
        if (HasParent(*element.Get()))
            continue;
        vecdraft::TxCADRect rect{};
        Check(element->get_Rect(&rect));
        rects.push_back(rect);
    }
    return rects;
}

bool CanUndo(vecdraft::IVecdraft& control) {
    com::VARIANT_BOOL value = com::VARIANT_FALSE;
    Check(control.get_EnableUndo(&value));
    // Any nonzero VARIANT_BOOL counts as true, not only VARIANT_TRUE.
    return value != com::VARIANT_FALSE;
}

bool CanRedo(vecdraft::IVecdraft& control) {
    com::VARIANT_BOOL value = com::VARIANT_FALSE;
    Check(control.get_EnableRedo(&value));
    return value != com::VARIANT_FALSE;
}

QString ViewState(const TWalkDrawing& drawing) {
    vecdraft::IVecdraft& control = *drawing.control;
    double scale = 0;
    vecdraft::TxCADPoint centre{};
    Check(control.get_DisplayScale(&scale));
    Check(control.get_Center(&centre));
    com::BString tool;
    // A host without tools leaves the tool name empty.
    if (vecdraft::IControlTools* tools = drawing.host->Tools())
        Check(tools->GetCurrentToolName(&tool));
    QString selected;
    const auto selection = SelectionOf(control);
    for (std::int32_t i = 0; i < CountOf(*selection.Get()); ++i) {
        std::int32_t id = 0;
        Check(ItemOf(*selection.Get(), i)->get_ID(&id));
        // Each ID is followed by a comma, so selecting 3 and 7 gives "sel=3,7," and selecting
        // nothing gives "sel=".
        selected += QString::number(id) + u',';
    }
    com::VARIANT_BOOL edit = com::VARIANT_FALSE;
    Check(control.get_EnabledEdit(&edit));
    return QStringLiteral("%1 sel=%2 tool=%3 edit=%4 scale=%5 centre=%6,%7")
        .arg(drawing.name, selected, QString::fromStdU16String(tool))
        .arg(int(edit != com::VARIANT_FALSE))
        .arg(scale, 0, 'g', 10)
        .arg(centre.x, 0, 'g', 10)
        .arg(centre.y, 0, 'g', 10);
}

QString DrawingOrder(vecdraft::IVecdraft& control) {
    QStringList layers;
    std::int32_t count = 0;
    Check(control.get_LayerCount(&count));
    for (std::int32_t i = 0; i < count; ++i) {
        com::ComPtr<vecdraft::ILayer> layer;
        Check(control.get_Layers(i, layer.Put()));
        com::ComPtr<vecdraft::IElements> elements;
        Check(layer->get_Elements(elements.Put()));
        QStringList ids;
        for (std::int32_t k = 0; k < CountOf(*elements.Get()); ++k) {
            std::int32_t id = 0;
            Check(ItemOf(*elements.Get(), k)->get_ID(&id));
            ids << QString::number(id);
        }
        layers << ids.join(u',');
    }
    // Layers are split by ';' and IDs by ','. Elements 4 and 2 on the first layer and 7 on the
    // second give "4,2;7", and an empty layer leaves an empty field.
    return layers.join(u';');
}

QString ConnectorCodesShown(vecdraft::IVecdraft& control) {
    QStringList ids;
    const auto elements = ElementsOf(control);
    // Unlike ElementRects, elements with a parent are not passed over here.
    for (std::int32_t i = 0; i < CountOf(*elements.Get()); ++i) {
        const auto element = ItemOf(*elements.Get(), i);
        com::VARIANT_BOOL shown = com::VARIANT_FALSE;
        Check(element->get_BConnectorCode(&shown));
        std::int32_t id = 0;
        Check(element->get_ID(&id));
        if (shown != com::VARIANT_FALSE)
            ids << QString::number(id);
    }
    return ids.join(u',');
}

QPoint WindowPoint(vecdraft::IVecdraft& control, double x, double y) {
    std::int32_t wx = 0, wy = 0;
    Check(control.WorldToWindow(x, y, 0, &wx, &wy));
    return {wx, wy};
}

} // namespace zor::app::walk
