#include "model/connectors/CADConnectorLine.h"

#include "model/connectors/ConnectorElement.h"
#include "model/connectors/ConnectorSocketElement.h"
#include "model/geometry/SimpleGeometry.h"
#include "model/math/CADMath.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <numbers>

namespace zor {

namespace {

constexpr double kPi = std::numbers::pi;
// Points closer than this in X or Y are taken as lined up when tidying a path.
constexpr double kSnap = 0.5;

// Directions compared with pi and -pi as one.
bool SameAngle(double a, double b) {
    return SameValue(a, b) || (SameValue(std::fabs(a), kPi) && SameValue(std::fabs(b), kPi));
}

TPolyLineGeometry* PathGeometry(const TConnectorElement& connector) {
    return dynamic_cast<TPolyLineGeometry*>(connector.GetGeometry());
}

void StorePath(TPolyLineGeometry& geometry, TCADArrayPoint path) {
    PointsToRelative(path);
    geometry.SetPointArray(path);
}

// The path with both end points doubled, so that every vertex has a
// neighbour on each side that may move with it.
TCADArrayPoint Extended(const TCADArrayPoint& path) {
    TCADArrayPoint e;
    e.reserve(path.size() + 2);
    e.push_back(path.front());
    e.insert(e.end(), path.begin(), path.end());
    e.push_back(path.back());
    return e;
}

void Offset(TCADPoint& p, double dx, double dy) {
    p.X += dx;
    p.Y += dy;
}

// Moves a segment's points across it: a vertical one in X, a horizontal one in Y.
void MoveAcross(const TCADPoint& a, const TCADPoint& b, const TCADPoint& offset, TCADPoint& p1, TCADPoint& p2) {
    if (SameValue(a.X, b.X)) {
        p1.X += offset.X;
        p2.X += offset.X;
    } else if (SameValue(a.Y, b.Y)) {
        p1.Y += offset.Y;
        p2.Y += offset.Y;
    }
}

void Snap(TCADPoint& p, const TCADPoint& to) {
    if (std::fabs(p.X - to.X) <= kSnap)
        p.X = to.X;
    if (std::fabs(p.Y - to.Y) <= kSnap)
        p.Y = to.Y;
}

// Corner at b unless a, b and c lie within a band of kSnap.
bool IsCorner(const TCADPoint& a, const TCADPoint& b, const TCADPoint& c) {
    const double width = std::max({a.X, b.X, c.X}) - std::min({a.X, b.X, c.X});
    const double height = std::max({a.Y, b.Y, c.Y}) - std::min({a.Y, b.Y, c.Y});
    return height > kSnap && width > kSnap;
}

// Squares the ends of a moved path: a 2-point path gets an elbow, and a
// doubled first or last point becomes the corner between its neighbours.
void SquareEnds(TCADArrayPoint& e) {
    if (e.size() == 2)
        e.push_back(e.back());
    if (e.size() < 3)
        return;
    // The corner takes point 2's Y; for three points that is the last point.
    if (SamePathPoint(e[0], e[1]) || SamePathPoint(e[1], e.back()))
        e[1] = MakeCADPoint3D(e[0].X, e[2].Y, e[1].Z);
    const std::size_t n = e.size();
    if (SamePathPoint(e[n - 1], e[n - 2]))
        e[n - 2].X = e[n - 3].X;
}

using TBends = TCADArrayPoint;

// C0 vertical-horizontal-vertical, C1 horizontal-vertical-horizontal,
// C2 vertical then horizontal, C3 horizontal then vertical.
std::array<TBends, 4> Candidates(const TCADPoint& s, const TCADPoint& t) {
    const TCADPoint m = MidPoint(s, t);
    return {{{MakeCADPoint(s.X, m.Y), MakeCADPoint(t.X, m.Y)},
             {MakeCADPoint(m.X, s.Y), MakeCADPoint(m.X, t.Y)},
             {MakeCADPoint(s.X, t.Y)},
             {MakeCADPoint(t.X, s.Y)}}};
}

bool SharesAxis(const TCADPoint& s, const TCADPoint& t) {
    return SameValue(s.X, t.X) || SameValue(s.Y, t.Y);
}

TCADArrayPoint Route(const TCADPoint& s, const TBends& bends, const TCADPoint& t) {
    TCADArrayPoint path{s};
    path.insert(path.end(), bends.begin(), bends.end());
    path.push_back(t);
    return path;
}

// The first candidate that leaves S at beginAngle and reaches T from
// endAngle; C0 when none does.
const TBends& ByAngles(const std::array<TBends, 4>& candidates, const TCADPoint& s, const TCADPoint& t,
                       double beginAngle, double endAngle) {
    for (const TBends& c : candidates)
        if (SameAngle(LineAngle(s, c.front()), beginAngle) && SameAngle(LineAngle(t, c.back()), endAngle))
            return c;
    return candidates[0];
}

bool KeepsOff(const TCADRect& r, const TCADPoint& a, const TCADPoint& b) {
    return !SegmentInCADRect(r, a, b) && !SegmentCrossesRectBorder(r, a, b);
}

// F is a point 1 mm off the line the connector leaves (step is that 1 mm);
// the connector leaves from F's side through P. When Q lies on F's side,
// F goes over to the other side, so that the connector heads towards Q.
double SideAngle(TCADPoint f, const TCADPoint& step, const TCADPoint& p, const TCADPoint& q) {
    const double a = AngleBetween(p, f, q, 0);
    if (a > kPi / 2 && a < 3 * kPi / 2)
        Offset(f, -2 * step.X, -2 * step.Y);
    return LineAngle(f, p);
}

} // namespace

bool SamePathPoint(const TCADPoint& a, const TCADPoint& b) {
    return SameValue(a.X, b.X) && SameValue(a.Y, b.Y);
}

TCADArrayPoint GetConnectorPath(const TConnectorElement& connector) {
    const TPolyLineGeometry* geometry = PathGeometry(connector);
    if (!geometry)
        return {};
    TCADArrayPoint path = geometry->GetPointArray();
    PointsToAbsolute(path);
    return path;
}

void CalcConnectorRoute(const TElement* begin, const TElement* end, TCADArrayPoint& path, const TCADPoint& target,
                        const TCADPoint& start) {
    if (SharesAxis(start, target)) {
        path = {start, target};
        return;
    }
    const auto candidates = Candidates(start, target);
    const TBends* chosen = &candidates[0];
    if (begin && end) {
        chosen =
            &ByAngles(candidates, start, target, LeaveAngle(*begin, start, target), LeaveAngle(*end, target, start));
    } else if (end || begin) {
        // One end only: the first candidate whose leg at that end keeps off its element.
        const TCADRect r = (end ? end : begin)->GetRect();
        chosen = &candidates[3];
        for (const TBends& c : candidates)
            if (end ? KeepsOff(r, c.back(), target) : KeepsOff(r, start, c.front())) {
                chosen = &c;
                break;
            }
    }
    path = Route(start, *chosen, target);
}

bool CalcConnectorRouteToSegment(const TElement* begin, const TConnectorElement* target, TCADArrayPoint& path,
                                 int segment, const TCADPoint& targetPoint, const TCADPoint& start) {
    if (!begin || !target)
        return false;
    const TCADArrayPoint targetPath = GetConnectorPath(*target);
    if (segment < 1 || static_cast<std::size_t>(segment) >= targetPath.size())
        return false;
    if (SharesAxis(start, targetPoint)) {
        path = {start, targetPoint};
        return true;
    }
    const double beginAngle = LeaveAngle(*begin, start, targetPoint);
    const double endAngle = LeaveAngleFromSegment(targetPath[segment - 1], targetPath[segment], targetPoint, start);
    path =
        Route(start, ByAngles(Candidates(start, targetPoint), start, targetPoint, beginAngle, endAngle), targetPoint);
    return true;
}

double LeaveAngle(const TElement& element, const TCADPoint& p, const TCADPoint& q) {
    const auto* socket =
        element.GetKind() == etConnectorSocket ? dynamic_cast<const TConnectorSocketElement*>(&element) : nullptr;
    const TCADRect r = socket ? SocketExtent(*socket, p) : element.GetRect();
    TCADArrayPoint corners;
    CADRectCorners(r, corners);
    // Edges top, right, bottom, left; the first of equally near ones wins.
    int edge = 0;
    TCADPoint f{};
    double best = 0;
    for (int i = 0; i < 4; ++i) {
        int position = 0;
        const TCADPoint foot = ProjectPointOnLine(corners[i], corners[(i + 1) % 4], p, position);
        const double d = PointDistance(p, foot);
        if (i == 0 || d < best) {
            edge = i;
            f = foot;
            best = d;
        }
    }
    if (!PointInCADRect(r, p))
        return LineAngle(f, p);
    if (!SamePathPoint(p, f))
        return LineAngle(p, f);
    // P on the edge: 1 mm inside, straight behind P.
    static constexpr double kInward[4][2] = {{0, -1}, {-1, 0}, {0, 1}, {1, 0}};
    const TCADPoint step = MakeCADPoint(kInward[edge][0], kInward[edge][1]);
    f = p;
    Offset(f, step.X, step.Y);
    const bool flat = SameValue(r.Left, r.Right) || SameValue(r.Top, r.Bottom);
    return flat ? SideAngle(f, step, p, q) : LineAngle(f, p);
}

double LeaveAngleFromSegment(const TCADPoint& a1, const TCADPoint& a2, const TCADPoint& p, const TCADPoint& q) {
    int position = 0;
    TCADPoint f = ProjectPointOnLine(a1, a2, p, position);
    TCADPoint step{};
    if (SameValue(a1.X, a2.X))
        step.X = 1;
    else if (SameValue(a1.Y, a2.Y))
        step.Y = 1;
    Offset(f, step.X, step.Y);
    return SideAngle(f, step, p, q);
}

TCADRect SocketExtent(const TConnectorSocketElement& socket, const TCADPoint& p) {
    TCADArrayPoint points{p};
    for (const TElement* element : socket.GetConnectors().Items()) {
        const auto* connector = dynamic_cast<const TConnectorElement*>(element);
        if (!connector)
            continue;
        const TCADArrayPoint path = GetConnectorPath(*connector);
        if (path.size() < 2)
            continue;
        if (connector->GetBeginElement() == &socket)
            points.push_back(path[1]);
        if (connector->GetEndElement() == &socket)
            points.push_back(path[path.size() - 2]);
    }
    return PointsBounds(points);
}

void MoveConnectorVertex(TConnectorElement& connector, int index, const TCADPoint& offset, bool removeRedundant) {
    TPolyLineGeometry* geometry = PathGeometry(connector);
    if (!geometry || index < 0 || static_cast<std::size_t>(index) >= geometry->GetPointArray().size())
        return;
    TCADArrayPoint e = Extended(GetConnectorPath(connector));
    const std::size_t v = static_cast<std::size_t>(index) + 1;
    // Neighbours in line with the vertex go along, so their segments keep their direction.
    for (const std::size_t n : {v - 1, v + 1}) {
        if (SameValue(e[n].X, e[v].X))
            e[n].X += offset.X;
        if (SameValue(e[n].Y, e[v].Y))
            e[n].Y += offset.Y;
    }
    Offset(e[v], offset.X, offset.Y);
    if (removeRedundant)
        RemoveRedundantPoints(e);
    SquareEnds(e);
    StorePath(*geometry, std::move(e));
}

void MoveConnectorSegment(TConnectorElement& connector, int segment, const TCADPoint& offset, bool removeRedundant) {
    TPolyLineGeometry* geometry = PathGeometry(connector);
    if (!geometry || segment < 1 || static_cast<std::size_t>(segment) >= geometry->GetPointArray().size())
        return;
    TCADArrayPoint e = Extended(GetConnectorPath(connector));
    const std::size_t k = static_cast<std::size_t>(segment);
    const TCADPoint a = e[k];
    const TCADPoint b = e[k + 1];
    MoveAcross(a, b, offset, e[k], e[k + 1]);
    if (removeRedundant)
        RemoveRedundantPoints(e);
    StorePath(*geometry, std::move(e));
}

void MoveConnectorSegmentPart(TConnectorElement& connector, int segment, const TCADPoint& offset, const TCADPoint& grab,
                              bool removeRedundant) {
    TPolyLineGeometry* geometry = PathGeometry(connector);
    if (!geometry || segment < 1 || static_cast<std::size_t>(segment) >= geometry->GetPointArray().size())
        return;
    const TCADArrayPoint e = Extended(GetConnectorPath(connector));
    const std::size_t k = static_cast<std::size_t>(segment);
    TCADPoint a = e[k];
    TCADPoint b = e[k + 1];
    TCADPoint m1 = MidPoint(a, b);
    TCADPoint m2 = m1;
    if (PointDistance(a, grab) <= PointDistance(b, grab))
        MoveAcross(e[k], e[k + 1], offset, a, m1);
    else
        MoveAcross(e[k], e[k + 1], offset, b, m2);
    TCADArrayPoint path(e.begin(), e.begin() + static_cast<std::ptrdiff_t>(k));
    path.insert(path.end(), {a, m1, m2, b});
    path.insert(path.end(), e.begin() + static_cast<std::ptrdiff_t>(k + 2), e.end());
    if (removeRedundant)
        RemoveRedundantPoints(path);
    StorePath(*geometry, std::move(path));
}

void RemoveRedundantPoints(TCADArrayPoint& points) {
    if (points.size() < 3)
        return;
    const TCADPoint first = points.front();
    const TCADPoint last = points.back();
    // One pass: kept holds the points settled so far, and each candidate is
    // judged between the last kept point and the next one.
    TCADArrayPoint kept{points[0]};
    kept.reserve(points.size());
    TCADPoint candidate = points[1];
    for (std::size_t next = 2; next < points.size(); ++next) {
        TCADPoint following = points[next];
        if (IsCorner(kept.back(), candidate, following)) {
            kept.push_back(candidate);
        } else if (next + 1 < points.size()) {
            Snap(following, kept.back());
        } else {
            // The last point never moves: its neighbour lines up with it instead.
            Snap(kept.back(), following);
        }
        candidate = following;
    }
    kept.push_back(candidate);
    if (!SamePathPoint(kept.front(), first))
        kept.insert(kept.begin(), first);
    if (!SamePathPoint(kept.back(), last))
        kept.push_back(last);
    points = std::move(kept);
}

} // namespace zor
