// Connectors, sockets and parts-list grids made on request,
// attaching a connector's end, and the check for free connection points.

#include "editing/session/EditSession.h"

#include "com/WideString.h"
#include "editing/commands/UpdateConnectorRelationCommand.h"
#include "editing/commands/UpdateElementPointCommand.h"
#include "editing/history/CommandGroup.h"
#include "editing/history/UndoCaptions.h"
#include "model/connectors/CADConnectorLine.h"
#include "model/connectors/ConnectorElement.h"
#include "model/connectors/ConnectorSocketElement.h"
#include "model/document/CADViewData.h"
#include "model/elements/GeometryTransform.h"
#include "model/geometry/CADGeometries.h"
#include "model/grid/GridElement.h"
#include "model/math/CADMath.h"
#include "model/styles/LineStyle.h"

#include <algorithm>

namespace zor {

namespace {

// The element as the add left it: none when editing is disabled (it is freed then).
template <class T>
T* Added(TElement* element) {
    // A plain static cast: the type asked for must be the one built by the caller, and a null
    // result from AddElement stays null.
    return static_cast<T*>(element);
}

} // namespace

// Moves the connector's first or last point onto the target's connection point at index and
// records the attachment, both in one undo step; it returns false and changes nothing when editing
// is off, the index is outside the target's points, or the connector has no simple geometry with
// points.
bool TEditSession::ConnectTo(TConnectorElement& connector, TElement& target, int index, bool begin) {
    if (!enabledEdit_)
        return false;
    const TCADPoints& points = target.GetConnectionPoints();
    auto* path = dynamic_cast<TSimpleGeometry*>(connector.GetGeometry());
    if (index < 0 || index >= points.GetCount() || !path || path->GetPointArray().empty())
        return false;
    TCADPoint p;
    points.GetPoint(index, p);
    const TCADPoint centre = target.GetCenter();
    // Connection points are stored relative to the target's centre: a point (2, -1) on a target
    // centred at (10, 5) lies at (12, 4).
    p = MakeCADPoint(p.X + centre.X, p.Y + centre.Y);
    const TCADArrayPoint& stored = path->GetPointArray();
    const int i = begin ? 0 : static_cast<int>(stored.size()) - 1;
    // The first stored point is absolute and later ones are offsets from it, so the last point's
    // position is the first plus the last: first (10, 10) and last (5, 0) give (15, 10).
    TCADPoint e = stored[0];
    if (!begin) {
        e.X += stored[static_cast<std::size_t>(i)].X;
        e.Y += stored[static_cast<std::size_t>(i)].Y;
    }
    auto group = std::make_unique<TCommandGroup>(*this, UndoCaption(TUndoCaption::Connector));
    // The chosen point is moved by the distance from where it is now to the connection point.
    group->Add(std::make_unique<TUpdateElementPointCommand>(*this, connector, i, MakeCADPoint(p.X - e.X, p.Y - e.Y),
                                                            false, MakeCADPoint(0, 0), false));
    // Added after the point move, so the relation is recorded once the end already lies on the
    // target.
    group->Add(std::make_unique<TUpdateConnectorRelationCommand>(*this, connector, &target, index, begin));
    RunGroup(std::move(group));
    return true;
}

TConnectorElement* TEditSession::DrawConnector(const TCADPoint& begin, const TCADPoint& end) {
    auto connector = std::make_unique<TConnectorElement>();
    TCADArrayPoint route;
    CalcConnectorRoute(nullptr, nullptr, route, end, begin);
    // The route is stored in the same form ConnectTo reads, the first point absolute and the later
    // ones as offsets from it.
    PointsToRelative(route);
    auto geometry = std::make_unique<TPolyLineGeometry>();
    geometry->SetPointArray(route);
    connector->SetGeometry(std::move(geometry));
    auto style = std::make_unique<TLineStyle>();
    style->GetLineProperties().SetLineType(0);
    style->GetLineProperties().SetColor(0);
    connector->SetStyle(std::move(style));
    // AddElement returns null when editing is disabled, and that null is passed back to the
    // caller.
    return Added<TConnectorElement>(AddElement(std::move(connector), UndoCaption(TUndoCaption::Connector), false));
}

TConnectorSocketElement* TEditSession::DrawConnectorSocket(const TCADPoint& point) {
    auto socket = std::make_unique<TConnectorSocketElement>(&document_);
    // Only a simple geometry takes the point; with any other geometry the socket is added without
    // one.
    if (auto* geometry = dynamic_cast<TSimpleGeometry*>(socket->GetGeometry()))
        geometry->GetPointArray().push_back(point);
    return Added<TConnectorSocketElement>(
        AddElement(std::move(socket), UndoCaption(TUndoCaption::ConnectorSocket), false));
}

TGridElement* TEditSession::DrawElementListGrid(const TCADPoint& point) {
    // An empty document has nothing to list, so no grid is made and null is returned.
    if (!enabledEdit_ || document_.GetElements().Count() == 0)
        return nullptr;
    auto grid = std::make_unique<TGridElement>(&document_);
    // Rows are built first so that the titles exist; all of them are checked before the layout is
    // measured with the document's text measurer.
    grid->UpdateRows();
    for (const std::string& title : grid->GetTitles())
        grid->GetCheckedTitles().push_back(title);
    grid->UpdateLayout(&document_.GetTextMeasurer());
    TGeometryTransform move;
    move.Reset();
    move.Translate(point.X, point.Y);
    // The grid is laid out first and then moved by the point's coordinates through a reset
    // transform holding only that translation.
    move.TransformElement(*grid, false, true, true);
    return Added<TGridElement>(AddElement(std::move(grid), "", false));
}

const std::vector<std::string>& TEditSession::AllTitles() {
    // Rebuilt on every call, so the returned reference refers to the member list and changes with
    // the next call.
    titles_.clear();
    for (const TElement* element : document_.GetElements().Items()) {
        const std::uint8_t kind = element->GetKind();
        if (kind != etElement && kind != etConnector && kind != etConnectorSocket)
            continue;
        const TCustomProperties& properties = element->GetProperties();
        for (int i = 0; i < properties.GetCount(); ++i) {
            const std::string& name = properties.GetName(i);
            if (!properties.GetIsTitles(i) || name.empty())
                continue;
            // Names that differ only in ASCII letter case count once, keeping the spelling met
            // first.
            const bool known = std::any_of(titles_.begin(), titles_.end(), [&](const std::string& title) {
                return com::EqualsIgnoringAsciiCase(title, name);
            });
            if (!known)
                titles_.push_back(name);
        }
    }
    return titles_;
}

bool TEditSession::IsFreeConnection(const TElement& element, int index) const {
    // A point is taken only by a connector listed by the element whose begin or end is on this
    // element at this same index.
    for (const TElement* entry : element.GetConnectors().Items()) {
        const auto* connector = dynamic_cast<const TConnectorElement*>(entry);
        // A connector out of the drawing keeps its ends for its return; it uses no point meanwhile.
        if (!connector || !document_.HoldsElement(connector))
            continue;
        if ((connector->GetBeginElement() == &element && connector->GetBeginIndex() == index) ||
            (connector->GetEndElement() == &element && connector->GetEndIndex() == index))
            return false;
    }
    return true;
}

int TEditSession::ValidateConnections(bool show) {
    ClearFreeConnectionMarks();
    // Old marks are cleared on every call; with show false nothing is marked and 0 is returned.
    if (!show)
        return 0;
    // Marked once all are found: a mark repaints, and painting may reorder
    // the document's list under the loop.
    std::vector<TCADPoint> free;
    for (const TElement* element : document_.GetElements().Items()) {
        const TCADPoints& points = element->GetConnectionPoints();
        const int n = points.GetCount();
        if (n == 0)
            continue;
        const TCADPoint centre = element->GetCenter();
        for (int k = 0; k < n; ++k) {
            if (!IsFreeConnection(*element, k))
                continue;
            TCADPoint p;
            points.GetPoint(k, p);
            free.push_back(MakeCADPoint(p.X + centre.X, p.Y + centre.Y));
        }
    }
    for (const TCADPoint& point : free)
        MarkFreeConnection(point);
    // The count equals the number of marks made.
    return static_cast<int>(free.size());
}

void TEditSession::SetElementListGridVisible(bool visible) {
    // An unchanged setting returns early, without touching any grid or repainting.
    if (visible == elementListGridVisible_)
        return;
    elementListGridVisible_ = visible;
    // Every grid element in the document takes the new visibility; the change makes no undo step.
    for (TElement* element : document_.GetElements().Items())
        if (element->GetKind() == etGrid)
            element->SetVisible(visible);
    RefreshWindow(true);
}

int TEditSession::GetElementListGridCount() const {
    return document_.GetGridCount();
}

} // namespace zor
