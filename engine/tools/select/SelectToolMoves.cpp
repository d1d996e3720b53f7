// Moves that take connectors along: sockets slide with their owners or merge
// with a neighbour, a two-port symbol dropped on a connector splits it, and
// ports that meet after a move get connectors; and the end of a drop.

#include "tools/select/SelectTool.h"

#include "dragdrop/DragDropConst.h"
#include "editing/commands/AddElementCommand.h"
#include "editing/commands/DelElementCommand.h"
#include "editing/commands/TransformElementCommand.h"
#include "editing/commands/UpdateConnectorRelationCommand.h"
#include "editing/history/CommandGroup.h"
#include "editing/history/UndoCaptions.h"
#include "editing/service/EditService.h"
#include "model/connectors/CADConnectorLine.h"
#include "model/connectors/ConnectorElement.h"
#include "model/connectors/ConnectorSocketElement.h"
#include "model/document/CADViewData.h"
#include "model/geometry/CADGeometries.h"
#include "model/math/CADMath.h"
#include "model/styles/LineStyle.h"
#include "tools/select/SelectionTrees.h"
#include "view/CADView.h"

#include <algorithm>
#include <set>
#include <unordered_set>

namespace zor {

namespace {

// A socket with more connectors than this is neither merged nor merged into.
constexpr int kMaxSocketConnectors = 3;

// Items of GetConnectors that are not TConnectorElement are left out.
std::vector<TConnectorElement*> ConnectorsOf(const TElement& element) {
    std::vector<TConnectorElement*> connectors;
    for (TElement* item : element.GetConnectors().Items())
        if (auto* connector = dynamic_cast<TConnectorElement*>(item))
            connectors.push_back(connector);
    return connectors;
}

// Connection point index of the element in world coordinates.
TCADPoint PortPosition(const TElement& element, int index, const TCADPoint& centre) {
    // Connection points are stored relative to a centre. Passing a centre other than the element's
    // own gives where a port will be after a move.
    TCADPoint p;
    element.GetConnectionPoints().GetPoint(index, p);
    return MakeCADPoint(centre.X + p.X, centre.Y + p.Y);
}

// A routed connector of the document that is not in it yet.
std::unique_ptr<TConnectorElement> RoutedConnector(TCADViewData& document, const TElement* begin, const TCADPoint& from,
                                                   const TElement* end, const TCADPoint& to, bool solidBlack) {
    // The route is built between the two elements and turned into relative points for a polyline
    // geometry. Only with solidBlack does the connector get its own line style, with line type and
    // colour 0.
    auto connector = std::make_unique<TConnectorElement>(&document);
    TCADArrayPoint route;
    CalcConnectorRoute(begin, end, route, to, from);
    PointsToRelative(route);
    auto geometry = std::make_unique<TPolyLineGeometry>();
    geometry->SetPointArray(route);
    connector->SetGeometry(std::move(geometry));
    if (solidBlack) {
        auto style = std::make_unique<TLineStyle>();
        style->GetLineProperties().SetLineType(0);
        style->GetLineProperties().SetColor(0);
        connector->SetStyle(std::move(style));
    }
    return connector;
}

void CollectMoved(TElement* element, std::unordered_set<const TElement*>& moved, int depth = 0) {
    moved.insert(element);
    if (depth < kMaxElementNesting)
        for (TElement* child : element->GetChildren().Items())
            CollectMoved(child, moved, depth + 1);
}

// A free connection point of a moved element, with its position after the move.
struct TFreePort {
    TElement* element;
    int index;
    TCADPoint position;
};

void CollectFreePorts(TElement* element, const TCADPoint& offset, std::vector<TFreePort>& ports, int depth = 0) {
    // Positions are shifted by offset, so they are where the ports will be after the move. Members
    // are searched to kMaxElementNesting levels.
    const TCADPoint centre = element->GetCenter();
    for (int i = 0; i < element->GetConnectionPoints().GetCount(); ++i)
        if (TCADCaptureService::IsFreeConnectionPoint(*element, i)) {
            const TCADPoint p = PortPosition(*element, i, centre);
            ports.push_back({element, i, MakeCADPoint(p.X + offset.X, p.Y + offset.Y)});
        }
    if (depth < kMaxElementNesting)
        for (TElement* child : element->GetChildren().Items())
            CollectFreePorts(child, offset, ports, depth + 1);
}

} // namespace

std::unique_ptr<TCommandGroup> TSelectTool::MoveGroup(const std::vector<TElement*>& elements, const TCADPoint& offset) {
    // Builds one MoveElements group: a merge check for a lone socket, the moves, and a split check
    // for a lone two-port symbol. Returns nullptr when nothing was added.
    TEditService& service = *GetEditService();
    auto group = std::make_unique<TCommandGroup>(service, UndoCaption(TUndoCaption::MoveElements));
    // The merge test uses the socket's centre after the move, and its commands go into the group
    // ahead of the moves.
    if (elements.size() == 1)
        if (auto* socket = dynamic_cast<TConnectorSocketElement*>(elements.front());
            socket && static_cast<int>(ConnectorsOf(*socket).size()) <= kMaxSocketConnectors)
            SocketMerge(*socket, PointAdd(socket->GetCenter(), offset), *group);
    // A zero offset moves nothing: after a templet drop only the split check
    // below is wanted.
    if (!IsZeroOffset(offset)) {
        std::vector<TConnectorSocketElement*> sockets;
        for (TElement* element : elements)
            if (auto* socket = dynamic_cast<TConnectorSocketElement*>(element))
                sockets.push_back(socket);
            else
                group->Add(std::make_unique<TMoveElementCommand>(service, *element, offset));
        for (TConnectorSocketElement* socket : sockets) {
            TElement* owner = socket->GetOwnerElement();
            // A socket whose owner moves, directly or inside a moved element, gets no command of
            // its own.
            if (owner && InsideAny(owner, elements))
                continue;
            // An owned socket slides along its owner's line and keeps its height.
            const TCADPoint step = owner ? MakeCADPoint(offset.X, 0) : offset;
            group->Add(std::make_unique<TMoveElementCommand>(service, *socket, step));
        }
    }
    if (elements.size() == 1) {
        TElement& element = *elements.front();
        // A split is tried only for a plain element with exactly two connection points and no
        // connectors.
        if (element.GetKind() == etElement && element.GetConnectionPoints().GetCount() == 2 &&
            element.GetConnectors().Count() == 0)
            ConnectorSplit(element, PointAdd(element.GetCenter(), offset), *group);
    }
    if (group->Count() == 0)
        return nullptr;
    return group;
}

void TSelectTool::SocketMerge(TConnectorSocketElement& socket, const TCADPoint& centre, TCommandGroup& group) {
    // hitElements_ is filled by PointHit and cleared at once, so it does not leak into a later
    // click.
    if (!PointHit(centre, 3, true))
        return;
    auto* other = dynamic_cast<TConnectorSocketElement*>(hitElements_.front());
    hitElements_.clear();
    // The hit may be the socket itself, because its move has not run yet.
    if (!other || other == &socket)
        return;
    const std::vector<TConnectorElement*> theirs = ConnectorsOf(*other);
    if (static_cast<int>(theirs.size()) > kMaxSocketConnectors)
        return;
    // A merge needs a connector shared by both sockets; without one, nothing happens.
    TConnectorElement* joining = nullptr;
    for (TConnectorElement* connector : ConnectorsOf(socket))
        if (std::find(theirs.begin(), theirs.end(), connector) != theirs.end()) {
            joining = connector;
            break;
        }
    if (!joining)
        return;
    TEditService& service = *GetEditService();
    // The shared connector is detached at both ends before it is deleted.
    group.Add(std::make_unique<TUpdateConnectorRelationCommand>(service, *joining, nullptr, 0, true));
    group.Add(std::make_unique<TUpdateConnectorRelationCommand>(service, *joining, nullptr, 0, false));
    group.Add(std::make_unique<TDelElementCommand>(service, *joining));
    // Each other connector of the other socket is reattached to this one at index 0, on the same
    // end it had there.
    for (TConnectorElement* connector : theirs) {
        if (connector == joining)
            continue;
        const bool begin = connector->GetBeginElement() == other;
        group.Add(std::make_unique<TUpdateConnectorRelationCommand>(service, *connector, &socket, 0, begin));
    }
    // The other socket is deleted last, once no connector refers to it.
    group.Add(std::make_unique<TDelElementCommand>(service, *other));
}

void TSelectTool::ConnectorSplit(TElement& element, const TCADPoint& centre, TCommandGroup& group) {
    TEditService& service = *GetEditService();
    const TCADRect extent = element.GetRect();
    // The aperture is half the longer side of the extent, in pixels, kept between 1 and 10000.
    // Example: a 20 by 8 extent gives 10 units; if the view draws them as 40 pixels, the aperture
    // is 40.
    const double size = std::max(std::abs(extent.Right - extent.Left), std::abs(extent.Top - extent.Bottom)) / 2;
    const auto aperture = static_cast<int>(std::clamp<std::int64_t>(View().WorldToPixels(size), 1, 10000));
    if (!ConnectorTest(centre, aperture, targetCapture_))
        return;
    auto* connector = dynamic_cast<TConnectorElement*>(targetCapture_.Element);
    // Cleared right away, so no later test sees a stale capture.
    targetCapture_ = {};
    if (!connector)
        return;
    TElement* b1 = connector->GetBeginElement();
    TElement* b2 = connector->GetEndElement();
    const int i1 = connector->GetBeginIndex();
    const int i2 = connector->GetEndIndex();
    // Both ends must be attached at valid connection point indices.
    if (!b1 || !b2 || i1 < 0 || i1 >= b1->GetConnectionPoints().GetCount() || i2 < 0 ||
        i2 >= b2->GetConnectionPoints().GetCount())
        return;
    const TCADPoint a = PortPosition(*b1, i1, b1->GetCenter());
    const TCADPoint b = PortPosition(*b2, i2, b2->GetCenter());
    TCADPoint q0 = PortPosition(element, 0, centre);
    TCADPoint q1 = PortPosition(element, 1, centre);
    // The begin side goes to the nearer port.
    const bool swapped = PointDistance(a, q1) < PointDistance(a, q0);
    if (swapped)
        std::swap(q0, q1);
    TCADViewData& document = service.Document();
    auto first = RoutedConnector(document, b1, a, &element, q0, false);
    auto second = RoutedConnector(document, &element, q1, b2, b, false);
    // References are taken before the connectors move into their add commands, so the relation
    // commands below can name them.
    TConnectorElement& k1 = *first;
    TConnectorElement& k2 = *second;
    // The old connector is detached and deleted, and the two new ones are added. Then they are
    // tied from b1 to the symbol and from the symbol to b2.
    group.Add(std::make_unique<TUpdateConnectorRelationCommand>(service, *connector, nullptr, 0, true));
    group.Add(std::make_unique<TUpdateConnectorRelationCommand>(service, *connector, nullptr, 0, false));
    group.Add(std::make_unique<TDelElementCommand>(service, *connector));
    group.Add(
        std::make_unique<TAddElementCommand>(service, std::move(first), UndoCaption(TUndoCaption::Connector), false));
    group.Add(
        std::make_unique<TAddElementCommand>(service, std::move(second), UndoCaption(TUndoCaption::Connector), false));
    group.Add(std::make_unique<TUpdateConnectorRelationCommand>(service, k1, b1, i1, true));
    group.Add(std::make_unique<TUpdateConnectorRelationCommand>(service, k1, &element, swapped ? 1 : 0, false));
    group.Add(std::make_unique<TUpdateConnectorRelationCommand>(service, k2, &element, swapped ? 0 : 1, true));
    group.Add(std::make_unique<TUpdateConnectorRelationCommand>(service, k2, b2, i2, false));
}

std::unique_ptr<TCommandGroup> TSelectTool::AutoConnectors(const std::vector<TElement*>& elements,
                                                           const TCADPoint& offset) {
    // Joins each free port, at its new position, to a connection point found there. Returns
    // nullptr when no connector is made.
    TEditService& service = *GetEditService();
    std::vector<TFreePort> ports;
    // Nothing may be joined to the moved elements or their members: that
    // would tie a symbol to its own parent, child or sibling.
    std::unordered_set<const TElement*> moved;
    for (TElement* element : elements) {
        CollectFreePorts(element, offset, ports);
        CollectMoved(element, moved);
    }
    std::unique_ptr<TCommandGroup> group;
    // A free point takes one connector only.
    std::set<std::pair<const TElement*, int>> used;
    for (const TFreePort& port : ports) {
        TCapturedElement found;
        // A point is skipped when it belongs to a moved element or member, shares the port
        // element's ID, or already took a connector.
        if (!ConnectionPointTest(port.position, found) || !found.Element || moved.count(found.Element) ||
            found.Element->GetID() == port.element->GetID() || used.count({found.Element, found.Index}))
            continue;
        used.insert({found.Element, found.Index});
        if (!group)
            group = std::make_unique<TCommandGroup>(service, UndoCaption(TUndoCaption::AddConnectors));
        // The begin is the moved port and the end is the point found; these connectors get the
        // solid style.
        auto added = RoutedConnector(service.Document(), port.element, port.position, found.Element, found.Point, true);
        TConnectorElement& connector = *added;
        group->Add(std::make_unique<TAddElementCommand>(service, std::move(added), UndoCaption(TUndoCaption::Connector),
                                                        false));
        group->Add(
            std::make_unique<TUpdateConnectorRelationCommand>(service, connector, port.element, port.index, true));
        group->Add(
            std::make_unique<TUpdateConnectorRelationCommand>(service, connector, found.Element, found.Index, false));
    }
    return group;
}

void TSelectTool::ElementsDropped(TEditService& sender, TCADView& view, int x, int y) {
    TCADTool::ElementsDropped(sender, view, x, y);
    TEditService& service = *GetEditService();
    // The selection is copied, so the commands run below cannot change the list being moved.
    const std::vector<TElement*> selected = service.Selection().Items();
    std::unique_ptr<TCommand> result;
    // Puts the connectors, then the moves, into one Move group. Without connectors, only the moves
    // are returned, which may be nullptr.
    const auto together = [&](std::unique_ptr<TCommandGroup> connectors, const TCADPoint& offset) {
        auto moves = MoveGroup(selected, offset);
        if (!connectors)
            return std::unique_ptr<TCommand>(std::move(moves));
        auto both = std::make_unique<TCommandGroup>(service, UndoCaption(TUndoCaption::Move));
        both->Add(std::move(connectors));
        if (moves)
            both->Add(std::move(moves));
        return std::unique_ptr<TCommand>(std::move(both));
    };
    if (state_ == stDragging) {
        // The offset runs from the press point to the drop point; SnapElements may adjust it.
        // Ports are joined only when a single element is dragged.
        const TCADPoint w = view.WindowToWorld(x, y);
        if (!PointsEqual(w, startPoint_)) {
            TCADPoint offset = MakeCADPoint(w.X - startPoint_.X, w.Y - startPoint_.Y);
            service.SnapElements(selected, offset);
            if (!IsZeroOffset(offset))
                result = together(selected.size() == 1 ? AutoConnectors(selected, offset) : nullptr, offset);
        }
    }
    // A templet drop replaces any result and uses a zero offset, so MoveGroup makes no moves but
    // may still merge or split.
    if (DraggedTemplet() && !selected.empty())
        // A symbol from a library lands selected: it may meet ports and lie on
        // a connector that it splits.
        result = together(AutoConnectors(selected, {}), {});
    // Set before Run, because running the command may switch tools.
    state_ = stIdle;
    if (result)
        Run(std::move(result));
    if (GetEditService())
        GetEditService()->ClearTempElements();
    state_ = stIdle;
}

bool TSelectTool::DraggedTemplet() const {
    return GetEditService()->DragFormat() == dragdrop::CFTempletElement();
}

void TSelectTool::StartDrag(const TCADPoint& point) {
    // Runs until the drop or the cancel; a drop on this view comes back as
    // ElementsDropped, which moves the selection.
    GetEditService()->DragSelection(point);
}

} // namespace zor
