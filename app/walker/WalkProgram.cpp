/*
 * Runs the program on files kept below one root. The constructor sets up the home folder and sets
 * a registry file and a message-channel folder through environment variables. Start builds a start
 * sequence over the home folder and the pristine folder, and Stop closes the main window and
 * disposes of it. PlaceDocuments copies fixture drawings and draws two pictures into a folder.
 */
#include "WalkProgram.h"

#include "FrmMain.h"
#include "StartSequence.h"

#include <QApplication>
#include <QImage>
#include <QPainter>

namespace zor::app::walk {

namespace fs = std::filesystem;

namespace {

std::string Under(const fs::path& root, const char* name) {
    return (root / name).string();
}

// The build's pristine copy, from which each start fills a new user's data
// folder as the installed programs do.
fs::path PristineFolder() {
    return fs::path(ZOR_PROGRAM_FOLDER) / "Pristine";
}

} // namespace

void PlaceDocuments(const fs::path& folder) {
    fs::create_directories(folder);
    const fs::path fixtures(ZOR_FIXTURES_DIR);
    for (const char* dxf : {"line.dxf", "insert.dxf", "text.dxf", "mixed_r2000.dxf", "layers.dxf"})
        fs::copy_file(fixtures / "dxf" / dxf, folder / dxf, fs::copy_options::overwrite_existing);
    // Each damaged fixture is copied with a prefix and a suffix, so "x.bin" becomes
    // "damaged-x.bin.zord".
    for (const auto& damaged : fs::directory_iterator(fixtures / "damaged" / "drawing_file"))
        fs::copy_file(damaged.path(), folder / ("damaged-" + damaged.path().filename().string() + ".zord"),
                      fs::copy_options::overwrite_existing);
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setPen(Qt::blue);
    painter.drawEllipse(4, 4, 56, 40);
    painter.end();
    // QImage picks the format from each file's suffix, giving one bitmap and one JPEG of the same
    // drawing.
    for (const char* name : {"picture.bmp", "picture.jpg"})
        picture.save(QString::fromStdString((folder / name).string()));
}

TWalkProgram::TWalkProgram(const fs::path& root)
    : home_(root / "home"),
      registry_("ZORDRAW_REGISTRY", Under(root, "registry.reg").c_str()),
      channel_("ZOR_CHANNEL_FOLDER", Under(root, "channel").c_str()) {
    fs::create_directories(home_);
}

TWalkProgram::~TWalkProgram() {
    Stop();
}

bool TWalkProgram::Start() {
    // A previous run is shut down first, so only one start sequence exists at a time.
    Stop();
    start_ = std::make_unique<TStartSequence>(TStartSequence::TOptions{
        .dataFolder = home_, .arguments = {}, .updates = nullptr, .openDatabase = &OpenProgramSymbolDatabase,
        .pristineFolder = PristineFolder()});
    // A true result from the sequence means the program ended during start-up, so the sequence is
    // dropped and Start answers false.
    if (start_->Start()) {
        start_.reset();
        return false;
    }
    QApplication::setActiveWindow(start_->Main());
    return true;
}

void TWalkProgram::Stop() {
    if (!start_)
        return;
    if (TFrmMain* main = start_->Main(); main && main->isVisible())
        main->close();
    start_.reset();
    // Objects queued for deferred deletion by the closed window are deleted now, before any new
    // start.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TFrmMain* TWalkProgram::Main() const {
    return start_ ? start_->Main() : nullptr;
}

bool TWalkProgram::Running() const {
    // A main window that has closed but has not yet been stopped counts as not running.
    TFrmMain* main = Main();
    return main && main->isVisible();
}

} // namespace zor::app::walk
