// Cut, copy and paste through the real clipboard: where pasted copies land,
// what text and pictures become, and damaged element data refused whole.

#include "support/ServiceFixture.h"

#include "dragdrop/DragDropConst.h"
#include "model/connectors/ConnectorSocketElement.h"
#include "model/geometry/ImageGeometry.h"
#include "model/geometry/TextGeometry.h"
#include "model/ole/OleElement.h"
#include "view/DesktopOleServices.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QUrl>

#include <fstream>

#include <string>

using namespace zor;
using namespace zor::test;

namespace {

// Element blocks are read and written under the drag-and-drop element format name, so these tests
// handle the same bytes that Copy puts on the clipboard.
const QString kElementsMime = QString::fromLatin1(dragdrop::kElementsMime.data());

// Returns only the element block from whatever the clipboard holds now; the damaged-data test
// builds its variants from this copy.
QByteArray ClipboardBlock() {
    return QGuiApplication::clipboard()->mimeData()->data(kElementsMime);
}

// Replaces the whole clipboard content with one element block, so no text or picture left by an
// earlier step can be pasted instead.
void SetClipboardBlock(const QByteArray& block) {
    auto* data = new QMimeData;
    data->setData(kElementsMime, block);
    QGuiApplication::clipboard()->setMimeData(data);
}

// Midpoint of the element's extent: a rect from (0,0) to (10,4) gives (5,2). Paste positions are
// checked through it.
TCADPoint Centre(const TElement& element) {
    const TCADRect r = element.GetRect();
    return P((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
}

// The one element that was pasted: the paste leaves it selected alone.
TElement& Pasted(TEditService& service) {
    EXPECT_EQ(service.Selection().Count(), 1);
    return *service.Selection().GetItem(0);
}

TEST_F(ServiceTest, RepeatedPastesStepFromTheViewCentreUntilTheViewScrolls) {
    TElement* a = Put(Symbol(P(30, 20), "A"));
    Select({a});
    service->Copy();
    // Besides the element block, Copy also puts a picture of the selection on the clipboard.
    EXPECT_TRUE(QGuiApplication::clipboard()->mimeData()->hasImage());
    for (int k = 1; k <= 3; ++k) {
        SCOPED_TRACE(k);
        service->Paste();
        TElement& copy = Pasted(*service);
        EXPECT_NE(&copy, a);
        EXPECT_NE(copy.GetID(), a->GetID());
        // Each paste lands one 5-unit step further right and down from the view centre at the
        // origin: the first at (5,-5), the third at (15,-15), never on the original at (30,20).
        ExpectPointNear(Centre(copy), P(5 * k, -5 * k));
    }
    // Three pastes make three separate undo steps, each with the add caption.
    EXPECT_EQ(service->History().Count(), 3);
    EXPECT_EQ(service->History().Command(0).GetCaption(), "添加图形");

    // After the view moves, the next paste sits exactly on the centre the view reports, and the
    // one after steps to that centre plus (5,-5). The centre is read back rather than assumed to
    // be (100,50).
    view.SetCenter(P(100, 50));
    const TCADPoint centre = view.GetCenter();
    service->Paste(true); // the flag changes nothing
    ExpectPointNear(Centre(Pasted(*service)), centre);
    service->Paste();
    ExpectPointNear(Centre(Pasted(*service)), P(centre.X + 5, centre.Y - 5));
    // No paste moved the original.
    ExpectPointNear(Centre(*a), P(30, 20));
}

TEST_F(ServiceTest, SocketPastedWithItsOwnerMovesOnceWithIt) {
    TElement* s = Put(Symbol(P(40, 10), "S"));
    auto plug = std::make_unique<TConnectorSocketElement>();
    // The socket sits 5 below its owner's centre at (40,10).
    static_cast<TSimpleGeometry*>(plug->GetGeometry())->SetPointArray({P(40, 5)});
    TConnectorSocketElement* socket = Put(std::move(plug));
    socket->SetOwnerElement(s);
    Select({s, socket});
    service->Copy();
    service->Paste();
    ASSERT_EQ(service->Selection().Count(), 2);
    TElement* owner = nullptr;
    TConnectorSocketElement* copy = nullptr;
    for (int i = 0; i < 2; ++i) {
        TElement* e = service->Selection().GetItem(i);
        if (auto* pasted = dynamic_cast<TConnectorSocketElement*>(e))
            copy = pasted;
        else
            owner = e;
    }
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(owner, nullptr);
    // The pasted socket points to the pasted owner, not to the original symbol, so the copied pair
    // stays linked.
    EXPECT_EQ(copy->GetOwnerElement(), owner);
    const TCADPoint o = owner->GetCenter();
    // The copy keeps the same offset from its owner, 5 below. A socket shifted both as a pasted
    // element and again with its owner would sit one paste step further away.
    ExpectPointNear(copy->GetCenter(), P(o.X, o.Y - 5));
    ExpectPointNear(socket->GetCenter(), P(40, 5));
}

TEST_F(ServiceTest, CutCopiesThenDeletesAndChangesNothingWithoutASelection) {
    TElement* a = Put(Symbol(P(0, 0), "A"));
    QGuiApplication::clipboard()->setText("keep");
    // Snapshot of the stored drawing; comparing against it catches any change, not only a change
    // in the element count.
    const auto before = Bytes();
    service->Cut();
    // With nothing selected, Cut neither deletes anything, nor replaces the clipboard text, nor
    // records a step.
    EXPECT_EQ(Bytes(), before);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "keep");
    EXPECT_EQ(service->History().Count(), 0);

    // A selected connection point: the whole element is copied, only the point goes.
    Select({a});
    // Selects connection point 1 of the symbol's two points.
    service->Selection().SetSelectedConnectionPoint(1);
    service->Cut();
    EXPECT_TRUE(document.HoldsElement(a));
    // Only that point is removed, leaving one, and the element stays in the drawing.
    EXPECT_EQ(a->GetConnectionPoints().GetCount(), 1);
    service->Paste();
    // The clipboard got the element as it was before the point went, so the pasted copy still has
    // both points.
    EXPECT_EQ(Pasted(*service).GetConnectionPoints().GetCount(), 2);

    Restart();
    TElement* b = Put(Symbol(P(0, 0), "B"));
    Select({b});
    service->Cut();
    // Without a selected point, Cut removes the element itself. The paste then brings back a copy
    // that is held in the drawing and has two children.
    EXPECT_FALSE(document.HoldsElement(b));
    service->Paste();
    EXPECT_TRUE(document.HoldsElement(&Pasted(*service)));
    EXPECT_EQ(Pasted(*service).GetChildren().Count(), 2);
}

TEST_F(ServiceTest, PastedTextIsATextElementWithCrLfBreaks) {
    QGuiApplication::clipboard()->setText("one\ntwo\r\nthree\rfour");
    service->Paste();
    TElement& e = Pasted(*service);
    auto* text = dynamic_cast<TTextGeometry*>(e.GetGeometry());
    ASSERT_NE(text, nullptr);
    // Every break form (LF, CRLF and a lone CR) becomes CRLF, giving four lines.
    EXPECT_EQ(text->GetText(), "one\r\ntwo\r\nthree\r\nfour");
    // Pasted text is given line type 9.
    EXPECT_EQ(e.GetStyle()->GetLineProperties().GetLineType(), 9);
    const TCADRect r = e.GetRect();
    EXPECT_GT(r.Right - r.Left, 0);
    // Top is greater than Bottom here, so the drawing's y axis grows upward. Both sizes must be
    // non-zero, so the text was given a real extent.
    EXPECT_GT(r.Top - r.Bottom, 0);
    ExpectPointNear(Centre(e), view.GetCenter());
}

TEST_F(ServiceTest, PastedBitmapIsAnImageAt96PixelsPerInch) {
    QImage picture(96, 48, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QGuiApplication::clipboard()->setImage(picture);
    service->Paste();
    TElement& e = Pasted(*service);
    auto* image = dynamic_cast<TImageGeometry*>(e.GetGeometry());
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->GetBitmap().Width(), 96);
    EXPECT_EQ(image->GetBitmap().Height(), 48);
    const TCADRect r = e.GetRect();
    // At 96 pixels per inch, 96 pixels is one inch, or 25.4 wide, and 48 pixels is half that, 12.7
    // high. The bitmap keeps its pixel size.
    EXPECT_NEAR(r.Right - r.Left, 25.4, 1e-9);
    EXPECT_NEAR(r.Top - r.Bottom, 12.7, 1e-9);
    ExpectPointNear(Centre(e), view.GetCenter());
}

TEST_F(ServiceTest, PastedFileIsEmbeddedAsAPackageObject) {
    TDesktopOleServices desktop;
    // The service is rebuilt on desktop object services, which the file paste uses to embed the
    // file as a package.
    service.reset();
    service = std::make_unique<TEditService>(view, desktop.Services());
    QTemporaryDir folder;
    const QString path = folder.filePath("note.txt");
    std::ofstream(path.toStdString()) << "hello";
    auto* data = new QMimeData;
    data->setUrls({QUrl::fromLocalFile(path)});
    // The path is also offered as text, yet the paste must embed the file rather than make a text
    // element.
    data->setText(path); // as file managers offer it
    QGuiApplication::clipboard()->setMimeData(data);
    service->Paste();
    auto* ole = dynamic_cast<TOLEElement*>(&Pasted(*service));
    ASSERT_NE(ole, nullptr);
    // The element holds an embedded object, and the paste is one undo step.
    EXPECT_TRUE(ole->GetContainer().HasObject());
    EXPECT_EQ(service->History().Count(), 1);

    // Nothing embeddable: nothing added.
    QGuiApplication::clipboard()->setMimeData(new QMimeData);
    // Empty mime data gives no element and no new step.
    service->Paste();
    EXPECT_EQ(service->History().Count(), 1);
    service.reset(); // before the desktop services it holds
}

TEST_F(ServiceTest, DamagedElementDataAddsNothingAndFailsAndNoElementsAddNothing) {
    TElement* a = Put(Symbol(P(0, 0), "A"));
    Select({a});
    service->Copy();
    const QByteArray good = ClipboardBlock();
    // The block must be longer than the 24 bytes the variants below cut into: a 20-byte start,
    // then four bytes that the case names treat as the element count.
    ASSERT_GT(good.size(), 24);
    QByteArray wrongGuid = good;
    // XOR with a non-zero mask always changes the first byte, so the leading identifier no longer
    // matches.
    wrongGuid[0] = static_cast<char>(wrongGuid[0] ^ 0x5A);
    QByteArray hugeCount = good;
    for (int i = 20; i < 24; ++i)
        hugeCount[i] = static_cast<char>(i == 23 ? 0x7F : 0xFF);
    // Keeps the 20-byte start and sets the count to zero, with no element data after it.
    const QByteArray noElements = good.left(20) + QByteArray(4, '\0');
    const struct {
        const char* name;
        QByteArray block;
        bool damaged;
    } cases[] = {
        {"empty", QByteArray(), false},
        {"a count of 0", noElements, false},
        {"10 bytes", good.left(10), true},
        {"wrong GUID", wrongGuid, true},
        {"huge count", hugeCount, true},
        {"truncated tree", good.left(good.size() - 10), true},
        {"header only", good.left(24), true},
    };
    // Each case must leave this snapshot and an empty history, whether Paste throws or not. The
    // header-only case keeps the original non-zero count with no element after it, so it counts as
    // damaged.
    const auto before = Bytes();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetClipboardBlock(c.block);
        std::string error;
        // A damaged block makes Paste throw with a message that begins with the fixed prefix. An
        // empty block or a zero count must return without throwing and add nothing.
        try {
            service->Paste();
        } catch (const std::exception& e) {
            error = e.what();
        }
        if (c.damaged)
            EXPECT_TRUE(error.starts_with("The clipboard's element data is damaged: ")) << error;
        else
            EXPECT_EQ(error, "");
        EXPECT_EQ(Bytes(), before);
        EXPECT_EQ(service->History().Count(), 0);
    }
    // The offset did not move on: a good paste still lands one step away.
    SetClipboardBlock(good);
    service->Paste();
    // The failed pastes did not advance the step, so this first successful paste lands at (5,-5),
    // like the first one in the stepping test.
    ExpectPointNear(Centre(Pasted(*service)), P(5, -5));
}

TEST_F(ServiceTest, ClipboardLeavesTheDrawingAloneWhileEditingIsOffAndServesTheTextEditor) {
    TElement* a = Put(Symbol(P(0, 0), "A"));
    Select({a});
    service->Copy();
    // With editing off, Paste and Cut leave the drawing as it was, even though the clipboard holds
    // a valid element block.
    service->SetEnabledEdit(false);
    const auto before = Bytes();
    service->Paste();
    service->Cut();
    EXPECT_EQ(Bytes(), before);
    service->SetEnabledEdit(true);

    QGuiApplication::clipboard()->setText("xy");
    // While the text editor is shown, Cut and Paste act on its text instead of on the drawing.
    view.ShowTextEditor(QRect(10, 10, 100, 30), QFont(), taLeftJustify);
    view.TextEditor().setPlainText("ab");
    view.TextEditor().selectAll();
    service->Cut();
    // Cut moved the editor's selected "ab" onto the clipboard, replacing "xy", and left the editor
    // empty, so two pastes give "abab".
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "ab");
    service->Paste();
    service->Paste();
    EXPECT_EQ(view.TextEditor().toPlainText(), "abab");
    view.HideTextEditor();
    // The drawing still matches the snapshot taken before editing was turned off.
    EXPECT_EQ(Bytes(), before);
}

} // namespace
