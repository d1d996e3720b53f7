// The pointer and the keys on the drawings, and the context menus they open.

#include "WalkActions.h"

#include "WalkAnswers.h"
#include "WalkDrawings.h"
#include "WalkInput.h"
#include "WalkRandom.h"

#include "DrawingHost.h"
#include "FrmMain.h"

#include <QAction>
#include <QApplication>
#include <QMenu>

namespace zor::app::walk {

namespace {

// weight is the key's share in PickKey: the weights add up to 86, so Delete comes 12 times in 86.
struct TNamedKey {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int weight;
};

// The keys users press on a drawing: deleting, nudging, the edit
// shortcuts, cancelling and confirming.
const TNamedKey kKeys[] = {
    {"Delete", Qt::Key_Delete, {}, 12},         {"Left", Qt::Key_Left, {}, 4},
    {"Right", Qt::Key_Right, {}, 4},            {"Up", Qt::Key_Up, {}, 4},
    {"Down", Qt::Key_Down, {}, 4},              {"Shift+Left", Qt::Key_Left, Qt::ShiftModifier, 2},
    {"Ctrl+Up", Qt::Key_Up, Qt::ControlModifier, 2}, {"Escape", Qt::Key_Escape, {}, 8},
    {"Return", Qt::Key_Return, {}, 6},          {"Ctrl+Z", Qt::Key_Z, Qt::ControlModifier, 10},
    {"Ctrl+Y", Qt::Key_Y, Qt::ControlModifier, 5}, {"Ctrl+C", Qt::Key_C, Qt::ControlModifier, 5},
    {"Ctrl+X", Qt::Key_X, Qt::ControlModifier, 4}, {"Ctrl+V", Qt::Key_V, Qt::ControlModifier, 6},
    {"Ctrl+A", Qt::Key_A, Qt::ControlModifier, 4}, {"Ctrl+S", Qt::Key_S, Qt::ControlModifier, 2},
    {"Ctrl+N", Qt::Key_N, Qt::ControlModifier, 1}, {"Tab", Qt::Key_Tab, {}, 1},
    {"Backspace", Qt::Key_Backspace, {}, 2},
};

// The name must match exactly, case included; an unknown name gives null, which RunKey reports as
// a failed step.
const TNamedKey* KeyNamed(const QString& name) {
    for (const TNamedKey& key : kKeys)
        if (name == QLatin1StringView(key.name))
            return &key;
    return nullptr;
}

// Matched as substrings, so a word holding both gives both modifiers and an empty word gives none.
Qt::KeyboardModifiers ModifiersOf(const QString& word) {
    Qt::KeyboardModifiers modifiers;
    if (word.contains(QLatin1StringView("shift")))
        modifiers |= Qt::ShiftModifier;
    if (word.contains(QLatin1StringView("ctrl")))
        modifiers |= Qt::ControlModifier;
    return modifiers;
}

// One decimal keeps recorded steps short: 12.34 is written "12.3".
QString Number(double value) {
    return QString::number(value, 'f', 1);
}

// A view 4 pixels or less across is skipped, since PickPoint and Away work inside a 2-pixel inset.
bool Usable(const TWalkDrawing& drawing) {
    return drawing.view && drawing.view->isVisible() && drawing.view->width() > 4 && drawing.view->height() > 4;
}

// A world point on the drawing a user would point at: on an element (its
// middle, or near a corner where grips sit) or anywhere on the visible paper.
std::optional<QPointF> PickPoint(const TWalkDrawing& drawing, TWalkRandom& random) {
    const QRect visible = drawing.view->rect().adjusted(2, 2, -2, -2);
    const std::vector<vecdraft::TxCADRect> rects = ElementRects(*drawing.control);
    // Up to four tries, each going on only on a 65% roll, to hit an element that is in view; then
    // any pixel of the paper.
    for (int attempt = 0; attempt < 4 && !rects.empty() && random.Percent(65); ++attempt) {
        const vecdraft::TxCADRect& r = rects[static_cast<std::size_t>(random.Below(int(rects.size())))];
        const double left = std::min(r.LeftTop.x, r.RightBottom.x), right = std::max(r.LeftTop.x, r.RightBottom.x);
        const double low = std::min(r.LeftTop.y, r.RightBottom.y), high = std::max(r.LeftTop.y, r.RightBottom.y);
        QPointF at;
        // A quarter of the tries take a corner; the rest a point 20% to 80% across each side, so
        // for x from 0 to 100 a roll of 30 gives 30.
        if (random.Percent(25))
            at = {random.Percent(50) ? left : right, random.Percent(50) ? low : high};
        else
            at = {left + (right - left) * random.Between(20, 80) / 100.0, low + (high - low) * random.Between(20, 80) / 100.0};
        // A point that maps outside the inset is tried again rather than used.
        if (visible.contains(WindowPoint(*drawing.control, at.x(), at.y())))
            return at;
    }
    const QPoint pixel(visible.left() + random.Below(visible.width()), visible.top() + random.Below(visible.height()));
    double x = 0, y = 0, z = 0;
    Check(drawing.control->WindowToWorld(pixel.x(), pixel.y(), &x, &y, &z));
    return QPointF(x, y);
}

// A point some way from another on the same drawing, still in view.
QPointF Away(const TWalkDrawing& drawing, QPointF from, TWalkRandom& random) {
    const QRect visible = drawing.view->rect().adjusted(2, 2, -2, -2);
    const QPoint start = WindowPoint(*drawing.control, from.x(), from.y());
    // Up to 160 pixels across and 120 down from the start, clamped back into the inset.
    QPoint end = start + QPoint(random.Between(-160, 160), random.Between(-120, 120));
    end.setX(std::clamp(end.x(), visible.left(), visible.right()));
    end.setY(std::clamp(end.y(), visible.top(), visible.bottom()));
    double x = 0, y = 0, z = 0;
    Check(drawing.control->WindowToWorld(end.x(), end.y(), &x, &y, &z));
    return {x, y};
}

QString ModifierWord(TWalkRandom& random) {
    const int roll = random.Below(100);
    // 12% shift, 8% ctrl, otherwise no modifier.
    return roll < 12 ? QStringLiteral("shift") : roll < 20 ? QStringLiteral("ctrl") : QString();
}

} // namespace

std::optional<TWalkStep> TWalkActions::PickSheet(TFrmMain& main, TWalkRandom& random) {
    std::vector<TWalkDrawing> drawings = Drawings(main);
    std::erase_if(drawings, [](const TWalkDrawing& d) { return !Usable(d); });
    if (drawings.empty())
        return std::nullopt;
    const TWalkDrawing& drawing = drawings[static_cast<std::size_t>(random.Below(int(drawings.size())))];
    const std::optional<QPointF> at = PickPoint(drawing, random);
    if (!at)
        return std::nullopt;
    // Every pointer step starts with the drawing's name and a world point, so replay finds the
    // spot again after the view scrolls or zooms.
    const QStringList here{drawing.name, Number(at->x()), Number(at->y())};
    // Below 32 click, 32 to 63 drag, 64 to 75 double click, 76 to 95 context menu; 96 and up drags
    // into another drawing, or opens the menu when there is only one drawing.
    const int roll = random.Below(100);
    TWalkStep step;
    if (roll < 32) {
        step = {QStringLiteral("click"), here, {}};
    } else if (roll < 64) {
        const QPointF to = Away(drawing, *at, random);
        step = {QStringLiteral("drag"), here + QStringList{Number(to.x()), Number(to.y())}, {}};
    } else if (roll < 76) {
        step = {QStringLiteral("dclick"), here, {}};
    } else if (roll < 96 || drawings.size() < 2) {
        return TWalkStep{QStringLiteral("popup"), here, {}};
    } else {
        const TWalkDrawing& other = drawings[static_cast<std::size_t>(random.Below(int(drawings.size())))];
        const std::optional<QPointF> to = PickPoint(other, random);
        // Picking the same drawing again gives no step.
        if (!to || other.name == drawing.name)
            return std::nullopt;
        return TWalkStep{QStringLiteral("xdrag"), here + QStringList{other.name, Number(to->x()), Number(to->y())}, {}};
    }
    // The modifier is the last word: index 3 for a click or double click, 5 for a drag, where
    // RunSheet reads it.
    if (const QString modifier = ModifierWord(random); !modifier.isEmpty())
        step.words << modifier;
    return step;
}

bool TWalkActions::RunSheet(TFrmMain& main, const TWalkStep& step) {
    const std::optional<TWalkDrawing> drawing = DrawingNamed(main, step.Word(0));
    if (!drawing || !Usable(*drawing))
        return false;
    // World points are turned into the view's current pixels, so the step hits the recorded point
    // in the drawing.
    const QPoint at = WindowPoint(*drawing->control, step.Word(1).toDouble(), step.Word(2).toDouble());
    QWidget* view = drawing->view;
    if (step.verb == u"click") {
        TWalkInput::Click(view, at, Qt::LeftButton, ModifiersOf(step.Word(3)));
    } else if (step.verb == u"dclick") {
        TWalkInput::DoubleClick(view, at, ModifiersOf(step.Word(3)));
    } else if (step.verb == u"drag") {
        const QPoint to = WindowPoint(*drawing->control, step.Word(3).toDouble(), step.Word(4).toDouble());
        TWalkInput::Drag(view, at, to, ModifiersOf(step.Word(5)));
    } else {
        const std::optional<TWalkDrawing> target = DrawingNamed(main, step.Word(3));
        if (!target || !Usable(*target))
            return false;
        const QPoint to = WindowPoint(*target->control, step.Word(4).toDouble(), step.Word(5).toDouble());
        // Across windows: the pointer leaves one view and ends over the other.
        using K = TWalkInput::TKind;
        // Two small moves in the first view, then over the target 4 pixels off the point, onto it,
        // and released there.
        TWalkInput::Play({{K::Move, view, at},
                          {K::Press, view, at, Qt::LeftButton},
                          {K::Move, view, at + QPoint(6, 6)},
                          {K::Move, view, at + QPoint(12, 12)},
                          {K::Move, target->view, to + QPoint(4, 4)},
                          {K::Move, target->view, to},
                          {K::Release, target->view, to, Qt::LeftButton}});
    }
    return true;
}

bool TWalkActions::RunPopup(TFrmMain& main, const TWalkStep& step) {
    const std::optional<TWalkDrawing> drawing = DrawingNamed(main, step.Word(0));
    if (!drawing || !Usable(*drawing))
        return false;
    const QPoint at = WindowPoint(*drawing->control, step.Word(1).toDouble(), step.Word(2).toDouble());
    // The menu, if any, is then found as the active popup.
    TWalkInput::Click(drawing->view, at, Qt::RightButton);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (!menu)
        return true; // a view may open no menu, as during a preview
    return ChooseInPopup(*menu);
}

bool TWalkActions::ChooseInPopup(QMenu& menu) {
    QList<QAction*> items;
    QList<QMenu*> menus{&menu};
    // Breadth first: submenus are appended while the list is walked, so an index loop is used
    // rather than a range-for.
    for (int i = 0; i < menus.size(); ++i) {
        // A submenu fills its items as it opens.
        if (menus[i] != &menu)
            emit menus[i]->aboutToShow();
        for (QAction* item : menus[i]->actions()) {
            if (!item->isVisible() || !item->isEnabled() || item->isSeparator())
                continue;
            if (item->menu())
                menus << item->menu();
            else
                items << item;
        }
    }
    const QStringList words = answers_.Answer(QStringLiteral("item"), [&] {
        // With no items the answer is always "none"; otherwise 8% of new answers choose nothing.
        if (items.isEmpty() || answers_.Random().Percent(8))
            return QStringList{QStringLiteral("none")};
        return QStringList{items[answers_.Random().Below(int(items.size()))]->objectName()};
    });
    QAction* chosen = nullptr;
    for (QAction* item : items)
        if (item->objectName() == words.value(0))
            chosen = item;
    // Every open popup is closed before the item runs, so it runs with no menu loop open.
    while (QWidget* popup = QApplication::activePopupWidget())
        popup->close();
    if (chosen && chosen->isEnabled())
        chosen->trigger();
    // A recorded item this menu does not offer was not run here.
    return chosen || words.value(0) == u"none";
}

// A weighted pick: each key's weight is taken off the roll until the roll falls within one. A roll
// of 30 passes Delete and the four arrows (28), leaves 2, passes Shift+Left (2 < 2 fails) and
// lands on Ctrl+Up; the key is rolled even when the step becomes typing, so a seed's sequence of
// draws does not change.
std::optional<TWalkStep> TWalkActions::PickKey(TFrmMain& main, TWalkRandom& random) {
    int total = 0;
    for (const TNamedKey& key : kKeys)
        total += key.weight;
    int roll = random.Below(total);
    const TNamedKey* chosen = &kKeys[0];
    for (const TNamedKey& key : kKeys) {
        if (roll < key.weight) {
            chosen = &key;
            break;
        }
        roll -= key.weight;
    }
    std::vector<TWalkDrawing> drawings = Drawings(main);
    std::erase_if(drawings, [](const TWalkDrawing& d) { return !Usable(d); });
    // Mostly to a drawing the user clicked into; sometimes wherever the focus is.
    const QString target = drawings.empty() || random.Percent(20)
                               ? QStringLiteral("-")
                               : drawings[static_cast<std::size_t>(random.Below(int(drawings.size())))].name;
    // 6% of key steps type a short text instead.
    if (random.Percent(6))
        return TWalkStep{QStringLiteral("type"), {target, random.Percent(50) ? QStringLiteral("Ab1") : QStringLiteral("x y")}, {}};
    return TWalkStep{QStringLiteral("key"), {target, QString::fromLatin1(chosen->name)}, {}};
}

bool TWalkActions::RunKey(TFrmMain& main, const TWalkStep& step) {
    QWidget* receiver = &main;
    if (step.Word(0) != u"-") {
        const std::optional<TWalkDrawing> drawing = DrawingNamed(main, step.Word(0));
        if (!drawing || !Usable(*drawing))
            return false;
        // The user clicked into the drawing first.
        TWalkInput::Activate(drawing->view);
        // Focus given as by a mouse click, as a user clicking into the drawing would.
        drawing->view->setFocus(Qt::MouseFocusReason);
        receiver = drawing->view;
    } else if (QWidget* focus = QApplication::focusWidget()) {
        receiver = focus;
    }
    if (step.verb == u"type") {
        for (const QChar c : step.Word(1)) {
            // Qt's letter and digit keys equal their uppercase codes, so each character is sent as
            // its uppercase key, with Shift for capitals: "Ab1" sends A with Shift, B, then 1.
            const Qt::Key key = c == u' ' ? Qt::Key_Space : Qt::Key(c.toUpper().unicode());
            TWalkInput::Key(receiver, key, c.isUpper() ? Qt::ShiftModifier : Qt::KeyboardModifiers{});
        }
        return true;
    }
    const TNamedKey* key = KeyNamed(step.Word(1));
    if (!key)
        return false;
    TWalkInput::Key(receiver, key->key, key->modifiers);
    return true;
}

} // namespace zor::app::walk
