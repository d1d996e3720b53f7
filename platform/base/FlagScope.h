#pragma once

namespace zor {

// Sets a flag for the life of the scope and gives it back its earlier value,
// also when the scope ends by an exception: the one re-entry guard of the code.
class TFlagScope {
public:
    explicit TFlagScope(bool& flag) : flag_(flag), previous_(flag) { flag_ = true; }
    ~TFlagScope() { flag_ = previous_; }
    TFlagScope(const TFlagScope&) = delete;
    TFlagScope& operator=(const TFlagScope&) = delete;

private:
    bool& flag_;
    bool previous_;
};

} // namespace zor
