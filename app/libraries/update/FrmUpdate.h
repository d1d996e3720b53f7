#pragma once

#include "skin/FormShell.h"
#include "update/UpdateDownloader.h"
#include "update/UrlInfo.h"

#include <QSslCertificate>
#include <QString>

#include <array>
#include <functional>
#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QStackedWidget;
class QTableWidget;

namespace zor::app {

class TSkinButton;

// What the wizard asks of the machine, replaced in tests.
struct TUpdateSeams {
    // Whether the computer is online; "unknown" counts as online.
    std::function<bool()> online;
    // A folder the user picks; empty when cancelled.
    std::function<QString(QWidget* parent, const QString& start)> chooseFolder;
    // Added to the trusted certificates; empty in the programs.
    QList<QSslCertificate> caCertificates;
};

// The online update wizard: welcome, web settings, install folder, a last
// word, the download, and a finish or cancel page with the log.
class TFrmUpdate : public TfrmShell {
public:
    enum Step { stWelcome = 1, stWebSetting, stSelectPath, stBeforeCopyFile, stCopyFile, stFinish, stCancel };

    explicit TFrmUpdate(TUpdateFolders folders = {}, QWidget* parent = nullptr);
    ~TFrmUpdate() override;

    void FormCreate() override;
    TUpdateSeams& Seams() { return seams_; }

    int CurrentStep() const { return step_; }
    const QString& InstallFolder() const { return installFolder_; }
    bool Downloading() const { return downloader_ && downloader_->Running(); }
    int UpdateCount() const { return databaseUpdates_; }

    void btnNextClick();
    void btnBackClick();
    void btnCancelClick();
    void btnChangeFolderClick();
    // Closing aborts a running download; nothing half-fetched stays.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BuildPages();
    void ShowStep(int step);
    void SetNext(int index);
    bool LeaveSelectPath();
    void LeaveWebSetting();
    void DownloadUpdateFiles();
    void ListFetched(std::optional<TUpdateList> list, const std::string& why);
    void DownloadEnded(TDownloadEnd end);
    void FillLog(QTableWidget* grid);
    void Message(const QString& text);
    bool Ask(const QString& text);
    void UpdateUserEdits();

    TUpdateFolders folders_;
    std::filesystem::path programFolder_;
    TUpdateSeams seams_;
    int step_ = stWelcome;
    bool cancelled_ = false;
    QString installFolder_;
    QString settingsUrl_;
    QString workingUrl_;
    QString webPath_;
    TUrlInfo urlInfo_;
    bool databaseMode_ = false;
    int databaseUpdates_ = 0;
    std::array<QString, 3> nextCaptions_;
    std::array<QString, 3> nextHints_;
    std::unique_ptr<TUpdateDownloader> downloader_;

    QStackedWidget* nbMain_ = nullptr;
    TSkinButton* btnBack_ = nullptr;
    TSkinButton* btnNext_ = nullptr;
    TSkinButton* btnCancel_ = nullptr;
    QLineEdit* edtUrl_ = nullptr;
    QCheckBox* cboxUseProxy_ = nullptr;
    QLineEdit* edtProxyAddress_ = nullptr;
    QLineEdit* edtProxyPort_ = nullptr;
    QCheckBox* cboxUserLogin_ = nullptr;
    QLineEdit* edtUserName_ = nullptr;
    QLineEdit* edtUserPassword_ = nullptr;
    QLabel* lbl4InstallFolder_ = nullptr;
    TSkinButton* btnChangeFolder_ = nullptr;
    QLabel* label8_ = nullptr;
    QProgressBar* pbarMain_ = nullptr;
    QProgressBar* pbarSecondary_ = nullptr;
    QTableWidget* sgLog_ = nullptr;
    QLabel* lblLog_ = nullptr;
    QLabel* lblFailedCount_ = nullptr;
    QTableWidget* sgCancelLog_ = nullptr;
};

} // namespace zor::app
