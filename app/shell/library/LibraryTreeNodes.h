#pragma once

#include <QObject>
#include <QPointer>
#include <QTreeWidget>

namespace zor::app {

// The library trees' images: 0 a closed folder, 1 an open one. A node's
// image and selected image are kept in these roles and shown by its icon.
inline constexpr int kTreeImageRole = Qt::UserRole + 1;
inline constexpr int kTreeSelectedImageRole = Qt::UserRole + 2;
void SetNodeImages(QTreeWidgetItem* node, int image, int selectedImage);
// Expanding shows the open folder, collapsing the closed one.
void FollowExpansion(QTreeWidget* tree);

// The one highlighted leaf of all library trees. A tree that is cleared or
// loses rows forgets it, so a refilled tree never has a freed node written to.
class TRememberedTreeNode : public QObject {
public:
    void Watch(QTreeWidget* tree);
    // The remembered node goes back to the closed folder; leaf shows the open one and is remembered.
    void Highlight(QTreeWidget* tree, QTreeWidgetItem* leaf);
    QTreeWidgetItem* Node() const { return tree_ ? node_ : nullptr; }

private:
    void Forget(const QObject* tree);

    // Compared as a plain object: a tree may be forgotten while it is destroyed.
    QPointer<QObject> tree_;
    QTreeWidgetItem* node_ = nullptr;
};

} // namespace zor::app
