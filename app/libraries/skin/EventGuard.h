#pragma once

#include <cstddef>
#include <functional>
#include <tuple>
#include <type_traits>
#include <utility>

namespace zor::app {

// Runs one command, callback or handler of an event: an error is shown in the
// error box and goes no further, so nothing is thrown through Qt's event
// dispatch (Qt's widgets are built without exceptions, and unwinding through
// them leaves their state half changed). False when it failed.
bool Guarded(const std::function<void()>& action);

// A callback of the control's events run in the error guard: its error is
// shown in the error box instead of going back to the control unseen.
template <class... Args, class Callback>
std::function<void(Args...)> GuardedCallback(Callback callback) {
    return [callback = std::move(callback)](Args... args) { Guarded([&] { callback(args...); }); };
}

namespace guard_detail {

template <class Slot, class Arguments, std::size_t... I>
constexpr bool TakesFirst(std::index_sequence<I...>) {
    return std::is_invocable_v<Slot&, std::tuple_element_t<I, Arguments>...>;
}

// How many of a signal's arguments, from the first, the slot takes: the most
// it can, as Qt's connect decides.
template <class Slot, class Arguments, std::size_t N = std::tuple_size_v<Arguments>>
constexpr std::size_t ArgumentsTaken() {
    if constexpr (TakesFirst<Slot, Arguments>(std::make_index_sequence<N>()))
        return N;
    else {
        static_assert(N > 0, "the slot cannot take the signal's arguments");
        if constexpr (N > 0)
            return ArgumentsTaken<Slot, Arguments, N - 1>();
        else
            return 0;
    }
}

} // namespace guard_detail

// The slot run in the error guard with as many of the signal's arguments as it takes.
template <class Slot>
auto GuardedSlot(Slot slot) {
    return [slot = std::move(slot)](auto&&... arguments) mutable -> void {
        auto all = std::forward_as_tuple(arguments...);
        constexpr std::size_t taken = guard_detail::ArgumentsTaken<Slot, decltype(all)>();
        Guarded([&] {
            [&]<std::size_t... I>(std::index_sequence<I...>) {
                std::invoke(slot, std::get<I>(all)...);
            }(std::make_index_sequence<taken>());
        });
    };
}

// A member function as a callable of its object, for GuardedSlot.
template <class Object, class Method>
auto BoundMethod(Object* object, Method method) {
    return [object, method](auto&&... arguments)
               -> decltype(std::invoke(method, object, std::forward<decltype(arguments)>(arguments)...)) {
        return std::invoke(method, object, std::forward<decltype(arguments)>(arguments)...);
    };
}

} // namespace zor::app
