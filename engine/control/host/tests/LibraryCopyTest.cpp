// The control library copied into a program folder together with
// libzor_com.so works from there, in a process that has loaded neither.

#include "HostFixture.h"

#include "support/CheckTools.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace zor::vecdraft::test {
namespace {

TEST(LibraryCopy, TheLibraryAndItsRuntimeCopiedTogetherLoadAndCreateFromTheirFolder) {
    ZOR_REQUIRE_PROGRAM("readelf", "binutils");
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const fs::path folder = fs::canonical(dir.path().toStdString());
    for (const fs::path& file : {ControlLibrary(), fs::path(ZOR_COM_LIBRARY), fs::path(ZOR_FOLDER_HOST)})
        fs::copy_file(file, folder / file.filename());

    const fs::path library = folder / ControlLibrary().filename();
    const auto elf = zor::test::RunTool("readelf", {"-d", QString::fromStdString(library.string())});
    ASSERT_TRUE(elf);
    const QRegularExpressionMatch path = QRegularExpression(R"(\((RUNPATH|RPATH)\).*\[(.*)\])").match(elf->out);
    ASSERT_TRUE(path.hasMatch()) << elf->out.toStdString();
    EXPECT_EQ(path.captured(1).toStdString(), "RUNPATH");
    EXPECT_EQ(path.captured(2).toStdString(), "$ORIGIN") << "nothing from the build folder";

    // Started from elsewhere, so the working folder finds nothing.
    QProcess host;
    host.setWorkingDirectory(QDir::rootPath());
    // LeakSanitizer cannot walk the thread storage of libraries that only
    // dlopen brought in; the library's leaks are checked in this program.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const QString sanitizer = environment.value("ASAN_OPTIONS");
    environment.insert("ASAN_OPTIONS", sanitizer + (sanitizer.isEmpty() ? "" : ":") + "detect_leaks=0");
    host.setProcessEnvironment(environment);
    host.start(QString::fromStdString((folder / fs::path(ZOR_FOLDER_HOST).filename()).string()), {});
    ASSERT_TRUE(host.waitForFinished(60000));
    const std::string out = host.readAllStandardOutput().toStdString();
    ASSERT_EQ(host.exitCode(), 0) << host.readAllStandardError().toStdString();
    EXPECT_EQ(out, "runtime " + (folder / "libzor_com.so").string() + "\nlayers 8\n");
}

} // namespace
} // namespace zor::vecdraft::test
