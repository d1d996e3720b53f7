#pragma once

#include <QList>
#include <QObject>
#include <QString>

namespace zor::app {

// Qt's findChild, findChildren and qobject_cast tell classes apart by the
// meta-object that Q_OBJECT declares. Our classes declare none, so to Qt each
// is its nearest Qt base, and those calls would hand any dialog or button out
// as one of ours. These tell children apart by their C++ type.

// The children of parent that are a T, in findChildren's order.
template <class T>
QList<T*> ChildrenOfType(const QObject& parent, Qt::FindChildOptions options = Qt::FindChildrenRecursively) {
    QList<T*> found;
    for (QObject* child : parent.findChildren<QObject*>(QString(), options))
        if (auto* typed = dynamic_cast<T*>(child))
            found << typed;
    return found;
}

// The first child of parent that is a T named name; null when there is none.
template <class T>
T* ChildOfType(const QObject& parent, const QString& name,
               Qt::FindChildOptions options = Qt::FindChildrenRecursively) {
    for (QObject* child : parent.findChildren<QObject*>(name, options))
        if (auto* typed = dynamic_cast<T*>(child))
            return typed;
    return nullptr;
}

} // namespace zor::app
