#pragma once

#include "update/UpdateList.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QSslCertificate>
#include <QString>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QNetworkAccessManager;
class QNetworkReply;
class QUrl;

namespace zor::app {

// The proxy part of the "HTTPURL" settings. The password lives for the
// session only: no settings file holds it.
struct TProxySettings {
    bool useProxy = false;
    QString address;
    QString port;
    bool login = false;
    QString userName;
    QString password;
};

struct TDownloadSetup {
    QString url; // the working URL, ending in '/'
    QString webPath;
    TProxySettings proxy;
    TUpdateFolders folders;
    // Added to the system's trusted certificates; empty in the programs.
    QList<QSslCertificate> caCertificates;
    int transferTimeoutMs = 30000;
};

// Whether a URL may be used: https, or http to a loopback host.
bool IsAllowedUpdateUrl(const QUrl& url, std::string* why = nullptr);

// One row of the finish page's log: a file that was to be fetched.
struct TLogRow {
    QString name;
    QString third;
    QString date;
    bool failed = false;
    QString why;
};

enum class TDownloadEnd { Finished, Cancelled, HeadFailed };

// Fetches the update list and the listed files without blocking: every step
// is a reply's signal, so the window keeps running and Cancel reaches the
// running reply. Each file's length is asked with HEAD and its bytes fetched
// in ranges of 2048 into a temporary file; a file is used only when its size
// and SHA-256 equal the list's. Ordinary files are then renamed over their
// targets, code and databases staged for the next start. Destroying the
// downloader aborts what runs and leaves no temporary file.
class TUpdateDownloader {
public:
    struct Events {
        std::function<void(const QString& name)> fileStarted;
        std::function<void(qint64 received, qint64 length)> fileProgress;
        std::function<void(int done, int total)> filesProgress;
        std::function<void(TDownloadEnd end)> finished;
    };
    using ListDone = std::function<void(std::optional<TUpdateList> list, const std::string& why)>;

    explicit TUpdateDownloader(TDownloadSetup setup);
    ~TUpdateDownloader();
    TUpdateDownloader(const TUpdateDownloader&) = delete;
    TUpdateDownloader& operator=(const TUpdateDownloader&) = delete;

    // GETs the list, saves it as TmpVersion.ini in the install folder and reads it.
    void FetchList(ListDone done);
    // Fetches every listed file whose skip flag is clear, in list order.
    void FetchFiles(TUpdateList list, Events events);
    // Aborts the running reply; the download ends Cancelled.
    void Cancel();
    bool Running() const { return reply_ != nullptr; }

    const std::vector<TLogRow>& Log() const { return log_; }
    int FailedCount() const;

private:
    QUrl FileUrl(const TWebFileInfo& file) const;
    QNetworkReply* Send(const QUrl& url, bool head, const QByteArray& range = {});
    void Drop();
    void NextFile();
    void RequestPiece();
    void HeadDone(QNetworkReply* reply);
    void PieceData(QNetworkReply* reply);
    void PieceDone(QNetworkReply* reply);
    void Complete();
    // The current file's log row failed, its part file gone.
    void MarkFailed(const QString& why);
    void FailFile(const QString& why);
    void End(TDownloadEnd end);

    TDownloadSetup setup_;
    std::unique_ptr<QNetworkAccessManager> manager_;
    QNetworkReply* reply_ = nullptr;
    TUpdateList list_;
    Events events_;
    std::vector<TLogRow> log_;
    int index_ = -1;
    bool cancelled_ = false;
    // The file being fetched, into the staging folder of its kind.
    QFile part_;
    std::filesystem::path partPath_;
    qint64 length_ = 0;
    qint64 received_ = 0;
    qint64 keep_ = 0;     // bytes kept of this piece
    qint64 cap_ = 0;      // most bytes a correct answer to this piece holds
    QByteArray piece_;    // a ranged answer, at most cap_ bytes
    qint64 wholeBytes_ = -1; // bytes of a whole-file answer written, or -1
    QString pieceError_;
};

} // namespace zor::app
