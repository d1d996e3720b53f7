#pragma once

#include <QString>
#include <QVariant>

#include <cstdint>
#include <vector>

class QTreeWidget;
class QTreeWidgetItem;

namespace zor::app {

// One node of a class tree, in the order nodes are added; parent is the index
// of an earlier node, -1 at the top level. data is what the pane hands back:
// the CLASS_ID text, or a circuit class's integer ID.
struct TClassNode {
    QString caption;
    QVariant data;
    int parent = -1;
};

// A row of a three-level class table (the symbol classes, the parts classes).
struct TClassRow {
    QString classId;
    QString level1, level2, level3;
};

// A row of the circuit class table.
struct TCircuitClassRow {
    std::int64_t id = 0;
    std::int64_t parent = 0;
    QString name;
};

// Each non-empty level name adds a node: level 1 at the top, level 2 under the
// last level-1 node, level 3 under the last level-2 node, either at the top
// while there is none. One row may add three nodes with one CLASS_ID.
std::vector<TClassNode> BuildThreeLevelTree(const std::vector<TClassRow>& rows);

// Depth-first from parent 0, children in row order. A damaged table whose
// parents form a cycle still ends: each row is added once and each class's
// children are listed once, to a bounded depth.
std::vector<TClassNode> BuildCircuitClassTree(const std::vector<TCircuitClassRow>& rows);

// Clears tree and adds the nodes; each item's Qt::UserRole holds the data.
void FillClassTree(QTreeWidget* tree, const std::vector<TClassNode>& nodes);

// A node's depth-first place among all nodes of its tree (0 when it is not
// there), and the node at such a place (null past the end): a rebuilt tree's
// node in the same place.
int AbsoluteIndex(const QTreeWidget& tree, const QTreeWidgetItem* item);
QTreeWidgetItem* ItemAtAbsoluteIndex(QTreeWidget& tree, int index);

} // namespace zor::app
