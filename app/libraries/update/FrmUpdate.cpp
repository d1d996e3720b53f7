/*
 * Runs the online update as a wizard over a stacked widget whose pages follow the Step values in
 * order, so the page index is always the step minus one. FormCreate loads the Next captions, the
 * server address and the proxy from Version.ini. Next and Back move through ShowStep, which sets
 * the buttons for each page. Leaving the web page saves the proxy, and leaving the folder page
 * checks folder, address and network. Showing the download page creates a TUpdateDownloader, whose
 * list callback ListFetched starts the file fetch and whose end callback DownloadEnded fills a log
 * grid and shows the finish or cancel page.
 */
#include "update/FrmUpdate.h"

#include "com/CreateInstance.h"
#include "ini/IniFile.h"
#include "language/LanguageFile.h"
#include "language/LanguageStrings.h"
#include "language/MessageDlg.h"
#include "language/SafeFormat.h"
#include "skin/SkinButton.h"
#include "update/UpdateWidgets.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QNetworkInformation>
#include <QProgressBar>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace zor::app {

namespace fs = std::filesystem;

namespace {

// Converts through the path's narrow string; used wherever a folder is shown in a widget or kept
// as text.
QString Q(const fs::path& path) { return QString::fromStdString(path.string()); }

// Loads the platform's default reachability backend on first use. Only a Disconnected reading
// counts as offline, so Unknown, Local or Site readings let the wizard go on and leave the verdict
// to the request itself.
bool OnlineByNetworkInformation() {
    if (!QNetworkInformation::instance() && !QNetworkInformation::loadDefaultBackend())
        return true; // no backend: the request decides
    return QNetworkInformation::instance()->reachability() != QNetworkInformation::Reachability::Disconnected;
}

// Every label built here wraps its text across lines.
QLabel* Label(QWidget* parent, const char* name, const QString& text) {
    auto* label = Named(new QLabel(text, parent), name);
    label->setWordWrap(true);
    return label;
}

// All text buttons on this form pass the same value 96 to UpdateTextButton.
TSkinButton* TextButton(QWidget* parent, const char* name, const QString& text) {
    return UpdateTextButton(parent, name, text, 96);
}

// The log's column titles in the current language.
QStringList LogTitles(const TLanguageFile& language) {
    // Column 0 has no title: it is the narrow white marker column that FillLog fills; the other
    // four are read from the file, description, result and date keys.
    return {QString(), language.Read(LanguageKey::UpdateLogFile), language.Read(LanguageKey::UpdateLogDescription),
            language.Read(LanguageKey::UpdateLogResult), language.Read(LanguageKey::UpdateLogDate)};
}

// Five read-only columns and no row numbers; rows are added only by FillLog, which also reads the
// titles again so the grid shows the language current when it is filled.
QTableWidget* LogGrid(QWidget* parent, const char* name) {
    auto* grid = Named(new QTableWidget(0, 5, parent), name);
    grid->setHorizontalHeaderLabels(LogTitles(TLanguageFile::Open(GLanguageName)));
    grid->verticalHeader()->hide();
    grid->setColumnWidth(0, 12);
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return grid;
}

} // namespace

// Empty folders fall back to the data and code folders from com. programFolder_ keeps the install
// folder as it was at construction: the folder page always starts from it and Version.ini is
// written there, even after LeaveSelectPath moves folders_.install. The seams default to the
// network check above and a folder dialog, and Seams() exposes them for replacement.
TFrmUpdate::TFrmUpdate(TUpdateFolders folders, QWidget* parent) : TfrmShell(parent), folders_(std::move(folders)) {
    setObjectName(QStringLiteral("FrmUpdate"));
    if (folders_.install.empty())
        folders_.install = com::DataFolder();
    if (folders_.code.empty())
        folders_.code = com::CodeFolder();
    programFolder_ = folders_.install;
    seams_.online = OnlineByNetworkInformation;
    seams_.chooseFolder = [](QWidget* owner, const QString& start) {
        return QFileDialog::getExistingDirectory(owner, QString(), start);
    };
    LblFormCaption()->setText(QStringLiteral("Online Update"));
    resize(560, 420);
    BuildPages();
}

TFrmUpdate::~TFrmUpdate() = default;

// Pages must be added in Step order because ShowStep picks page step minus one; adding or
// reordering a page shifts every later step.
void TFrmUpdate::BuildPages() {
    auto* layout = new QVBoxLayout(panClient());
    nbMain_ = Named(new QStackedWidget(panClient()), "nbMain");
    layout->addWidget(nbMain_, 1);
    auto page = [this](const char* name) {
        auto* widget = Named(new QWidget(nbMain_), name);
        nbMain_->addWidget(widget);
        return widget;
    };

    QWidget* welcome = page("Welcome");
    auto* welcomeLayout = new QVBoxLayout(welcome);
    welcomeLayout->addWidget(Label(welcome, "lblWelcomeTitle", QStringLiteral("Welcome to the online update")));
    welcomeLayout->addWidget(Label(welcome, "lblWelcome",
                                   QStringLiteral("This wizard downloads newer program files and libraries from "
                                                  "the update server. Click Next to continue.")));
    welcomeLayout->addStretch();

    QWidget* web = page("WebSetting");
    auto* webLayout = new QGridLayout(web);
    webLayout->addWidget(Label(web, "lblUrl", QStringLiteral("Update server:")), 0, 0);
    edtUrl_ = Named(new QLineEdit(web), "edtURL");
    webLayout->addWidget(edtUrl_, 0, 1, 1, 3);
    cboxUseProxy_ = Named(new QCheckBox(QStringLiteral("Use a proxy server"), web), "cboxUseProxy");
    webLayout->addWidget(cboxUseProxy_, 1, 0, 1, 4);
    webLayout->addWidget(Label(web, "lblProxyAddress", QStringLiteral("Address:")), 2, 0);
    edtProxyAddress_ = Named(new QLineEdit(web), "edtProxyAddress");
    webLayout->addWidget(edtProxyAddress_, 2, 1);
    webLayout->addWidget(Label(web, "lblProxyPort", QStringLiteral("Port:")), 2, 2);
    edtProxyPort_ = Named(new QLineEdit(web), "edtProxyPort");
    webLayout->addWidget(edtProxyPort_, 2, 3);
    cboxUserLogin_ = Named(new QCheckBox(QStringLiteral("The proxy needs a login"), web), "cboxUserLogin");
    webLayout->addWidget(cboxUserLogin_, 3, 0, 1, 4);
    webLayout->addWidget(Label(web, "lblUserName", QStringLiteral("User name:")), 4, 0);
    edtUserName_ = Named(new QLineEdit(web), "edtUserName");
    webLayout->addWidget(edtUserName_, 4, 1, 1, 3);
    webLayout->addWidget(Label(web, "lblUserPassword", QStringLiteral("Password:")), 5, 0);
    edtUserPassword_ = Named(new QLineEdit(web), "edtUserPassword");
    edtUserPassword_->setEchoMode(QLineEdit::Password);
    webLayout->addWidget(edtUserPassword_, 5, 1, 1, 3);
    webLayout->setRowStretch(6, 1);
    // Either box toggling re-evaluates which proxy fields are editable.
    QObject::connect(cboxUseProxy_, &QCheckBox::toggled, this, [this] { UpdateUserEdits(); });
    QObject::connect(cboxUserLogin_, &QCheckBox::toggled, this, [this] { UpdateUserEdits(); });

    // The folder page keeps the fixed places the form was laid out with.
    QWidget* path = page("SelectPath");
    Label(path, "lblSelectPath", QStringLiteral("Choose the folder to update."))->setGeometry(8, 8, 500, 40);
    Label(path, "imgFromPath", QString())->setGeometry(8, 120, 24, 24);
    Label(path, "Image5", QString())->setGeometry(8, 72, 24, 24);
    Label(path, "lblFromPathTitle", QStringLiteral("From:"))->setGeometry(40, 72, 200, 16);
    Label(path, "lblFromPath", QString())->setGeometry(40, 88, 400, 16);
    Label(path, "lbl4Install", QStringLiteral("Install folder:"))->setGeometry(40, 120, 200, 16);
    // Kept as a member because ShowStep and btnChangeFolderClick write the chosen folder into it.
    lbl4InstallFolder_ = Label(path, "lbl4InstallFolder", QString());
    lbl4InstallFolder_->setGeometry(40, 136, 380, 32);
    btnChangeFolder_ = TextButton(path, "btnChangeFolder", QStringLiteral("Change"));
    btnChangeFolder_->move(424, 110);
    QObject::connect(btnChangeFolder_, &QAbstractButton::clicked, this, [this] { btnChangeFolderClick(); });

    QWidget* before = page("BeforeCopyFile");
    auto* beforeLayout = new QVBoxLayout(before);
    beforeLayout->addWidget(Label(before, "lblBeforeCopyFile",
                                  QStringLiteral("The wizard is ready to download the update. Click Download to "
                                                 "start.")));
    beforeLayout->addStretch();

    QWidget* copy = page("CopyFile");
    auto* copyLayout = new QVBoxLayout(copy);
    copyLayout->addWidget(Label(copy, "lblCopyFile", QStringLiteral("Downloading files...")));
    // Shows the name of the file being fetched; showEvent clears it.
    label8_ = Label(copy, "Label8", QString());
    copyLayout->addWidget(label8_);
    // pbarMain_ counts files and pbarSecondary_ shows the current file in thousandths; ListFetched
    // sets both ranges.
    pbarMain_ = Named(new QProgressBar(copy), "pbarMain");
    pbarSecondary_ = Named(new QProgressBar(copy), "pbarSecondary");
    copyLayout->addWidget(pbarMain_);
    copyLayout->addWidget(pbarSecondary_);
    copyLayout->addStretch();

    QWidget* finish = page("Finish");
    auto* finishLayout = new QVBoxLayout(finish);
    finishLayout->addWidget(Label(finish, "lblFinish", QStringLiteral("The update has been downloaded.")));
    sgLog_ = LogGrid(finish, "sgLog");
    finishLayout->addWidget(sgLog_, 1);
    auto* counts = new QHBoxLayout;
    // lblLog_ and lblFailedCount_ are filled by DownloadEnded with the counts of downloaded and
    // failed rows.
    lblLog_ = Label(finish, "lblLog", QString());
    counts->addWidget(lblLog_, 1);
    counts->addWidget(Label(finish, "lblFailedTitle", QStringLiteral("Failed:")));
    lblFailedCount_ = Label(finish, "lblFailedCount", QStringLiteral("0"));
    counts->addWidget(lblFailedCount_);
    finishLayout->addLayout(counts);

    QWidget* cancel = page("Cancel");
    auto* cancelLayout = new QVBoxLayout(cancel);
    cancelLayout->addWidget(Label(cancel, "lblCancel", QStringLiteral("The update was not completed.")));
    sgCancelLog_ = LogGrid(cancel, "sgCancelLog");
    cancelLayout->addWidget(sgCancelLog_, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    // The three buttons sit below the stack, outside every page, so ShowStep enables and relabels
    // them per step.
    btnBack_ = TextButton(panClient(), "btnBack", QStringLiteral("< Back"));
    btnNext_ = TextButton(panClient(), "btnNext", QStringLiteral("Next >"));
    btnCancel_ = TextButton(panClient(), "btnCancel", QStringLiteral("Cancel"));
    buttons->addWidget(btnBack_);
    buttons->addWidget(btnNext_);
    buttons->addWidget(btnCancel_);
    layout->addLayout(buttons);
    QObject::connect(btnBack_, &QAbstractButton::clicked, this, [this] { btnBackClick(); });
    QObject::connect(btnNext_, &QAbstractButton::clicked, this, [this] { btnNextClick(); });
    QObject::connect(btnCancel_, &QAbstractButton::clicked, this, [this] { btnCancelClick(); });

    AddUpdateHelpAction(this);
}

// Reads three Next captions and hints from the language section named after the form, keys
// btnNext.Caption0 to 2 and btnNext.Hint0 to 2; the defaults Next >, Download and Finish match the
// SetNext indexes 0, 1 and 2 that ShowStep uses.
void TFrmUpdate::FormCreate() {
    TfrmShell::FormCreate();
    const TLanguageFile language = TLanguageFile::Open(GLanguageName);
    const std::string section = objectName().toStdString();
    static constexpr std::array<const char*, 3> captions = {"Next >", "Download", "Finish"};
    for (int i = 0; i < 3; ++i) {
        const std::string n = std::to_string(i);
        nextCaptions_[i] = language.Read(section, "btnNext.Caption" + n, QString::fromLatin1(captions[i]));
        nextHints_[i] = language.Read(section, "btnNext.Hint" + n, QString());
    }
    cancelled_ = false;
    installFolder_ = Q(folders_.install);
    // ReadHttpProxy returns the saved proxy and stores the server address in settingsUrl_; the
    // same file then gives the DBModle flag, where any nonzero value switches database mode on,
    // and the web path, ZORDraw when absent.
    const fs::path versionIni = folders_.install / "Version.ini";
    urlInfo_.proxy = ReadHttpProxy(versionIni, &settingsUrl_);
    const ini::IniFile version(versionIni);
    databaseMode_ = version.ReadInteger("DBModle", "DownloadModle", 0) != 0;
    webPath_ = QString::fromStdString(version.ReadString("Version", "WebPath", "ZORDraw"));
    // Built from the address as saved, with no slash added, unlike workingUrl_, which
    // LeaveSelectPath builds later.
    urlInfo_.wsdlLocation = settingsUrl_ + QStringLiteral("ZORWebService_xqp.dll/wsdl/IZORWebService_xqp");
    edtUrl_->setText(settingsUrl_);
    cboxUseProxy_->setChecked(urlInfo_.proxy.useProxy);
    edtProxyAddress_->setText(urlInfo_.proxy.address);
    edtProxyPort_->setText(urlInfo_.proxy.port);
    cboxUserLogin_->setChecked(urlInfo_.proxy.login);
    edtUserName_->setText(urlInfo_.proxy.userName);
    edtUserPassword_->setText(urlInfo_.proxy.password);
    // Needed because setChecked emits toggled only when the state changes, so the connections
    // above would not always fire.
    UpdateUserEdits();
    // Every run of FormCreate starts again at the welcome page with cancelled_ cleared.
    ShowStep(stWelcome);
}

// Address, port and the login box need the proxy box; name and password need both boxes.
void TFrmUpdate::UpdateUserEdits() {
    const bool proxy = cboxUseProxy_->isChecked();
    edtProxyAddress_->setEnabled(proxy);
    edtProxyPort_->setEnabled(proxy);
    cboxUserLogin_->setEnabled(proxy);
    edtUserName_->setEnabled(proxy && cboxUserLogin_->isChecked());
    edtUserPassword_->setEnabled(proxy && cboxUserLogin_->isChecked());
}

void TFrmUpdate::showEvent(QShowEvent* event) {
    TfrmShell::showEvent(event);
    // Removes a file name left from an earlier showing.
    label8_->clear();
    // The "from" line is never used: the install line moves up in its place.
    for (const char* name : {"Image5", "lblFromPath", "lblFromPathTitle"})
        findChild<QWidget*>(QString::fromLatin1(name))->hide();
    // Sized here too: translation fits labels to the captions they had then.
    findChild<QWidget*>(QStringLiteral("lblSelectPath"))->setGeometry(8, 8, 500, 40);
    // The install row moves up to the rows the hidden From line used, y 72 and 88, and the Change
    // button follows it to y 62.
    findChild<QWidget*>(QStringLiteral("imgFromPath"))->setGeometry(8, 72, 24, 24);
    findChild<QWidget*>(QStringLiteral("lbl4Install"))->setGeometry(40, 72, 370, 16);
    lbl4InstallFolder_->setGeometry(40, 88, 370, 40);
    btnChangeFolder_->move(btnChangeFolder_->x(), 62);
}

// index must be 0, 1 or 2, the slots FormCreate filled; anything else is outside the arrays.
void TFrmUpdate::SetNext(int index) {
    btnNext_->setText(nextCaptions_[static_cast<std::size_t>(index)]);
    btnNext_->setToolTip(nextHints_[static_cast<std::size_t>(index)]);
}

// Each step first gets defaults: Back on from the web page onward, Next on with caption 0; the
// cases below override them. stSelectPath resets the folder to programFolder_ each time it is
// shown, so a folder chosen with Change is lost when the user goes back and returns. With an empty
// folder Next stays off until Change supplies one.
void TFrmUpdate::ShowStep(int step) {
    step_ = step;
    btnBack_->setEnabled(step >= stWebSetting);
    btnNext_->setEnabled(true);
    nbMain_->setCurrentIndex(step - 1);
    SetNext(0);
    switch (step) {
    case stSelectPath:
        installFolder_ = Q(programFolder_);
        lbl4InstallFolder_->setText(installFolder_);
        btnNext_->setEnabled(!installFolder_.isEmpty());
        break;
    case stBeforeCopyFile:
        SetNext(1);
        break;
    case stCopyFile:
        btnBack_->setEnabled(false);
        btnNext_->setEnabled(false);
        btnCancel_->setEnabled(true);
        // DownloadUpdateFiles may itself call ShowStep(stCancel) before returning, so nothing
        // after this call may assume the step is still stCopyFile.
        DownloadUpdateFiles();
        break;
    // Only Next, with caption 2, stays usable here; btnNextClick then closes the dialog with
    // accept.
    case stFinish:
    case stCancel:
        btnBack_->setEnabled(false);
        btnCancel_->setEnabled(false);
        SetNext(2);
        break;
    default:
        break;
    }
}

void TFrmUpdate::Message(const QString& text) {
    LangMessageDlg(text, GMsgInformation, TMsgDlgType::mtInformation, QString(), mbOK);
}

// True only for Yes; any other result counts as No.
bool TFrmUpdate::Ask(const QString& text) {
    return LangMessageDlg(text, GMsgInformation, TMsgDlgType::mtConfirmation, QString(), mbYes | mbNo) == mrYes;
}

// Builds workingUrl_ from the saved address with one slash added, so an address ending in /upd
// gets /upd/, and strips trailing slashes from the folder while keeping a lone slash, so
// /opt/zor// becomes /opt/zor. The checks run folder, address, network, each showing its message
// and keeping the user on this page; folders_.install takes the folder only when all pass.
bool TFrmUpdate::LeaveSelectPath() {
    workingUrl_ = settingsUrl_.trimmed();
    if (!workingUrl_.isEmpty() && !workingUrl_.endsWith('/'))
        workingUrl_ += '/';
    while (installFolder_.size() > 1 && installFolder_.endsWith('/'))
        installFolder_.chop(1);
    // A local folder we can write stands for a fixed disk.
    const QFileInfo folder(installFolder_);
    if (!folder.isDir() || !folder.isWritable()) {
        Message(GMsg064);
        return false;
    }
    if (workingUrl_.isEmpty()) {
        Message(GMsg063);
        return false;
    }
    if (!seams_.online()) {
        Message(GMsg065);
        return false;
    }
    folders_.install = installFolder_.toStdString();
    return true;
}

// Runs whenever Next leaves the web page, before the folder page uses settingsUrl_. The password
// goes into SessionProxyPassword() as well as urlInfo_. A failed write of Version.ini is only
// reported: the wizard still moves on with the values in memory.
void TFrmUpdate::LeaveWebSetting() {
    settingsUrl_ = edtUrl_->text().trimmed();
    urlInfo_.proxy = {.useProxy = cboxUseProxy_->isChecked(),
                      .address = edtProxyAddress_->text().trimmed(),
                      .port = edtProxyPort_->text().trimmed(),
                      .login = cboxUserLogin_->isChecked(),
                      .userName = edtUserName_->text(),
                      .password = edtUserPassword_->text()};
    SessionProxyPassword() = urlInfo_.proxy.password;
    try {
        WriteHttpProxy(programFolder_ / "Version.ini", settingsUrl_, urlInfo_.proxy);
    } catch (const std::exception& error) {
        Message(QString::fromUtf8(error.what()));
    }
}

// Finish and cancel pages close the dialog. The folder page moves on only when LeaveSelectPath
// passes, while the web page always moves on. From stBeforeCopyFile the step becomes stCopyFile,
// which starts the download; on the download page itself Next does nothing.
void TFrmUpdate::btnNextClick() {
    if (step_ == stFinish || step_ == stCancel) {
        accept();
        return;
    }
    if (step_ == stSelectPath && !LeaveSelectPath())
        return;
    if (step_ == stWebSetting)
        LeaveWebSetting();
    if (step_ < stCopyFile)
        ShowStep(step_ + 1);
}

// Back never goes below the welcome page; ShowStep also disables the button on the welcome,
// download, finish and cancel pages.
void TFrmUpdate::btnBackClick() {
    if (step_ > stWelcome)
        ShowStep(step_ - 1);
}

// Trailing slashes are stripped before the empty test, so a cancelled dialog with its empty result
// leaves the folder unchanged. Next is enabled because the folder page disables it when the folder
// starts empty.
void TFrmUpdate::btnChangeFolderClick() {
    QString folder = seams_.chooseFolder(this, installFolder_);
    while (folder.size() > 1 && folder.endsWith('/'))
        folder.chop(1);
    if (folder.isEmpty())
        return;
    installFolder_ = folder;
    lbl4InstallFolder_->setText(folder);
    btnNext_->setEnabled(true);
}

// Only a Yes answer acts. During a running download the downloader is told to cancel, and its end
// callback leads to the cancel page; off the download page the dialog is rejected at once. On the
// download page with nothing running only cancelled_ is set, which ListFetched checks first.
void TFrmUpdate::btnCancelClick() {
    if (!Ask(GMsg061))
        return;
    cancelled_ = true;
    if (Downloading())
        downloader_->Cancel(); // the download ends on the cancel page
    else if (step_ != stCopyFile)
        TfrmShell::reject();
}

void TFrmUpdate::reject() {
    // Closing mid-download aborts it; nothing half-fetched stays.
    downloader_.reset();
    TfrmShell::reject();
}

void TFrmUpdate::DownloadUpdateFiles() {
    // The databases stay open: what is fetched for them waits for the next start.
    if (!seams_.online()) {
        Message(GMsgCheckWEBLink);
        return ShowStep(stCancel);
    }
    pbarMain_->setValue(0);
    // The web service has no protocol here, so database mode never passes.
    if (databaseMode_) {
        Message(GMsg074);
        return ShowStep(stCancel);
    }
    // A new downloader replaces any earlier one for each run; it gets the working address with its
    // slash, the proxy as edited and the folders as LeaveSelectPath left them, with a 30 second
    // transfer timeout. FetchList answers later through ListFetched.
    downloader_ = std::make_unique<TUpdateDownloader>(TDownloadSetup{.url = workingUrl_,
                                                                      .webPath = webPath_,
                                                                      .proxy = urlInfo_.proxy,
                                                                      .folders = folders_,
                                                                      .caCertificates = seams_.caCertificates,
                                                                      .transferTimeoutMs = 30000});
    downloader_->FetchList(
        [this](std::optional<TUpdateList> list, const std::string& why) { ListFetched(std::move(list), why); });
}

// Runs when the list request ends. A cancel pressed while the list was loading wins over the list.
// A negative check result sends the user back to the folder page with GMsg071.
void TFrmUpdate::ListFetched(std::optional<TUpdateList> list, const std::string& why) {
    if (cancelled_)
        return ShowStep(stCancel);
    if (!list) {
        Message(QString::fromStdString(why));
        return ShowStep(stCancel);
    }
    databaseUpdates_ = 0; // no database service in this build
    const int check = CheckFilesToUpdate(folders_, *list, databaseMode_, databaseUpdates_);
    if (check < 0) {
        Message(GMsg071);
        return ShowStep(stSelectPath);
    }
    // When the check returns zero and no database updates are counted, the user is asked: No ends
    // on the cancel page, Yes calls FetchEveryFile on the list before it is fetched.
    if (check == 0 && databaseUpdates_ == 0) {
        if (!Ask(GMsg066))
            return ShowStep(stCancel);
        FetchEveryFile(*list, databaseMode_);
    }
    // One main-bar step per listed web file plus one per database update; filesProgress then sets
    // the count done, for example 3 of 8.
    pbarMain_->setRange(0, static_cast<int>(list->webFiles.size()) + databaseUpdates_);
    downloader_->FetchFiles(std::move(*list),
                            {.fileStarted = [this](const QString& name) { label8_->setText(name); },
                             .fileProgress =
                                 [this](qint64 received, qint64 length) {
                                     // The product is taken in qint64 before dividing, so large
                                     // files stay in int range: 512 of 2048 bytes gives 250
                                     // thousandths, and an unknown or zero length shows a full
                                     // bar.
                                     pbarSecondary_->setRange(0, 1000);
                                     pbarSecondary_->setValue(length > 0 ? static_cast<int>(received * 1000 / length)
                                                                         : 1000);
                                 },
                             .filesProgress = [this](int done, int) { pbarMain_->setValue(done); },
                             .finished = [this](TDownloadEnd end) { DownloadEnded(end); }});
}

// A HeadFailed end adds a message and then goes to the cancel page like any other end but
// Finished; the log is filled either way.
void TFrmUpdate::DownloadEnded(TDownloadEnd end) {
    if (end == TDownloadEnd::HeadFailed)
        Message(LanguageMessage(LanguageKey::UpdateDownloadFailed, {}));
    if (end == TDownloadEnd::Finished) {
        FillLog(sgLog_);
        // The log lists failed files too; they were not downloaded.
        lblLog_->setText(GMsg072 + QStringLiteral("    ") +
                         QString::number(sgLog_->rowCount() - downloader_->FailedCount()));
        // With 12 log rows of which 3 failed, the line above shows 9 and this label shows 3.
        lblFailedCount_->setText(QString::number(downloader_->FailedCount()));
        return ShowStep(stFinish);
    }
    FillLog(sgCancelLog_);
    ShowStep(stCancel);
}

// Titles are read again in the current language. Each log row becomes one grid row: a white marker
// cell, the name, the row's third field, the failed text formatted with the row's reason only for
// failed rows, and the date.
void TFrmUpdate::FillLog(QTableWidget* grid) {
    const TLanguageFile language = TLanguageFile::Open(GLanguageName);
    grid->setHorizontalHeaderLabels(LogTitles(language));
    const QString failed = language.Read(LanguageKey::UpdateLogFailed);
    const std::vector<TLogRow>& rows = downloader_->Log();
    grid->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < grid->rowCount(); ++r) {
        const TLogRow& row = rows[static_cast<std::size_t>(r)];
        auto* white = new QTableWidgetItem;
        white->setBackground(Qt::white);
        grid->setItem(r, 0, white);
        grid->setItem(r, 1, new QTableWidgetItem(row.name));
        grid->setItem(r, 2, new QTableWidgetItem(row.third));
        grid->setItem(r, 3, new QTableWidgetItem(row.failed ? FormatLanguageText(failed, {row.why}) : QString()));
        grid->setItem(r, 4, new QTableWidgetItem(row.date));
    }
}

} // namespace zor::app
