/*
 * Test support for drawing-window tests. TScriptedFileDialogs answers the program's file dialogs
 * from a queue the test fills, and it records the filters and proposed names it was asked with.
 * DrawingWindowTest builds the settings globals over the test's home folder for its own lifetime.
 * It adds helpers that draw connectors and sockets through the control and read element
 * properties. It also sends mouse events to the view, carrying the held buttons tracked in
 * buttons_, so that a press, moves and a release arrive as a real drag. RectangleData and Drop
 * work as a pair: the first fills a memory stream with a mouse-drawn rectangle's saved bytes, and
 * the second hands that stream to the control as a templet and drops it.
 */
#pragma once

// A shown main window with the program's settings objects over the test's
// data folder, scripted file dialogs, and Qt mouse input for a drawing
// window's view.

#include "ElementAccess.h"
#include "FileDialogs.h"
#include "FrmDrawCAD.h"
#include "ProgramVariant.h"
#include "ShellFixture.h"

#include "language/LanguageStrings.h"
#include "settings/SettingsGlobals.h"

#include "com/StreamToVariant.h"
#include "com/WideString.h"
#include "io/FileStream.h"
#include "io/MemoryStream.h"

#include <QApplication>
#include <QMouseEvent>

#include <deque>
#include <utility>
#include <vector>

namespace zor::app::test {

// Answers file dialogs from what the test queued and records every request, so a test can check
// both the answers used and what the program offered.
class TScriptedFileDialogs final : public IFileDialogs {
public:
    std::deque<QString> answers; // an empty answer cancels
    QStringList multiple;        // the next choice of several files, used once
    // Each call appends the filter it was given, and SaveFileName also appends its proposed
    // initial name, in call order.
    QStringList filters, proposed;

    QString OpenFileName(QWidget*, const QString& filter) override {
        filters << filter;
        return Next();
    }
    QStringList OpenFileNames(QWidget*, const QString& filter) override {
        filters << filter;
        // Hands back the prepared list and empties it, so a second call with no new list gets an
        // empty list.
        return std::exchange(multiple, {});
    }
    // The third argument is ignored; only the filter and the initial name are recorded.
    QString SaveFileName(QWidget*, const QString& filter, const QString&, const QString& initialName) override {
        filters << filter;
        proposed << initialName;
        return Next();
    }

private:
    // Pops the front answer; once the queue runs out every further dialog gets an empty string.
    QString Next() {
        if (answers.empty())
            return {};
        QString answer = answers.front();
        answers.pop_front();
        return answer;
    }
};

class DrawingWindowTest : public MainWindowShellTest {
protected:
    // The settings globals are created over the test's home folder for this fixture and freed in
    // the destructor, so each test gets a fresh set.
    DrawingWindowTest() { CreateSettingsGlobals(Home(), variant::KeepsFileHistory()); }
    ~DrawingWindowTest() override { FreeSettingsGlobals(); }

    // Also sends the posted deferred deletes, which processEvents alone doesn't deliver, so
    // objects given to deleteLater are gone and work queued for after the current event has run.
    static void Idle() {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Full path of name inside the test's home folder.
    QString PathOf(const std::string& name) const { return QString::fromStdString((Home() / name).string()); }

    // Draws a horizontal connector from x 10 to x 60 at height y and returns it through its
    // IElement interface.
    static com::ComPtr<vecdraft::IElement> Connector(vecdraft::IVecdraft& control, double y) {
        com::ComPtr<vecdraft::IConnectorElement> connector;
        Check(control.DrawConnector({10, y, 0}, {60, y, 0}, connector.Put()));
        return connector.As<vecdraft::IElement>();
    }
    // Draws a connector socket at (x, 150).
    static com::ComPtr<vecdraft::IElement> Socket(vecdraft::IVecdraft& control, double x) {
        com::ComPtr<vecdraft::IElement> socket;
        Check(control.DrawConnectorSocket({x, 150, 0}, socket.Put()));
        return socket;
    }
    // Text of the named property, read from the element's properties collection.
    static QString Value(vecdraft::IElement& element, const QString& name) {
        return PropertyText(*PropertiesOf(element).Get(), name);
    }
    static QString Code(vecdraft::IElement& element) { return Value(element, GPropertyCode); }
    // The element's property names in order.
    static QStringList PropertyNamesOf(vecdraft::IElement& element) {
        // Names are read by index from 0 to Count - 1, so the list keeps the collection's order.
        const auto properties = PropertiesOf(element);
        std::int32_t count = 0;
        Check(properties->get_Count(&count));
        QStringList names;
        for (std::int32_t i = 0; i < count; ++i) {
            com::BString name;
            Check(properties->get_Names(i, &name));
            names << QString::fromStdU16String(name);
        }
        return names;
    }
    // Keeps only elements with no parent, so members inside groups or symbols are left out; order
    // is the control's element order, and the tests take back() as the newest drawn.
    static std::vector<com::ComPtr<vecdraft::IElement>> TopLevel(vecdraft::IVecdraft& control) {
        std::vector<com::ComPtr<vecdraft::IElement>> items;
        const auto elements = ElementsOf(control);
        for (std::int32_t i = 0; i < CountOf(*elements.Get()); ++i)
            if (auto element = ItemOf(*elements.Get(), i); !HasParent(*element.Get()))
                items.push_back(element);
        return items;
    }
    static std::int32_t IdOf(vecdraft::IElement& element) {
        std::int32_t id = 0;
        Check(element.get_ID(&id));
        return id;
    }

    // The bytes of a rectangle drawn in scratch with the mouse, as a templet
    // takes them: listed in parts lists, its properties as the window gave
    // them or none.
    void RectangleData(TFrmDrawCAD& scratch, bool withProperties, io::MemoryStream& data) {
        // The drag runs from world (10, 10) to (40, 30), and the new rectangle is taken as the
        // last top-level element.
        Check(scratch.Control().SetCurrTool(u"RectangleTool"));
        Drag(scratch, {10, 10}, {40, 30});
        const auto rectangle = TopLevel(scratch.Control()).back();
        // Marked before saving, so the stored bytes carry the parts-list flag.
        Check(rectangle->put_ShowInDetailList(com::VARIANT_TRUE));
        // Emptying the collection here means the saved rectangle brings no properties into the
        // drop.
        if (!withProperties)
            Check(PropertiesOf(*rectangle.Get())->Clear());
        // The element saves to a file in the home folder; the whole file is then read back and
        // copied into data.
        const std::string file = (Home() / "rectangle.dat").string();
        Check(rectangle->SaveToFile(com::Utf8ToUtf16(file)));
        io::FileStream stored(file, io::FileStream::Mode::Read);
        // Sized from the file's length so that one read takes all of it.
        std::vector<std::uint8_t> bytes(static_cast<std::size_t>(stored.Size()));
        stored.ReadBuffer(bytes.data(), bytes.size());
        data.WriteBuffer(bytes.data(), bytes.size());
        // Rewound so that whoever reads data starts at its first byte.
        data.Seek(0);
    }
    // Sets data as the control's templet of the given kind, with properties, which the tests may
    // pass as null, and drops it at world (200, 150).
    static com::ComPtr<vecdraft::IElement> Drop(vecdraft::IVecdraft& control, io::MemoryStream& data,
                                                vecdraft::TxElementType kind, vecdraft::IProperties* properties) {
        Check(control.SetTempletElement(com::StreamToVariant(data), properties, kind));
        com::ComPtr<vecdraft::IElement> element;
        Check(control.Drop({200, 150, 0}, element.Put()));
        return element;
    }

    // Mouse input as the platform delivers it to the view, buttons held.
    void Mouse(QWidget* view, QEvent::Type type, QPoint at, Qt::MouseButton button = Qt::NoButton) {
        // A press or double click adds the button to the held set and a release removes it, so the
        // moves in between report it held, as a drag does.
        if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick)
            buttons_ |= button;
        if (type == QEvent::MouseButtonRelease)
            buttons_ &= ~button;
        // The global position comes from the view's own mapping, and no keyboard modifiers are
        // set.
        QMouseEvent event(type, QPointF(at), view->mapToGlobal(QPointF(at)), button, buttons_, {});
        QApplication::sendEvent(view, &event);
    }
    // Converts world coordinates to view pixels through the control, so points follow the
    // control's current view.
    static QPoint At(vecdraft::IVecdraft& control, double x, double y) {
        std::int32_t wx = 0, wy = 0;
        Check(control.WorldToWindow(x, y, 0, &wx, &wy));
        return {wx, wy};
    }
    void Drag(TFrmDrawCAD& window, QPointF from, QPointF to) { Drag(window.Host(), from, to); }
    void Drag(TDrawingHost& host, QPointF from, QPointF to) {
        QWidget* view = host.View();
        const QPoint a = At(host.Checked(), from.x(), from.y()), b = At(host.Checked(), to.x(), to.y());
        // A move to the start comes first, so the view knows the pointer's place before the press.
        Mouse(view, QEvent::MouseMove, a);
        Mouse(view, QEvent::MouseButtonPress, a, Qt::LeftButton);
        // Four even steps that end exactly at b: from (0, 0) to (40, 20) the moves land at (10,
        // 5), (20, 10), (30, 15) and (40, 20).
        for (int i = 1; i <= 4; ++i)
            Mouse(view, QEvent::MouseMove, a + (b - a) * i / 4);
        Mouse(view, QEvent::MouseButtonRelease, b, Qt::LeftButton);
    }
    // A move, a press and a release, all at one spot.
    void Click(TFrmDrawCAD& window, QPointF at, Qt::MouseButton button) {
        QWidget* view = window.Host().View();
        const QPoint p = At(window.Control(), at.x(), at.y());
        Mouse(view, QEvent::MouseMove, p);
        Mouse(view, QEvent::MouseButtonPress, p, button);
        Mouse(view, QEvent::MouseButtonRelease, p, button);
    }
    void DoubleClick(TFrmDrawCAD& window, QPointF at) {
        // Qt delivers a double click as press, release, double click, release; Click supplies the
        // first pair.
        Click(window, at, Qt::LeftButton);
        QWidget* view = window.Host().View();
        const QPoint p = At(window.Control(), at.x(), at.y());
        Mouse(view, QEvent::MouseButtonDblClick, p, Qt::LeftButton);
        Mouse(view, QEvent::MouseButtonRelease, p, Qt::LeftButton);
    }

    TScriptedFileDialogs files;
    // Declared after files, so it is constructed after the object it is given and destroyed before
    // it.
    TFileDialogsScope filesScope_{files};

private:
    // Buttons currently held as Mouse tracks them; a default-constructed flag set starts with
    // none.
    Qt::MouseButtons buttons_;
};

} // namespace zor::app::test
