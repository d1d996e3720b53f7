#pragma once

#include <QMetaObject>

#include <functional>

class QScrollBar;
class QWidget;

namespace zor {

// Scroll codes of a scroll message.
inline constexpr int SB_LINEUP = 0;
inline constexpr int SB_LINEDOWN = 1;
inline constexpr int SB_PAGEUP = 2;
inline constexpr int SB_PAGEDOWN = 3;
inline constexpr int SB_THUMBPOSITION = 4;
inline constexpr int SB_THUMBTRACK = 5;
inline constexpr int SB_TOP = 6;
inline constexpr int SB_BOTTOM = 7;
inline constexpr int SB_ENDSCROLL = 8;

// Drives one scroll bar of a window in world units. Steps and the page shown
// are divided by the view's display scale. Positions from scrolling are not
// clamped to the range: the view may be panned past the page.
class TCtrlScrollBar {
public:
    using TScrollEvent = std::function<void(int newPosition)>;

    // kind: 0 horizontal, 1 vertical. The bar is a child of owner, which
    // places it.
    TCtrlScrollBar(QWidget& owner, int kind);
    ~TCtrlScrollBar();
    TCtrlScrollBar(const TCtrlScrollBar&) = delete;
    TCtrlScrollBar& operator=(const TCtrlScrollBar&) = delete;

    TScrollEvent OnScroll;
    int SmallChange = 64;
    int LargeChange = 128;

    int GetKind() const { return kind_; }
    int GetPosition() const { return position_; }
    int GetMin() const { return min_; }
    int GetMax() const { return max_; }
    int GetPage() const { return page_; }
    double GetScale() const { return scale_; }
    int GetLastDelta() const { return lastDelta_; }
    int GetUpdateCount() const { return updateCount_; }
    // The page the bar shows (its thumb size).
    int GetShownPage() const { return shownPage_; }
    QScrollBar& Bar() { return *bar_; }

    // While updates are held, OnScroll is not called.
    void BeginUpdate() { ++updateCount_; }
    void EndUpdate() { --updateCount_; }

    void SetParams(int position, int min, int max);
    void SetPosition(int position) { SetParams(position, min_, max_); }
    void SetMin(int min) { SetParams(position_, min, max_); }
    void SetMax(int max) { SetParams(position_, min_, max); }
    void SetPage(int page);
    void SetScale(double scale);

    // One scroll message (an SB_ code; position for the thumb codes).
    void ScrollMessage(int code, int position);

private:
    // A scale of 0 (not set yet) or less steps as scale 1.
    double StepScale() const;
    void ShowRange();
    void OnAction(int action);

    QScrollBar* bar_;
    QMetaObject::Connection actionConnection_;
    int kind_;
    int position_ = 0;
    int min_ = 0;
    int max_ = 100;
    int page_ = 10;
    int shownPage_ = 10;
    int lastDelta_ = 0;
    int updateCount_ = 0;
    double scale_ = 0;
};

} // namespace zor
