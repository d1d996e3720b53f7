/*
 * Turns class rows into a flat node list in which each node keeps a caption, its data and its
 * parent's index in the same list, and FillClassTree makes tree items from that list. A parent
 * always comes before its children. The last two functions map an item to its place in depth-first
 * order and back.
 */
#include "database/LibraryClassTree.h"

#include <QTreeWidget>

#include <map>
#include <set>

namespace zor::app {

namespace {

constexpr int kMaxCircuitClassDepth = 32;

int AddNode(std::vector<TClassNode>& nodes, const QString& caption, QVariant data, int parent) {
    nodes.push_back({caption, std::move(data), parent});
    return static_cast<int>(nodes.size()) - 1;
}

} // namespace

std::vector<TClassNode> BuildThreeLevelTree(const std::vector<TClassRow>& rows) {
    std::vector<TClassNode> nodes;
    // level1 and level2 carry over between rows: rows (A,,), (,B,), (,,C) give A at the top, B
    // under A and C under B. A level2 before any level1 becomes top-level.
    int level1 = -1;
    int level2 = -1;
    for (const TClassRow& row : rows) {
        if (!row.level1.isEmpty())
            level1 = AddNode(nodes, row.level1, row.classId, -1);
        if (!row.level2.isEmpty())
            level2 = AddNode(nodes, row.level2, row.classId, level1);
        if (!row.level3.isEmpty())
            AddNode(nodes, row.level3, row.classId, level2);
    }
    return nodes;
}

std::vector<TClassNode> BuildCircuitClassTree(const std::vector<TCircuitClassRow>& rows) {
    std::multimap<std::int64_t, std::size_t> children; // parent ID -> row, in row order
    for (std::size_t i = 0; i < rows.size(); ++i)
        children.emplace(rows[i].parent, i);
    std::vector<TClassNode> nodes;
    std::vector<bool> added(rows.size(), false);
    std::set<std::int64_t> expanded;
    // Roots have parent 0. expanded and the depth limit of 32 stop a cycle from recursing forever,
    // and added keeps each row to one node. Rows whose parents never reach 0 are left out.
    const auto fill = [&](auto& self, std::int64_t parentId, int parentNode, int depth) -> void {
        if (depth > kMaxCircuitClassDepth || !expanded.insert(parentId).second)
            return;
        const auto [first, last] = children.equal_range(parentId);
        for (auto it = first; it != last; ++it) {
            if (added[it->second])
                continue;
            added[it->second] = true;
            const TCircuitClassRow& row = rows[it->second];
            const int node = AddNode(nodes, row.name, QVariant::fromValue<qint64>(row.id), parentNode);
            self(self, row.id, node, depth + 1);
        }
    };
    fill(fill, 0, -1, 0);
    return nodes;
}

void FillClassTree(QTreeWidget* tree, const std::vector<TClassNode>& nodes) {
    tree->clear();
    std::vector<QTreeWidgetItem*> items;
    items.reserve(nodes.size());
    for (const TClassNode& node : nodes) {
        // Relies on each parent's index being lower, so its item already exists.
        auto* item = node.parent < 0 ? new QTreeWidgetItem(tree) : new QTreeWidgetItem(items[node.parent]);
        item->setText(0, node.caption);
        item->setData(0, Qt::UserRole, node.data);
        items.push_back(item);
    }
}

int AbsoluteIndex(const QTreeWidget& tree, const QTreeWidgetItem* item) {
    int index = 0;
    for (QTreeWidgetItemIterator it(const_cast<QTreeWidget*>(&tree)); *it; ++it, ++index)
        if (*it == item)
            return index;
    // An item not in the tree answers 0, the same as the first item.
    return 0;
}

QTreeWidgetItem* ItemAtAbsoluteIndex(QTreeWidget& tree, int index) {
    QTreeWidgetItemIterator it(&tree);
    // An index past the end answers null.
    for (int i = 0; *it && i < index; ++i)
        ++it;
    return *it;
}

} // namespace zor::app
