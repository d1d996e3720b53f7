#pragma once

namespace zor::app {

// One seam of the programs: the real implementation unless a scope set
// another for as long as it lives. Each seam's .cpp defines Slot with its
// real implementation.
template <class Interface>
class TSeamScope {
public:
    explicit TSeamScope(Interface& replacement) : previous_(Slot()) { Slot() = &replacement; }
    ~TSeamScope() { Slot() = previous_; }
    TSeamScope(const TSeamScope&) = delete;
    TSeamScope& operator=(const TSeamScope&) = delete;

    static Interface& Current() { return *Slot(); }

private:
    static Interface*& Slot();
    Interface* previous_;
};

} // namespace zor::app
