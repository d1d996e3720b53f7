/*
 * Tests TSaveFileStream, which writes a save into a temporary file beside its target and replaces
 * the target only on Commit. The fixture holds a temporary folder. Put writes files into it and
 * Entries lists them, so each test can check that nothing but the expected files remains after a
 * save. The tests cover an abandoned save, large writes with a seek, a failure that must stick, a
 * link as target, a read-only target, and the removal of temporaries that killed saves left
 * behind. TFileSizeLimit lowers the process's file size limit so that writes fail as they would on
 * a full disk.
 */
#include "support/CheckTools.h"

#include "exchange/files/SaveError.h"
#include "exchange/files/SaveFileStream.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace zor;
using namespace zor::test;

namespace {

class SaveFileStream : public ::testing::Test {
protected:
    // Hidden and System widen the listing so that any temporary, link or special entry left beside
    // the target is counted, and the tests compare it against exact lists.
    QStringList Entries() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System); }
    void Put(const QString& name, const QByteArray& bytes) {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QTemporaryDir dir;
};

TEST_F(SaveFileStream, TheTargetChangesOnlyOnCommit) {
    Put("list.csv", "old");
    // Unusual owner-and-group permissions, read back on the next line, so the final check shows
    // that the replacement copies them rather than getting defaults.
    QFile::setPermissions(dir.filePath("list.csv"), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    const QFile::Permissions permissions = QFile::permissions(dir.filePath("list.csv"));
    {
        TSaveFileStream stream(dir.filePath("list.csv"));
        stream.Write("abandoned", 9);
        // The temporary file already exists beside the target while the stream is open.
        EXPECT_EQ(Entries().size(), 2); // the target and the temporary file
    }
    // Destroying the stream without Commit removes its temporary and leaves the old content in
    // place.
    EXPECT_EQ(ReadAll(dir.filePath("list.csv")), "old");
    EXPECT_EQ(Entries(), QStringList{"list.csv"});

    // Large and small writes, a seek back; the replacement keeps the permissions.
    TSaveFileStream stream(dir.filePath("list.csv"));
    // 3 << 20 is 3 MiB.
    const std::string big(3 << 20, 'x');
    stream.Write("head", 4);
    stream.Write(big.data(), big.size());
    stream.Write("tail", 4);
    // 4 + 3145728 + 4 = 3145736 bytes.
    EXPECT_EQ(stream.Position(), static_cast<std::int64_t>(big.size() + 8));
    // Seeking back overwrites in place: the size stays 3145736 and only the first four bytes
    // change.
    stream.Seek(0);
    stream.Write("HEAD", 4);
    stream.Commit();
    const QByteArray written = ReadAll(dir.filePath("list.csv"));
    EXPECT_EQ(written.size(), static_cast<qsizetype>(big.size() + 8));
    EXPECT_TRUE(written.startsWith("HEADxx"));
    EXPECT_TRUE(written.endsWith("xxtail"));
    EXPECT_EQ(QFile::permissions(dir.filePath("list.csv")), permissions);
    EXPECT_EQ(Entries(), QStringList{"list.csv"});
}

// Files this process writes may not grow beyond the limit while it lives: a
// write beyond it fails as on a full disk.
class TFileSizeLimit {
public:
    // SIGXFSZ is ignored, so a write past RLIMIT_FSIZE returns an error instead of ending the
    // process; the old handler is kept for the destructor.
    explicit TFileSizeLimit(rlim_t bytes) : signal_(std::signal(SIGXFSZ, SIG_IGN)) {
        ::getrlimit(RLIMIT_FSIZE, &old_);
        // Only the soft limit changes, and the hard limit keeps its old value, so the destructor
        // may raise the soft limit back.
        const rlimit limit{bytes, old_.rlim_max};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    // Restores the limit before the signal handler, the reverse of the constructor's order.
    ~TFileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &old_);
        std::signal(SIGXFSZ, signal_);
    }

private:
    rlimit old_{};
    void (*signal_)(int);
};

// A record writer may take a part's failure for its content's and write the
// part's default instead: whatever it does next must fail too, even once
// the disk has room again.
TEST_F(SaveFileStream, AFailedWriteFailsEverythingAfterItAndKeepsTheOldFile) {
    Put("list.csv", "old");
    {
        // Held in an optional so the limit can be lifted while the stream stays open.
        std::optional<TFileSizeLimit> limit(std::in_place, 64 << 10);
        TSaveFileStream stream(dir.filePath("list.csv"));
        const std::string line(1000, 'x');
        bool failed = false;
        // 4000 lines of 1000 bytes go far past the 65536-byte limit, and the loop stops at the
        // first TSaveError.
        for (int i = 0; i < 4000 && !failed; ++i) {
            try {
                stream.WriteBuffer(line.data(), line.size());
            } catch (const TSaveError&) {
                failed = true;
            }
        }
        ASSERT_TRUE(failed);
        // With the limit gone a real write would succeed, so the throws below must come from the
        // stream remembering its failure.
        limit.reset();
        const std::vector<std::pair<const char*, std::function<void()>>> after = {
            {"write", [&] { stream.WriteBuffer(line.data(), 10); }},
            {"seek", [&] { stream.Seek(0); }},
            {"resize", [&] { stream.SetSize(0); }},
            {"commit", [&] { stream.Commit(); }},
        };
        for (const auto& [what, step] : after)
            EXPECT_THROW(step(), TSaveError) << what;
    }
    // Neither the target nor the failed temporary is left changed.
    EXPECT_EQ(ReadAll(dir.filePath("list.csv")), "old");
    EXPECT_EQ(Entries(), QStringList{"list.csv"});
}

// Commit writes through the link to the file it points at, and the link stays a link.
TEST_F(SaveFileStream, ALinkIsFollowed) {
    Put("real.txt", "old");
    ASSERT_TRUE(QFile::link(dir.filePath("real.txt"), dir.filePath("link.txt")));
    TSaveFileStream stream(dir.filePath("link.txt"));
    stream.Write("new", 3);
    stream.Commit();
    EXPECT_EQ(ReadAll(dir.filePath("real.txt")), "new");
    EXPECT_TRUE(QFileInfo(dir.filePath("link.txt")).isSymLink());
}

TEST_F(SaveFileStream, AReadOnlyFileIsRefused) {
    Put("real.txt", "new");
    QFile::setPermissions(dir.filePath("real.txt"), QFile::ReadOwner);
    // Under an account that may write any file, the refusal cannot be observed.
    if (QFileInfo(dir.filePath("real.txt")).isWritable())
        GTEST_SKIP() << "running with the right to write any file";
    EXPECT_THROW(TSaveFileStream(dir.filePath("real.txt")), TSaveError);
    EXPECT_EQ(ReadAll(dir.filePath("real.txt")), "new");
}

TEST_F(SaveFileStream, ASaveRemovesWhatKilledSavesOfItsTargetLeftAndNothingElse) {
    Put("list.csv", "old");
    // A save killed before its rename.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        TSaveFileStream killed(dir.filePath("list.csv"));
        killed.Write("half", 4);
        ::raise(SIGKILL);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // A temporary's name is the target's name, a dot, decimal digits and ".tmp".
    const QRegularExpression temporary(QStringLiteral("^list\\.csv\\.[0-9]+\\.tmp$"));
    ASSERT_EQ(Entries().filter(temporary).size(), 1) << "the killed save left its file";
    Put("list.csv.123.tmp", "left by an earlier kill");
    // Each of these names differs from the pattern in one place and must survive the cleanup.
    const QStringList others = {"other.csv.456.tmp", "list.csv.x1.tmp", "list.csv.tmp", "list.csv.789.tmp.bak"};
    for (const QString& name : others)
        Put(name, "not ours");
    QTemporaryDir outside;
    QFile::copy(dir.filePath("list.csv"), outside.filePath("kept.csv"));
    // A link whose name matches the pattern, pointing outside the folder.
    ASSERT_TRUE(QFile::link(outside.filePath("kept.csv"), dir.filePath("list.csv.555.tmp")));

    // Opened before the next save, so its temporary exists while that save cleans up.
    TSaveFileStream running(dir.filePath("list.csv"));
    running.Write("second", 6);
    {
        TSaveFileStream stream(dir.filePath("list.csv"));
        stream.Write("first", 5);
        stream.Commit();
    }
    EXPECT_EQ(ReadAll(dir.filePath("list.csv")), "first");
    // The save under way keeps its file, and a link is neither followed nor removed.
    QStringList left = {QFileInfo(QString::fromStdString(running.TemporaryFileName())).fileName(), "list.csv.555.tmp"};
    left.sort();
    EXPECT_EQ(Entries().filter(temporary).join(u' ').toStdString(), left.join(u' ').toStdString());
    for (const QString& name : others)
        EXPECT_TRUE(QFileInfo::exists(dir.filePath(name))) << name.toStdString();
    // The file behind the link was neither written nor removed.
    EXPECT_EQ(ReadAll(outside.filePath("kept.csv")), "old");

    // The later commit replaces the content of the earlier one.
    running.Commit();
    EXPECT_EQ(ReadAll(dir.filePath("list.csv")), "second");
}

} // namespace
