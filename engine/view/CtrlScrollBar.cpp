/*
 * Maps a range, page and position in world units onto a Qt scroll bar and turns the bar's actions
 * into scroll messages. Each action goes through ScrollMessage, which works out the next position
 * from SmallChange or LargeChange divided by the display scale, records the delta, calls OnScroll
 * unless updates are held, and stores the result through SetPosition. ShowRange rebuilds Qt's
 * range from min_, max_ and shownPage_, because Qt's maximum is the thumb's last position rather
 * than the end of the range. SetPage and SetScale keep shownPage_, the thumb size, in step with
 * page_ and the scale.
 */
#include "view/CtrlScrollBar.h"

#include "model/math/DeviceRounding.h"

#include <QScrollBar>

#include <algorithm>
#include <climits>
#include <cmath>

namespace zor {

namespace {

// Subtracts in 64 bits so the widest int range cannot overflow: min INT_MIN and max INT_MAX give
// 4294967295.
long long Span(int min, int max) {
    return static_cast<long long>(max) - min;
}

} // namespace

// Kind 0 gives a horizontal bar and any other value a vertical one; the bar has owner as its Qt
// parent, so Qt deletes it with the owner and this destructor does not.
TCtrlScrollBar::TCtrlScrollBar(QWidget& owner, int kind)
    : bar_(new QScrollBar(kind == 0 ? Qt::Horizontal : Qt::Vertical, &owner)), kind_(kind) {
    ShowRange();
    actionConnection_ =
        QObject::connect(bar_, &QAbstractSlider::actionTriggered, bar_, [this](int action) { OnAction(action); });
}

TCtrlScrollBar::~TCtrlScrollBar() {
    // The bar can outlive this object, so the connection is cut before an action could reach a
    // destroyed OnAction.
    QObject::disconnect(actionConnection_);
}

double TCtrlScrollBar::StepScale() const {
    return scale_ > 0 ? scale_ : 1.0;
}

void TCtrlScrollBar::ShowRange() {
    // A bar's thumb reaches Max - Page + 1 at most; Qt's maximum is the
    // thumb's last position.
    const int page = std::max(shownPage_, 0);
    // With min 0, max 100 and page 10, last is 91, so Qt's range is 0..91 and a thumb of 10 ends
    // at 100; page 0 gives last 100, and a page wider than the range cannot push last below min.
    const long long last = std::max(static_cast<long long>(max_) - std::max(page - 1, 0), static_cast<long long>(min_));
    bar_->setPageStep(page);
    bar_->setRange(min_, ClampToDevice(last));
    bar_->setValue(position_);
}

void TCtrlScrollBar::SetParams(int position, int min, int max) {
    // A reversed range is ignored as a whole, position included.
    if (max < min)
        return;
    if (min != min_ || max != max_) {
        min_ = min;
        max_ = max;
        ShowRange();
    }
    // Qt's setValue clamps to its own range, while position_ keeps the unclamped value, so the
    // view can sit past the page.
    if (position != position_) {
        position_ = position;
        bar_->setValue(position);
    }
}

void TCtrlScrollBar::SetPage(int page) {
    if (page == page_)
        return;
    const long long span = Span(min_, max_);
    // A page wider than the range leaves 50 units of travel; with a range
    // under 50 that would be a negative page.
    page_ = page > span ? ClampToDevice(std::max(span - 50, 0LL)) : page;
    shownPage_ = page_;
    ShowRange();
}

void TCtrlScrollBar::SetScale(double scale) {
    if (scale == scale_)
        return;
    scale_ = scale;
    // The thumb is the page divided by the scale, capped at the range: page 200 at scale 2 shows
    // 100; at scale 0 it shows 200.
    shownPage_ = ClampToDevice(std::min(static_cast<long long>(RoundToDevice(page_ / StepScale())), Span(min_, max_)));
    ShowRange();
}

void TCtrlScrollBar::ScrollMessage(int code, int position) {
    // SmallChange 64 at scale 2 steps 32 units; at scale 0.5 it steps 128.
    const long long line = RoundToDevice(SmallChange / StepScale());
    const long long pageStep = RoundToDevice(LargeChange / StepScale());
    // Sums are taken in 64 bits so a step past the int range is clamped rather than wrapping.
    long long next = position_;
    switch (code) {
    case SB_LINEUP: next = position_ - line; break;
    case SB_LINEDOWN: next = position_ + line; break;
    case SB_PAGEUP: next = position_ - pageStep; break;
    case SB_PAGEDOWN: next = position_ + pageStep; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: next = position; break;
    case SB_TOP: next = min_; break;
    case SB_BOTTOM: next = max_; break;
    // Unknown codes, SB_ENDSCROLL among them, keep the position, set the delta to 0 and still call
    // OnScroll.
    default: break;
    }
    const int newPosition = ClampToDevice(next);
    lastDelta_ = ClampToDevice(static_cast<long long>(newPosition) - position_);
    // OnScroll runs before the position is stored, so the handler sees the old GetPosition, the
    // new position as its argument and GetLastDelta already updated.
    if (updateCount_ <= 0 && OnScroll)
        OnScroll(newPosition);
    SetPosition(newPosition);
}

void TCtrlScrollBar::OnAction(int action) {
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub: ScrollMessage(SB_LINEUP, 0); break;
    case QAbstractSlider::SliderSingleStepAdd: ScrollMessage(SB_LINEDOWN, 0); break;
    case QAbstractSlider::SliderPageStepSub: ScrollMessage(SB_PAGEUP, 0); break;
    case QAbstractSlider::SliderPageStepAdd: ScrollMessage(SB_PAGEDOWN, 0); break;
    case QAbstractSlider::SliderToMinimum: ScrollMessage(SB_TOP, 0); break;
    case QAbstractSlider::SliderToMaximum: ScrollMessage(SB_BOTTOM, 0); break;
    case QAbstractSlider::SliderMove: ScrollMessage(SB_THUMBTRACK, bar_->sliderPosition()); break;
    // Other actions leave Qt's slider as it is.
    default: return;
    }
    // Qt applies the slider position after this signal; make it ours.
    bar_->setSliderPosition(std::clamp(position_, bar_->minimum(), bar_->maximum()));
}

} // namespace zor
