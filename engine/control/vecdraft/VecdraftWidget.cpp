/*
 * Answers property queries about a Vecdraft view by reading the state of its Qt widget. Each body
 * runs inside Get or Run, and the value a Get lambda returns is handed back through the result
 * pointer.
 */
#include "control/vecdraft/MemberGuard.h"
#include "control/vecdraft/Vecdraft.h"

#include <QDockWidget>
#include <QLayout>
#include <QScrollBar>

namespace zor {

using com::HRESULT;
using com::VARIANT_BOOL;
using member::Get;
using member::Run;

namespace {

// The text-drawing flag for right-to-left reading.
constexpr std::int32_t kDrawTextRtlReading = 0x20000;

} // namespace

HRESULT TVecdraft::get_AlignDisabled(VARIANT_BOOL* result) {
    return Get(result, [&] {
        const QLayout* layout = View().layout();
        // A view with no layout at all reads as not disabled. Only a present layout that is
        // switched off answers true.
        return ToVariantBool(layout && !layout->isEnabled());
    });
}

HRESULT TVecdraft::get_VisibleDockClientCount(std::int32_t* result) {
    return Get(result, [&] {
        std::int32_t count = 0;
        // Only docks that are direct children are counted. A dock nested inside another widget is
        // not.
        for (const QDockWidget* dock : View().findChildren<QDockWidget*>(Qt::FindDirectChildrenOnly))
            if (dock->isVisible())
                ++count;
        return count;
    });
}

HRESULT TVecdraft::DrawTextBiDiModeFlagsReadingOnly(std::int32_t* result) {
    // Left-to-right views answer 0, so the flag is the only bit that can ever be set.
    return Get(result, [&] { return View().isRightToLeft() ? kDrawTextRtlReading : 0; });
}

HRESULT TVecdraft::InitiateAction() {
    // A Qt widget has no action link to bring up to date.
    return Run([&] { CheckAlive(); });
}

HRESULT TVecdraft::IsRightToLeft(VARIANT_BOOL* result) {
    // Both right-to-left queries read the same widget property. This one and UseRightToLeftReading
    // therefore always agree.
    return Get(result, [&] { return ToVariantBool(View().isRightToLeft()); });
}

HRESULT TVecdraft::UseRightToLeftReading(VARIANT_BOOL* result) {
    return Get(result, [&] { return ToVariantBool(View().isRightToLeft()); });
}

HRESULT TVecdraft::UseRightToLeftScrollBar(VARIANT_BOOL* result) {
    // Whatever the reading order, the answer is where the bar really is.
    return Get(result, [&] {
        TCADView& view = View();
        // The bar counts as being on the left when its x lies before the client rectangle's left
        // edge.
        return ToVariantBool(view.VertScrollBar().Bar().x() < view.ClientRect().x());
    });
}

HRESULT TVecdraft::SetSubComponent(VARIANT_BOOL isSubComponent) {
    return member::PutKept(link_, subComponent_, isSubComponent);
}

} // namespace zor
