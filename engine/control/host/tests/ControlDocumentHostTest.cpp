#include "HostFixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstring>

namespace zor::vecdraft::test {
namespace {

QByteArray Read(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool IsChange(IVecdraft* control) {
    VARIANT_BOOL changed = 1;
    EXPECT_EQ(control->get_IsChange(&changed), S_OK);
    return changed == VARIANT_TRUE;
}

class ControlDocumentHost : public HostTest {
protected:
    BString Path(const char* name) const { return dir.filePath(name).toStdU16String(); }
    QTemporaryDir dir;
};

TEST_F(ControlDocumentHost, AHostSavesAndLoadsAndLearnsWhyAFileWasRefused) {
    ComPtr<IVecdraft> control = CreateBare();
    ASSERT_TRUE(control);
    ComPtr<IElement> socket;
    ASSERT_EQ(control->DrawConnectorSocket({10, 10, 0}, socket.Put()), S_OK) << LastError();
    EXPECT_TRUE(IsChange(control.Get()));
    ASSERT_EQ(control->SaveToFile(Path("pump.zord")), S_OK) << LastError();
    EXPECT_FALSE(IsChange(control.Get()));
    const QByteArray saved = Read(dir.filePath("pump.zord"));
    double grid = 0;
    ASSERT_GE(saved.size(), 8);
    std::memcpy(&grid, saved.constData() + saved.size() - 8, sizeof grid);
    EXPECT_EQ(grid, 10);

    QByteArray damaged = saved;
    damaged[3] = static_cast<char>(damaged[3] ^ 1);
    QFile file(dir.filePath("damaged.zord"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(damaged);
    file.close();
    EXPECT_NE(control->LoadFromFile(Path("damaged.zord")), S_OK);
    EXPECT_EQ(LastError(), "Invalid ZOR CAD file.");
    ASSERT_EQ(control->SaveCopyToFile(Path("copy.zord")), S_OK) << LastError();
    EXPECT_EQ(Read(dir.filePath("copy.zord")), saved);

    EXPECT_NE(control->SaveToFile(Path("gone/pump.zord")), S_OK);
    EXPECT_NE(LastError().find("Cannot create the file"), std::string::npos);

    ASSERT_EQ(control->New(), S_OK) << LastError();
    ASSERT_EQ(control->LoadFromFile(Path("pump.zord")), S_OK) << LastError();
    ASSERT_EQ(control->SaveCopyToFile(Path("copy.zord")), S_OK) << LastError();
    EXPECT_EQ(Read(dir.filePath("copy.zord")), saved);
    EXPECT_FALSE(IsChange(control.Get()));
}

} // namespace
} // namespace zor::vecdraft::test
