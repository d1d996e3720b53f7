/*
 * Runs outside programs, mostly scripts passed to the system Python with -c, and returns their
 * exit code and decoded output. When a program does not start, crashes, times out or, for scripts,
 * exits non-zero, the test is marked failed and nothing is returned. The macros call GTEST_SKIP,
 * which returns from the test, so a test places them first and runs its checks only when the
 * module or program is there. ReadAll and WriteAll move a whole file in one call.
 */
#pragma once

// The outside programs that read our files back: the Debian packages'
// checkers, run with the system interpreter where they are installed.

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace zor::test {

inline const QString kPython = "/usr/bin/python3";

struct TToolRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// The run, or none (with the failure recorded) when the program cannot run.
inline std::optional<TToolRun> RunTool(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    // Waits at most 120000 ms; a timeout, a program that never started and a crash all fail here,
    // and the error string tells which.
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit) {
        ADD_FAILURE() << program.toStdString() << " did not run: " << process.errorString().toStdString();
        return std::nullopt;
    }
    return TToolRun{process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()),
                    QString::fromUtf8(process.readAllStandardError())};
}

// The script's standard output, or none (with the failure and its error
// output recorded) when it fails.
inline std::optional<QString> RunPython(const QString& script, const QStringList& arguments) {
    // The script is the -c argument, so the arguments placed after it reach the script as
    // sys.argv[1:].
    const std::optional<TToolRun> run = RunTool(kPython, QStringList{"-c", script} + arguments);
    if (!run)
        return std::nullopt;
    if (run->exitCode != 0) {
        ADD_FAILURE() << "the check script failed: " << run->err.toStdString();
        return std::nullopt;
    }
    return run->out;
}

inline bool HasPythonModule(const QString& module) {
    // Only exit code zero counts, so a missing interpreter, a crash or a failing import all give
    // false.
    return QFile::exists(kPython) && QProcess::execute(kPython, {"-c", "import " + module}) == 0;
}

#define ZOR_REQUIRE_PYTHON_MODULE(module, package)                                                                     \
    if (!::zor::test::HasPythonModule(module))                                                                         \
    GTEST_SKIP() << "/usr/bin/python3 lacks " << (module) << " (Debian package " << (package)                          \
                 << ", installed by scripts/setup.sh)"

#define ZOR_REQUIRE_PROGRAM(program, package)                                                                          \
    if (QStandardPaths::findExecutable(program).isEmpty())                                                             \
    GTEST_SKIP() << (program) << " is not installed (Debian package " << (package) << ", installed by scripts/setup.sh)"

inline QByteArray ReadAll(const QString& path) {
    QFile file(path);
    // A file that cannot be opened gives an empty result, which looks the same as an empty file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline bool WriteAll(const QString& path, const std::vector<std::uint8_t>& bytes) {
    QFile file(path);
    // True only when the file opened and the single write took every byte; an empty vector still
    // gives true once the file opens.
    return file.open(QIODevice::WriteOnly) &&
           file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size())) ==
               static_cast<qint64>(bytes.size());
}

} // namespace zor::test
