/*
 * Test base that shows a main window, makes it the active window and gives short ways into it:
 * commands and items found by name, the active drawing window's control, connector sockets and
 * library symbols drawn into that control with an optional code, and the selection set and read
 * back. Each control call goes through Check, and the window is closed before it is destroyed.
 */
#pragma once

// A shown main window with its real drawing controls, and short ways to put
// elements into the active drawing, select them and read them back.

#include "EditCommands.h"
#include "ElementAccess.h"
#include "SelectionAccess.h"
#include "FrmDrawCAD.h"
#include "MainFrame.h"
#include "ShellFixture.h"

#include "database/DMSymbol.h"
#include "language/LanguageStrings.h"

#include "com/StreamToVariant.h"
#include "com/WideString.h"
#include "io/MemoryStream.h"

#include <QAction>
#include <QApplication>

namespace zor::app::test {

using vecdraft::IElement;
using vecdraft::IVecdraft;
using Element = com::ComPtr<IElement>;

class EditCommandsTest : public MainWindowShellTest {
protected:
    EditCommandsTest() : main_(Shown()) { QApplication::setActiveWindow(main_.get()); }
    // Closed while the window is still whole, then destroyed.
    ~EditCommandsTest() override {
        main_->close();
        main_.reset();
    }

    TEditCommands& Edit() const { return *main_->EditCommands(); }
    // The name must exist: Find's result is dereferenced without a check.
    TCommand& Command(const char* name) const { return *main_->Commands().Find(QString::fromLatin1(name)); }
    QAction* Item(const char* name) const { return Edit().Item(QString::fromLatin1(name)); }
    IVecdraft& Control() const { return main_->ActiveDrawingWindow()->Control(); }

    Element Socket(double x, double y, const QString& code = {}) const {
        Element socket;
        // Drawn at (x, y, 0); the code property is added only when a code is given.
        Check(Control().DrawConnectorSocket({x, y, 0}, socket.Put()));
        if (!code.isEmpty())
            AddProperty(*PropertiesOf(*socket.Get()).Get(), GPropertyCode, code);
        return socket;
    }
    // A symbol of the library the build wrote.
    Element Symbol(const char* symbolId, double x, double y, const QString& code = {}) const {
        TDMSymbol library(ZOR_PRISTINE_FOLDER);
        io::MemoryStream data;
        // Non-fatal, so a missing symbol fails the test but the drop below still runs.
        EXPECT_TRUE(library.OpenDatabases() && library.LoadSymbolDataBySymbolID(QString::fromLatin1(symbolId), data));
        // The symbol's data becomes the control's template, and Drop places a copy of it at (x,
        // y), handing back the new element.
        Check(Control().SetTempletElement(com::StreamToVariant(data), nullptr, vecdraft::etElement));
        Element symbol;
        Check(Control().Drop({x, y, 0}, symbol.Put()));
        if (!code.isEmpty())
            AddProperty(*PropertiesOf(*symbol.Get()).Get(), GPropertyCode, code);
        return symbol;
    }
    void Select(std::initializer_list<IElement*> elements) const {
        // Deselecting names any element.
        Check(Control().Select(*elements.begin(), vecdraft::saDeselectAll));
        for (IElement* element : elements)
            Check(Control().Select(element, vecdraft::saSelect));
    }
    std::vector<Element> Selected() const {
        com::ComPtr<vecdraft::IElements> selection;
        Check(Control().get_Selection(selection.Put()));
        std::vector<Element> elements;
        for (std::int32_t i = 0; i < CountOf(*selection.Get()); ++i)
            elements.push_back(ItemOf(*selection.Get(), i));
        return elements;
    }
    static QString Code(IElement& element) { return PropertyText(*PropertiesOf(element).Get(), GPropertyCode); }

    std::unique_ptr<TFrmMain> main_;
};

} // namespace zor::app::test
