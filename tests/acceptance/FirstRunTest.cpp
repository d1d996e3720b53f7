// A new user's first run, from the agreement to File > Exit, on the real main
// window over a fresh data folder laid out from what the build made, whatever
// a run of the program left in the program folder: Qt input on the
// widgets, drags delivered as Qt drag events, the modal dialogs and the file
// chooser answered through their seams.

#include "DrawingWindowFixture.h"
#include "EditCommands.h"
#include "FrmAgreement.h"
#include "FrmSplash.h"
#include "LibraryPanes.h"
#include "MainFrame.h"
#include "ScriptedDragRunner.h"
#include "StartSequence.h"

#include "CheckTools.h"
#include "FileText.h"

#include "dialogs/PrintDialog.h"
#include "dialogs/PrinterCatalog.h"
#include "dialogs/SetDxfLineKind.h"
#include "skin/SkinButton.h"

#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <unistd.h>

namespace zor::app::test {
namespace {

using Element = com::ComPtr<vecdraft::IElement>;
using zor::test::RunPython;
using zor::test::RunTool;

// The real catalog, with the PDF file's name answered instead of asked.
class TPdfFileAnswer final : public IPrinterCatalog {
public:
    // Binds a reference to the catalog that PrinterCatalog() returns and sends every query to it
    // except the choice of PDF file.
    explicit TPdfFileAnswer(QString file) : real_(PrinterCatalog()), file_(std::move(file)) {}
    QStringList Names() override { return real_.Names(); }
    QString DefaultName() override { return real_.DefaultName(); }
    std::optional<TPrinterInfo> Printer(const QString& name) override { return real_.Printer(name); }
    // Answers at once with the fixed path, so a print to the PDF printer writes there without a
    // chooser.
    std::optional<QString> ChoosePdfFile() override { return file_; }

private:
    IPrinterCatalog& real_;
    QString file_;
};

// Pointer input on any widget, the buttons held carried by each move.
class TPointer {
public:
    // A press reports the left button as both the changed button and the held buttons.
    void Press(QWidget* widget, QPoint at) {
        Send(widget, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
    }
    // A move carries whatever buttons the last event left held, so a move after a press drags and
    // a move before one only hovers.
    void Move(QWidget* widget, QPoint at) { Send(widget, QEvent::MouseMove, at, Qt::NoButton, held_); }
    // A release names the left button as the one that changed and leaves nothing held.
    void Release(QWidget* widget, QPoint at) { Send(widget, QEvent::MouseButtonRelease, at, Qt::LeftButton, {}); }
    // Hovers at the start point, presses, then moves in six equal steps, with the sixth landing
    // exactly on `to`, and releases there. For example, from (0,0) to (60,30) the steps are
    // (10,5), (20,10) … (60,30). A drag with from equal to to acts as a plain click.
    void Drag(QWidget* widget, QPoint from, QPoint to) {
        Move(widget, from);
        Press(widget, from);
        for (int i = 1; i <= 6; ++i)
            Move(widget, from + (to - from) * i / 6);
        Release(widget, to);
    }

private:
    // Records the held buttons first, because the next Move reads them back.
    void Send(QWidget* widget, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held) {
        held_ = held;
        // Both the widget-local point and its global position are filled in, so handlers reading
        // either one agree.
        QMouseEvent event(type, QPointF(at), widget->mapToGlobal(QPointF(at)), button, held_, {});
        QApplication::sendEvent(widget, &event);
    }
    // QFlags starts at zero, so a Move before any press holds no button.
    Qt::MouseButtons held_;
};

// The drawing windows' tests' readings of a control, shared.
struct Readings : DrawingWindowTest {
    using DrawingWindowTest::At;
    using DrawingWindowTest::IdOf;
    using DrawingWindowTest::TopLevel;
};

class FirstRunTest : public ::testing::Test {
protected:
    // Members are built before this body runs, so folder_ already exists. The body copies the
    // Data, Language and Userlib folders and Version.ini from the pristine folder into the home
    // folder, then creates the output folder.
    FirstRunTest() {
        const fs::path pristine = ZOR_PRISTINE_FOLDER;
        fs::create_directories(Home());
        for (const char* part : {"Data", "Language", "Userlib"})
            fs::copy(pristine / part, Home() / part, fs::copy_options::recursive);
        fs::copy_file(pristine / "Version.ini", Home() / "Version.ini");
        fs::create_directories(Out());
    }

    fs::path Home() const { return folder_.Path() / "home"; }
    fs::path Out() const { return folder_.Path() / "out"; }
    QString OutPath(const char* name) const { return QString::fromStdString((Out() / name).string()); }

    // Agrees with a click, keeps the agreement for next time, starts from the
    // splash; later questions take the answers given.
    void AnswerStart(std::initializer_list<QMessageBox::StandardButton> later) {
        // The agreement form is shown and its agree button clicked, as a user would do it; the
        // dialog's result is the form's own result.
        dialogs.actions[QStringLiteral("FrmAgreement")] = [](QDialog& form) {
            form.show();
            QTest::mouseClick(static_cast<TFrmAgreement&>(form).skbAgree(), Qt::LeftButton);
            return form.result();
        };
        // Yes answers the first question, which comes from the agreement. The caller's later
        // answers follow in order.
        messages.answers = {QMessageBox::Yes};
        messages.answers.insert(messages.answers.end(), later);
        // The splash's Start button is clicked to go on to the main window.
        dialogs.actions[QStringLiteral("FrmSplash")] = [](QDialog& form) {
            form.show();
            QTest::mouseClick(static_cast<TFrmSplash&>(form).BtnStart(), Qt::LeftButton);
            return form.result();
        };
    }
    // Returns the start sequence so the test keeps it alive and can call Shutdown at the end.
    std::unique_ptr<TStartSequence> Started(std::initializer_list<QMessageBox::StandardButton> later = {}) {
        AnswerStart(later);
        auto start =
            std::make_unique<TStartSequence>(TStartSequence::TOptions{.dataFolder = Home(),
                                                                      .arguments = {},
                                                                      .updates = nullptr,
                                                                      .openDatabase = &OpenProgramSymbolDatabase,
                                                                      .registry = nullptr,
                                                                      .pristineFolder = ZOR_PRISTINE_FOLDER});
        // The tests read a nullopt result as "the program came up". start_ begins at -1, so a
        // check made without a start fails.
        start_ = start->Start();
        Idle();
        return start;
    }

    // processEvents does not deliver DeferredDelete, so each round also sends those; three rounds
    // also let events posted by earlier handlers run.
    static void Idle() {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
    // Looks up the command's action by its name.
    static QAction* Item(TFrmMain& main, const char* name) {
        return main.EditCommands()->Item(QString::fromLatin1(name));
    }
    // Clicks a tool bar's button as the user does.
    static void ClickButton(TFrmMain& main, const char* toolBar, const char* name) {
        // Helpers that use ASSERT_* return early on failure, so callers wrap them in
        // ASSERT_NO_FATAL_FAILURE to stop the test too.
        QToolBar* bar = main.Frame()->ToolBar(QString::fromLatin1(toolBar));
        ASSERT_TRUE(bar) << toolBar;
        // The button is the widget the tool bar made for the action, so the click goes through the
        // same path as a user's.
        QWidget* button = bar->widgetForAction(Item(main, name));
        ASSERT_TRUE(button && button->isVisible()) << name;
        QTest::mouseClick(button, Qt::LeftButton);
    }
    // Opens the class tree down to the leaf of classId and clicks it.
    static void ClickClass(QTreeWidget* tree, const QString& classId) {
        // Takes the first item with that id in its user data that has no children.
        QTreeWidgetItem* leaf = nullptr;
        for (QTreeWidgetItemIterator it(tree); *it && !leaf; ++it)
            if ((*it)->data(0, Qt::UserRole) == classId && (*it)->childCount() == 0)
                leaf = *it;
        ASSERT_TRUE(leaf) << classId.toStdString();
        // Collapsed ancestors would give the leaf an empty visual rect, so every ancestor is
        // opened before scrolling and clicking.
        for (QTreeWidgetItem* up = leaf->parent(); up; up = up->parent())
            up->setExpanded(true);
        tree->scrollToItem(leaf);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(leaf).center());
        // The click must have made the leaf current, which is what the panes react to.
        ASSERT_EQ(tree->currentItem(), leaf);
    }
    // Drags the list's item of that name with the mouse onto window's view at world point (x, y).
    void DragSymbol(TLibraryPanes& panes, TFrmDrawCAD& window, const QString& name, double x, double y) {
        QListWidget* list = panes.ListView1;
        QListWidgetItem* item = nullptr;
        for (int i = 0; i < list->count() && !item; ++i)
            if (list->item(i)->text() == name)
                item = list->item(i);
        ASSERT_TRUE(item) << name.toStdString();
        // The drag itself runs through the scripted runner. It moves over three points toward the
        // target view and ends on the widget point of world (x, y).
        auto runner = std::make_shared<dragdrop::test::ScriptedDragRunner>();
        runner->Target = window.Host().View();
        const QPoint at = Readings::At(window.Control(), x, y);
        runner->Path = {at - QPoint(30, 20), at - QPoint(10, 5), at};
        panes.SetDragRunner(runner);
        list->scrollToItem(item);
        const QPoint from = list->visualItemRect(item).center();
        pointer_.Press(list->viewport(), from);
        // Moving past the start-drag distance with the button held starts the list's drag. The
        // release comes after, at the start point.
        pointer_.Move(list->viewport(), from + QPoint(QApplication::startDragDistance() + 4, 0));
        pointer_.Release(list->viewport(), from);
        // An empty Answers list means no drag began. The last answer's first field tells whether
        // the final drop was accepted.
        ASSERT_FALSE(runner->Answers.empty()) << "no drag started";
        EXPECT_TRUE(runner->Answers.back().first) << "the drop was refused";
    }

    // Keeps the order of Readings::TopLevel, so callers can index the results.
    static std::vector<Element> OfKind(vecdraft::IVecdraft& control, vecdraft::TxElementType kind) {
        std::vector<Element> found;
        for (auto& element : Readings::TopLevel(control))
            if (KindOf(*element.Get()) == kind)
                found.push_back(element);
        return found;
    }
    static QString Code(vecdraft::IElement& element) {
        return PropertyText(*PropertiesOf(element).Get(), GPropertyCode);
    }
    // Where the element's connection points are, which it keeps relative to its centre.
    static std::vector<vecdraft::TxCADPoint> Ports(vecdraft::IElement& element) {
        // Connection points come back relative to the centre, so each one gets the centre added: a
        // port at (-5, 10) on a centre of (120, 100) lies at (115, 110).
        vecdraft::TxCADPoint centre{};
        Check(element.get_Center(&centre));
        com::ComPtr<vecdraft::IPoints> points;
        Check(element.get_ConnectionPoints(points.Put()));
        std::int32_t count = 0;
        Check(points->get_Count(&count));
        std::vector<vecdraft::TxCADPoint> ports(static_cast<std::size_t>(count));
        for (std::int32_t i = 0; i < count; ++i)
            Check(points->get_Items(i, &ports[static_cast<std::size_t>(i)]));
        for (auto& port : ports)
            port = {port.x + centre.x, port.y + centre.y, 0};
        return ports;
    }
    // Pending paints run first. The grab is turned into RGB32 so that two pictures compare pixel
    // for pixel.
    static QImage Sheet(TFrmDrawCAD& window) {
        Idle();
        return window.Host().View()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }

    // Declared first, because later members take paths inside it.
    zor::test::TempFolder folder_{"zor_first_run"};
    // Points the registry at a file inside the temporary folder for the whole test.
    zor::test::ScopedEnv registryEnv_{"ZORDRAW_REGISTRY", (folder_.Path() / "registry.reg").c_str()};
    TLanguageFolderScope languages_{folder_.Path() / "home" / "Language"};
    // Each scripted answerer is declared before the scope that installs it, so it outlives that
    // scope.
    TScriptedDialogs dialogs;
    TModalDialogRunnerScope dialogScope_{dialogs};
    TScriptedMessages messages;
    TMessageBoxRunnerScope messageScope_{messages};
    TScriptedFileDialogs files;
    TFileDialogsScope filesScope_{files};
    // PDF output goes to the output folder as drawing.pdf.
    TPdfFileAnswer catalog_{OutPath("drawing.pdf")};
    TPrinterCatalogScope catalogScope_{catalog_};
    TPointer pointer_;
    std::optional<int> start_ = -1;
};

TEST_F(FirstRunTest, FromTheAgreementToExit) {
    // 1. Start.
    auto start = Started();
    // The program must reach its main window.
    ASSERT_EQ(start_, std::nullopt) << "the program did not come up";
    TFrmMain& main = *start->Main();
    // The agreement and the splash must be the only dialogs shown, in that order, and the
    // agreement's question the only message. The messages are then cleared, so later steps see
    // only their own.
    EXPECT_EQ(dialogs.shown, (QStringList{QStringLiteral("FrmAgreement"), QStringLiteral("FrmSplash")}));
    EXPECT_EQ(messages.texts.size(), 1u) << "the agreement's question";
    messages.texts.clear();
    ASSERT_TRUE(main.isVisible());
    EXPECT_TRUE(main.windowTitle().contains(QStringLiteral("[Diagram1-Diagram]"))) << main.windowTitle().toStdString();
    TFrmDrawCAD* window = main.ActiveDrawingWindow();
    ASSERT_TRUE(window);
    vecdraft::IVecdraft& control = window->Control();
    TLibraryPanes& panes = *main.LibraryPanes();
    ASSERT_GT(panes.TreeView1->topLevelItemCount(), 0) << "no class tree";
    // C111 must be a leaf in the class tree. Clicking it fills the symbol list, and every row must
    // have a thumbnail.
    ASSERT_NO_FATAL_FAILURE(ClickClass(panes.TreeView1, QStringLiteral("C111")));
    ASSERT_GT(panes.ListView1->count(), 0);
    for (int i = 0; i < panes.ListView1->count(); ++i)
        EXPECT_FALSE(panes.ListView1->item(i)->icon().isNull()) << "no thumbnail for row " << i;
    // A picture of the empty sheet, compared after the drop.
    const QImage empty = Sheet(*window);

    // 2. A double-acting cylinder from the list.
    ASSERT_NO_FATAL_FAILURE(DragSymbol(panes, *window, QStringLiteral("Double-acting cylinder"), 120, 160));
    // Exactly one element after the drop, carrying all the listed properties and the code A1.
    ASSERT_EQ(OfKind(control, vecdraft::etElement).size(), 1u);
    const Element cylinder = OfKind(control, vecdraft::etElement)[0];
    const auto properties = PropertiesOf(*cylinder.Get());
    for (const QString& name : {QStringLiteral("Model_Id"), QStringLiteral("Series_Id"), GPropertyCode, GPropertyName,
                                GPropertyModel, GPropertyComment, GPropertySymbolID})
        EXPECT_TRUE(HasProperty(*properties.Get(), name)) << name.toStdString();
    EXPECT_EQ(Code(*cylinder.Get()), QStringLiteral("A1"));
    EXPECT_NE(Sheet(*window), empty) << "nothing drawn where the symbol was dropped";

    // 3. A 5/2 valve from the list, below the cylinder.
    ASSERT_NO_FATAL_FAILURE(ClickClass(panes.TreeView1, QStringLiteral("C214")));
    ASSERT_NO_FATAL_FAILURE(DragSymbol(panes, *window, QStringLiteral("5/2 valve, double solenoid"), 120, 100));
    ASSERT_EQ(OfKind(control, vecdraft::etElement).size(), 2u);
    // Index 1 is taken as the valve, so this depends on the top-level order following the order of
    // the drops. The two codes must differ.
    const Element valve = OfKind(control, vecdraft::etElement)[1];
    EXPECT_EQ(Code(*valve.Get()), QStringLiteral("V1"));
    EXPECT_NE(Code(*valve.Get()), Code(*cylinder.Get()));

    // 4. A connector from the valve's port 4 (the upper left) to the cylinder's first port.
    auto valvePorts = Ports(*valve.Get());
    const auto cylinderPorts = Ports(*cylinder.Get());
    ASSERT_GE(valvePorts.size(), 5u);
    ASSERT_GE(cylinderPorts.size(), 2u);
    // The comparator puts a before b when a is higher, or at the same height and further left. Of
    // (0,10), (5,10) and (0,0), the minimum is (0,10).
    const vecdraft::TxCADPoint port4 = *std::min_element(valvePorts.begin(), valvePorts.end(), [](auto a, auto b) {
        return std::tie(b.y, a.x) < std::tie(a.y, b.x); // highest, then leftmost
    });
    const vecdraft::TxCADPoint portA = cylinderPorts[0];
    // The connect-line tool must be checked before the drag between the two ports on the view.
    ASSERT_NO_FATAL_FAILURE(ClickButton(main, "TbDrawing", "TbtnConnectLine"));
    EXPECT_TRUE(Item(main, "TbtnConnectLine")->isChecked());
    pointer_.Drag(window->Host().View(), Readings::At(control, port4.x, port4.y),
                  Readings::At(control, portA.x, portA.y));
    Idle();
    const auto connectors = OfKind(control, vecdraft::etConnector);
    ASSERT_EQ(connectors.size(), 1u);
    const auto connector = connectors[0].As<vecdraft::IConnectorElement>();
    Element begin, end;
    Check(connector->get_BeginElement(begin.Put()));
    Check(connector->get_EndElement(end.Put()));
    // The connector must be joined to the valve at its start and to the cylinder at its end.
    ASSERT_TRUE(begin && end) << "the connector is not joined at both ends";
    EXPECT_EQ(Readings::IdOf(*begin.Get()), Readings::IdOf(*valve.Get()));
    EXPECT_EQ(Readings::IdOf(*end.Get()), Readings::IdOf(*cylinder.Get()));
    com::ComPtr<vecdraft::IPoints> line;
    Check(connector->get_Points(line.Put()));
    std::int32_t count = 0;
    Check(line->get_Count(&count));
    ASSERT_GE(count, 2);
    vecdraft::TxCADPoint first{}, last{};
    Check(line->get_Items(0, &first));
    Check(line->get_Items(count - 1, &last));
    // The path keeps its first point where it is and the others from there.
    last = {first.x + last.x, first.y + last.y, 0};
    EXPECT_NEAR(first.x, port4.x, 0.01);
    EXPECT_NEAR(first.y, port4.y, 0.01);
    EXPECT_NEAR(last.x, portA.x, 0.01);
    EXPECT_NEAR(last.y, portA.y, 0.01);
    EXPECT_EQ(Code(*connectors[0].Get()), QStringLiteral("C1"));
    // After one connector the tool falls back to select.
    EXPECT_TRUE(Item(main, "TbtnSelect")->isChecked()) << "the select tool did not come back";

    // 5. A parts list; its rows name both symbols by their codes.
    Item(main, "NPartsList")->trigger();
    const auto grids = OfKind(control, vecdraft::etGrid);
    ASSERT_EQ(grids.size(), 1u);
    const QString csv = OutPath("parts.csv");
    Check(grids[0].As<vecdraft::IGridElement>()->SaveAs(csv.toStdU16String(), vecdraft::gstCSV));
    const QString rows = QString::fromStdString(zor::test::FileText(csv.toStdString()));
    EXPECT_TRUE(rows.contains(QStringLiteral("A1")) && rows.contains(QStringLiteral("V1"))) << rows.toStdString();

    // 6. Saved with the Save button under a name typed into the chooser.
    const QString saved = OutPath("MyCircuit.zord");
    // The chooser returns this path. The name it proposed, Circuit1, is recorded in
    // files.proposed.
    files.answers = {saved};
    ASSERT_NO_FATAL_FAILURE(ClickButton(main, "TbStandard", "TbtnSave"));
    EXPECT_EQ(files.proposed, QStringList{QStringLiteral("Circuit1")});
    ASSERT_TRUE(QFile::exists(saved));
    // The window's title becomes the saved path, and the save raises no message.
    EXPECT_EQ(window->windowTitle(), saved);
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join(u'\n').toStdString();
    // Nothing selected, so no grips: a click on the empty sheet.
    pointer_.Drag(window->Host().View(), Readings::At(control, 300, 40), Readings::At(control, 300, 40));
    // Fit to window gives the closed and the reopened drawing the same view, so their pictures can
    // be compared.
    Item(main, "NFittoWindow")->trigger();
    const QImage before = Sheet(*window);
    window->close();
    Idle();
    // A saved drawing closes with no question and leaves no drawing window.
    EXPECT_TRUE(messages.texts.isEmpty()) << "a question at the close of a saved drawing";
    ASSERT_TRUE(main.DrawingWindows().isEmpty());

    // 7. Reopened from the recent files.
    ASSERT_FALSE(main.RecentFileItems().isEmpty());
    QAction* recent = main.RecentFileItems()[0];
    ASSERT_TRUE(recent->isVisible());
    // The first recent file must be the drawing just saved.
    recent->trigger();
    Idle();
    window = main.ActiveDrawingWindow();
    ASSERT_TRUE(window);
    EXPECT_EQ(window->FileName(), saved);
    const QString copy = OutPath("copy.zord");
    Check(window->Control().SaveCopyToFile(copy.toStdU16String()));
    // A copy of the reopened drawing must match the saved file byte for byte.
    EXPECT_EQ(zor::test::FileText(copy.toStdString()), zor::test::FileText(saved.toStdString()));
    Item(main, "NFittoWindow")->trigger();
    const QImage after = Sheet(*window);
    EXPECT_EQ(after.size(), before.size());
    // After the same fit, the reopened drawing must look identical to the picture taken before
    // closing.
    EXPECT_TRUE(after == before) << "the reopened drawing looks different";
    vecdraft::IVecdraft& reopened = window->Control();
    ASSERT_EQ(OfKind(reopened, vecdraft::etElement).size(), 2u);

    // 8. DXF with the line types as offered, and a JPEG picture.
    dialogs.actions[QStringLiteral("FrmSetDxfLineKind")] = [](QDialog& dialog) {
        QTest::mouseClick(static_cast<TFrmSetDxfLineKind&>(dialog).BtnOk, Qt::LeftButton);
        return dialog.result();
    };
    // The answer has no extension, and drawing.dxf is expected, so the program adds the extension
    // itself.
    files.answers = {OutPath("drawing")};
    Item(main, "DXF1")->trigger();
    files.answers = {OutPath("drawing.jpg")};
    Item(main, "JPEG1")->trigger();
    ASSERT_TRUE(QFile::exists(OutPath("drawing.dxf")));
    ASSERT_TRUE(QFile::exists(OutPath("drawing.jpg")));
    // The script breaks blocks down into simple entities, counts them, gathers line and polyline
    // end points and the text strings, and reports the JPEG's format.
    if (zor::test::HasPythonModule(QStringLiteral("ezdxf")) && zor::test::HasPythonModule(QStringLiteral("PIL"))) {
        const auto read = RunPython(QStringLiteral(R"(import sys, json, ezdxf
from ezdxf import disassemble
from PIL import Image
doc = ezdxf.readfile(sys.argv[1])
ends, texts, count = [], [], 0
for e in disassemble.recursive_decompose(doc.modelspace()):
    kind = e.dxftype()
    count += 1
    if kind == 'LINE':
        ends += [list(e.dxf.start)[:2], list(e.dxf.end)[:2]]
    elif kind == 'LWPOLYLINE':
        ends += [list(p) for p in e.get_points('xy')]
    elif kind == 'POLYLINE':
        ends += [list(v.dxf.location)[:2] for v in e.vertices]
    elif kind in ('TEXT', 'MTEXT'):
        texts.append(e.dxf.text if kind == 'TEXT' else e.text)
print(json.dumps({'count': count, 'ends': ends, 'texts': texts, 'jpeg': Image.open(sys.argv[2]).format}))
)"),
                                    {OutPath("drawing.dxf"), OutPath("drawing.jpg")});
        ASSERT_TRUE(read);
        const QJsonObject dxf = QJsonDocument::fromJson(read->toUtf8()).object();
        EXPECT_EQ(dxf[QStringLiteral("jpeg")].toString(), QStringLiteral("JPEG"));
        EXPECT_GT(dxf[QStringLiteral("count")].toInt(), 20) << "too little geometry for two symbols";
        // Each connector port must match some end point within 0.01, so the DXF must use the
        // drawing's own coordinates.
        for (const auto& port : {port4, portA}) {
            bool ends = false;
            for (const QJsonValue& point : dxf[QStringLiteral("ends")].toArray())
                ends = ends || (std::abs(point[0].toDouble() - port.x) <= 0.01 &&
                                std::abs(point[1].toDouble() - port.y) <= 0.01);
            EXPECT_TRUE(ends) << "no line ends on the port at " << port.x << ", " << port.y;
        }
        const QString texts = dxf[QStringLiteral("texts")].toVariant().toStringList().join(u'|');
        EXPECT_FALSE(texts.isEmpty()) << "no parts-list texts";
        EXPECT_TRUE(texts.contains(QStringLiteral("A1"))) << texts.toStdString();
    } else {
        std::printf("SKIPPED the DXF and JPEG reading: /usr/bin/python3 lacks ezdxf or PIL\n");
    }

    // 9. Printed through the print dialog to the PDF file it offers.
    QStringList printers;
    // The dialog's offered printers are recorded, the PDF printer is chosen, and OK is pressed.
    dialogs.actions[QStringLiteral("FrmPrintDialog")] = [&printers](QDialog& shown) {
        auto& dialog = static_cast<TFrmPrintDialog&>(shown);
        dialog.FormShow();
        for (int i = 0; i < dialog.cbbPrinters->count(); ++i)
            printers << dialog.cbbPrinters->itemText(i);
        dialog.cbbPrinters->setCurrentText(kPdfPrinter);
        dialog.btnOkClick();
        return dialog.result();
    };
    ASSERT_NO_FATAL_FAILURE(ClickButton(main, "TbStandard", "TbtnPrint"));
    EXPECT_TRUE(printers.contains(kPdfPrinter)) << printers.join(u',').toStdString();
    ASSERT_TRUE(QFile::exists(OutPath("drawing.pdf")));
    // The PDF checks run only where pdfinfo is found.
    if (!QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty()) {
        const auto info = RunTool(QStringLiteral("pdfinfo"), {OutPath("drawing.pdf")});
        ASSERT_TRUE(info);
        EXPECT_TRUE(info->out.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\n"))))
            << info->out.toStdString();
        double width = 0, height = 0;
        Check(reopened.get_PageWidth(&width));
        Check(reopened.get_PageHeight(&height));
        const auto size = QRegularExpression(QStringLiteral("Page size:\\s+([\\d.]+) x ([\\d.]+)")).match(info->out);
        ASSERT_TRUE(size.hasMatch()) << info->out.toStdString();
        // Millimetres against points, either way up.
        const double w = size.captured(1).toDouble() * 25.4 / 72, h = size.captured(2).toDouble() * 25.4 / 72;
        EXPECT_TRUE((std::abs(w - width) < 1 && std::abs(h - height) < 1) ||
                    (std::abs(w - height) < 1 && std::abs(h - width) < 1))
            << info->out.toStdString() << " against " << width << " x " << height;
        // The page is rendered at 40 dpi to page.png. It must have more than 50 pixels darker than
        // mid grey.
        const auto picture = RunTool(QStringLiteral("pdftoppm"),
                                     {QStringLiteral("-r"), QStringLiteral("40"), QStringLiteral("-png"),
                                      QStringLiteral("-singlefile"), OutPath("drawing.pdf"), OutPath("page")});
        ASSERT_TRUE(picture);
        const QImage page(OutPath("page.png"));
        int ink = 0;
        for (int y = 0; y < page.height(); ++y)
            for (int x = 0; x < page.width(); ++x)
                ink += qGray(page.pixel(x, y)) < 128;
        EXPECT_GT(ink, 50) << "the printed page is blank";
    }

    // 10. File > Exit: no question, the backup gone, the layout written.
    messages.texts.clear();
    // Exit must ask nothing, remove the backup drawing and write FormInfo.ini.
    Item(main, "NExit")->trigger();
    Idle();
    EXPECT_TRUE(messages.texts.isEmpty()) << messages.texts.join(u'\n').toStdString();
    EXPECT_FALSE(main.isVisible());
    EXPECT_FALSE(fs::exists(Home() / "Bak" / "Bak.zord"));
    EXPECT_TRUE(fs::exists(Home() / "FormInfo.ini"));
    start->Shutdown();
}

TEST_F(FirstRunTest, BadInputIsRefusedAndLeavesTheDrawingAsItWas) {
    // A damaged symbol library: the program starts, names it once, and takes
    // the starter library back when asked.
    const fs::path library = Home() / "Data" / "SymbolDB.sqlite";
    // The symbol database is overwritten with plain text before the start.
    std::ofstream(library, std::ios::binary | std::ios::trunc) << "not a database";
    // One more Yes for the library's question, which takes the starter library back.
    auto start = Started({QMessageBox::Yes});
    ASSERT_EQ(start_, std::nullopt) << "the program did not come up";
    // Two messages: the agreement's first, then the one naming the damaged library.
    ASSERT_EQ(messages.texts.size(), 2u) << messages.texts.join(u'\n').toStdString(); // the agreement's, the library's
    EXPECT_TRUE(messages.texts[1].contains(QString::fromStdString(library.string()) + QStringLiteral(" is damaged")))
        << messages.texts[1].toStdString();
    // The damaged file is kept beside the library with its bytes unchanged.
    EXPECT_EQ(zor::test::FileText(fs::path(library) += ".set-aside"), "not a database");
    TFrmMain& main = *start->Main();
    TFrmDrawCAD& window = *main.ActiveDrawingWindow();
    ASSERT_NO_FATAL_FAILURE(ClickClass(main.LibraryPanes()->TreeView1, QStringLiteral("C111")));
    ASSERT_NO_FATAL_FAILURE(
        DragSymbol(*main.LibraryPanes(), window, QStringLiteral("Double-acting cylinder"), 100, 100));
    const QString saved = OutPath("good.zord");
    files.answers = {saved};
    // The drawing is saved as good.zord. A connector is then added through the control without
    // saving, and a copy written as unsaved.zord is the reference for "unchanged".
    Item(main, "NSave")->trigger();
    ASSERT_TRUE(QFile::exists(saved));
    com::ComPtr<vecdraft::IConnectorElement> added;
    Check(window.Control().DrawConnector({10, 10, 0}, {60, 10, 0}, added.Put()));
    const std::string unsaved = OutPath("unsaved.zord").toStdString();
    Check(window.Control().SaveCopyToFile(QString::fromStdString(unsaved).toStdU16String()));

    // Where a save cannot write: a read-only folder (root writes there, so a file in the way instead).
    const fs::path readOnly = Out() / "readonly";
    fs::create_directories(readOnly);
    // Root ignores folder permissions. For root, the path goes below a regular file instead, which
    // can never hold a file.
    fs::permissions(readOnly, fs::perms::owner_read | fs::perms::owner_exec);
    std::ofstream(Out() / "afile") << "a file where a folder should be";
    const QString unwritable =
        QString::fromStdString((::geteuid() == 0 ? Out() / "afile" / "x.zord" : readOnly / "x.zord").string());
    const std::string truncated = OutPath("truncated.zord").toStdString();
    {
        // The first half of a good drawing's bytes, for an open that must fail.
        const std::string bytes = zor::test::FileText(saved.toStdString());
        std::ofstream(truncated, std::ios::binary) << bytes.substr(0, bytes.size() / 2);
    }
    struct Case {
        const char* what;
        const char* item;
        QString answer;
    } const cases[] = {
        {"a truncated drawing opened", "NOpen", QString::fromStdString(truncated)},
        {"saved where nothing can be written", "NSaveAS", unwritable},
    };
    const bool maximized = window.isMaximized();
    const QString title = main.windowTitle();
    // Each failure must raise exactly one message and keep the single window, its file name, its
    // maximized state and the main title. The drawing must stay marked changed and match
    // unsaved.zord, and nothing may appear at the unwritable path.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        messages.texts.clear();
        files.answers = {c.answer};
        Item(main, c.item)->trigger();
        Idle();
        EXPECT_EQ(messages.texts.size(), 1u) << "one error";
        EXPECT_EQ(main.DrawingWindows().size(), 1);
        ASSERT_EQ(main.ActiveDrawingWindow(), &window);
        EXPECT_EQ(window.FileName(), saved);
        EXPECT_EQ(window.isMaximized(), maximized) << "shown otherwise than before";
        EXPECT_EQ(main.windowTitle().toStdString(), title.toStdString());
        EXPECT_TRUE(window.IsChanged());
        const std::string now = OutPath("now.zord").toStdString();
        Check(window.Control().SaveCopyToFile(QString::fromStdString(now).toStdU16String()));
        EXPECT_EQ(zor::test::FileText(now), zor::test::FileText(unsaved)) << "the drawing changed";
        EXPECT_FALSE(QFile::exists(c.answer) && c.answer == unwritable);
    }
    // Write permission is given back so the temporary folder can be removed.
    fs::permissions(readOnly, fs::perms::owner_all);
    // No is queued for exit, where the drawing still holds unsaved changes.
    messages.answers = {QMessageBox::No};
    Item(main, "NExit")->trigger();
    Idle();
}

} // namespace
} // namespace zor::app::test
