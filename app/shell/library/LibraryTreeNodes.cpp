/*
 * Tree node icons follow an image index stored in item data roles, where 1 means an open folder.
 * One highlighted leaf is remembered across the watched trees. Highlight resets the previous leaf
 * before marking the new one. The leaf is forgotten when the tree holding it resets or loses rows.
 */
#include "LibraryTreeNodes.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QStyle>
#include <QTreeWidget>

namespace zor::app {

namespace {

QPixmap Folder(int image) {
    // Any index other than 1 shows a closed folder.
    const QStyle::StandardPixmap which = image == 1 ? QStyle::SP_DirOpenIcon : QStyle::SP_DirClosedIcon;
    return QApplication::style()->standardIcon(which).pixmap(16, 16);
}

} // namespace

void SetNodeImages(QTreeWidgetItem* node, int image, int selectedImage) {
    node->setData(0, kTreeImageRole, image);
    node->setData(0, kTreeSelectedImageRole, selectedImage);
    QIcon icon;
    icon.addPixmap(Folder(image), QIcon::Normal);
    icon.addPixmap(Folder(selectedImage), QIcon::Selected);
    node->setIcon(0, icon);
}

void FollowExpansion(QTreeWidget* tree) {
    QObject::connect(tree, &QTreeWidget::itemExpanded, tree, [](QTreeWidgetItem* node) { SetNodeImages(node, 1, 1); });
    QObject::connect(tree, &QTreeWidget::itemCollapsed, tree, [](QTreeWidgetItem* node) {
        SetNodeImages(node, 0, node->data(0, kTreeSelectedImageRole).toInt());
    });
}

void TRememberedTreeNode::Watch(QTreeWidget* tree) {
    QAbstractItemModel* model = tree->model();
    const QObject* object = tree;
    // Any reset or row removal in the tree, not only one touching the remembered node, forgets it
    // before the items go.
    connect(model, &QAbstractItemModel::modelAboutToBeReset, this, [this, object] { Forget(object); });
    connect(model, &QAbstractItemModel::rowsAboutToBeRemoved, this, [this, object] { Forget(object); });
}

void TRememberedTreeNode::Highlight(QTreeWidget* tree, QTreeWidgetItem* leaf) {
    if (QTreeWidgetItem* last = Node())
        SetNodeImages(last, 0, 0);
    SetNodeImages(leaf, 1, 1);
    tree_ = tree;
    node_ = leaf;
}

void TRememberedTreeNode::Forget(const QObject* tree) {
    // Only a change in the tree the node came from clears it; changes in other watched trees keep
    // it.
    if (tree_.data() == tree) {
        tree_ = nullptr;
        node_ = nullptr;
    }
}

} // namespace zor::app
