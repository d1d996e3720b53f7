#pragma once

#include "skin/EventGuard.h"

#include <QMetaObject>
#include <QObject>

#include <type_traits>
#include <utility>

namespace zor::app {

// A widget of ours whose connects run every handler in the error guard. Its
// connect hides QObject::connect in the class and every class derived from
// it, so an error in any handler they connect shows the error box and leaves
// the program running. The dialogs derive from one.
template <class Base>
class TGuardedConnects : public Base {
public:
    using Base::Base;

protected:
    template <class Sender, class Signal, class Receiver, class Slot>
    static QMetaObject::Connection connect(const Sender* sender, Signal signal, const Receiver* receiver, Slot slot) {
        if constexpr (std::is_member_function_pointer_v<Slot>)
            return QObject::connect(sender, signal, receiver,
                                    GuardedSlot(BoundMethod(const_cast<Receiver*>(receiver), slot)));
        else
            return QObject::connect(sender, signal, receiver, GuardedSlot(std::move(slot)));
    }
};

} // namespace zor::app
