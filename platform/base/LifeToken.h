#pragma once

#include <memory>

namespace zor {

// Lets holders of a reference from outside an object's owner (a host's
// wrappers) learn whether the object still exists, without keeping it
// alive: the watch expires when the object is freed, even when another
// object later takes the same address. Made on the first watch; a copy of
// the owner gets a token of its own. Costs one word until then: every
// element of a drawing holds one, few are ever watched.
template <class T>
class TLifeToken {
public:
    TLifeToken() = default;
    TLifeToken(const TLifeToken&) noexcept {}
    TLifeToken& operator=(const TLifeToken&) noexcept { return *this; }

    std::weak_ptr<T> Watch(T& owner) {
        if (!token_)
            token_ = std::make_unique<std::shared_ptr<T>>(&owner, [](T*) {});
        return *token_;
    }

private:
    std::unique_ptr<std::shared_ptr<T>> token_;
};

} // namespace zor
