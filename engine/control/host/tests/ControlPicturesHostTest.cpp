// The picture members through the real library, bound early and late.

#include "HostFixture.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>

namespace zor::vecdraft::test {
namespace {

// Each test starts with a host-created control that already holds one connector socket, so the
// saved pictures are not of an empty drawing.
class PicturesHostTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        ASSERT_EQ(host.Create(container.get()), S_OK) << LastError();
        ComPtr<IElement> socket;
        ASSERT_EQ(host.Control()->DrawConnectorSocket({40, 40, 0}, socket.Put()), S_OK) << LastError();
    }
    void TearDown() override {
        host.Release();
        HostTest::TearDown();
    }
    // A late-bound call through IDispatch::Invoke as a DISPATCH_METHOD. A refusal comes back as
    // DISP_E_EXCEPTION, with its code and text in info.
    HRESULT Invoke(DISPID member, std::vector<Variant> args, ExcepInfo& info) {
        DispParams params{args};
        return host.Control()->Invoke(member, GUID_NULL, 0, DISPATCH_METHOD, &params, nullptr, &info, nullptr);
    }
    // Returns the UTF-16 path of name inside the temporary directory.
    BString Path(const char* name) const { return dir.filePath(name).toStdU16String(); }

    TVecdraftHost host;
    QTemporaryDir dir;
};

TEST_F(PicturesHostTest, SaveAsWritesThePictureAndRefusalsArriveWithTheirText) {
    // The name ends in .png but the type is BMP; the file written is early.bmp, so the extension
    // follows the picture type.
    ASSERT_EQ(host.Control()->SaveAs(Path("early.png"), stBMP), S_OK) << LastError();
    EXPECT_GT(QImage(dir.filePath("early.bmp"), "BMP").width(), 800) << "the A4 page at 4 pixels a millimetre";

    ExcepInfo info;
    // Late-bound call with dispid 295 and a name without an extension; stJPG writes late.jpg.
    ASSERT_EQ(Invoke(295,
                     {Variant::FromUtf8(dir.filePath("late").toStdString()), Variant::FromInt32(stJPG),
                      Variant::FromInt32(tSaveCurrentView)},
                     info),
              S_OK);
    EXPECT_FALSE(QImage(dir.filePath("late.jpg"), "JPEG").isNull());

    // Picture type 7 is refused late-bound under dispid 282.
    EXPECT_EQ(Invoke(282, {Variant::FromUtf8(dir.filePath("odd").toStdString()), Variant::FromInt32(7)}, info),
              DISP_E_EXCEPTION);
    EXPECT_EQ(info.scode, E_INVALIDARG);
    EXPECT_EQ(info.description, u"There is no picture type 7");
    // Only the two saved files exist, so neither early.png nor anything for the refused type 7 was
    // written.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), (QStringList{"early.bmp", "late.jpg"}));
}

} // namespace
} // namespace zor::vecdraft::test
