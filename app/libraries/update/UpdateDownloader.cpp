/*
 * Downloads the update list and the files it names as a chain of Qt reply handlers, each step
 * starting the next. FetchFiles walks the list through NextFile, which sends a HEAD request.
 * HeadDone opens a part file in the staging folder of the file's kind. RequestPiece, PieceData and
 * PieceDone then fill it range by range until Complete checks it and either stages it or installs
 * it over its target. Every per-file failure goes through FailFile, which marks the log row and
 * moves on; End reports the end of the run. reply_ holds the running reply, so Cancel and Drop
 * reach it.
 */
#include "update/UpdateDownloader.h"

#include "ini/IniFile.h"
#include "io/FileReplace.h"
#include "update/StagedUpdate.h"
#include "update/UpdateFiles.h"

#include <QDateTime>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QSslConfiguration>
#include <QUrl>

#include <algorithm>
#include <system_error>

namespace zor::app {

namespace fs = std::filesystem;

namespace {

// Bytes kept from each ranged answer; each request asks for one byte more, as RequestPiece
// explains.
constexpr qint64 kPiece = 2048;

QString FromStd(const std::string& text) { return QString::fromStdString(text); }

// A part file goes, and its staging folder with it when nothing waits there.
void RemovePart(QFile& part, const fs::path& path) {
    // The file is closed before removal so the handle is released; an empty path means no part
    // file was ever made.
    part.close();
    if (path.empty())
        return;
    std::error_code ignored;
    fs::remove(path, ignored);
    // Removing a folder that is not empty fails, so a staging folder that still holds staged files
    // stays; that error is ignored.
    fs::remove(path.parent_path(), ignored);
}

// Gives 0 when the reply carries no HTTP status, as for a network error before any answer.
int Status(QNetworkReply* reply) { return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(); }

} // namespace

bool IsAllowedUpdateUrl(const QUrl& url, std::string* why) {
    if (url.scheme() == QLatin1String("https") && !url.host().isEmpty())
        return true;
    // A host name that is no IP address gives a null address, which is not loopback, so for http
    // only "localhost" passes as a name.
    const QHostAddress address(url.host());
    if (url.scheme() == QLatin1String("http") &&
        (address.isLoopback() || url.host().compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0))
        return true;
    if (why)
        *why = "only https is used, plain http only on this computer: " + url.toDisplayString().toStdString();
    return false;
}

TUpdateDownloader::TUpdateDownloader(TDownloadSetup setup)
    : setup_(std::move(setup)), manager_(std::make_unique<QNetworkAccessManager>()) {
    // The trailing '/' lets FetchList and FileUrl append webPath straight to the URL's path.
    if (!setup_.url.endsWith('/'))
        setup_.url += '/';
    const TProxySettings& proxy = setup_.proxy;
    // An empty or unparsable port becomes 0 through toUShort; user name and password are passed
    // only when login is set, and NoProxy below keeps the system's proxy out.
    if (proxy.useProxy)
        manager_->setProxy(QNetworkProxy(QNetworkProxy::HttpProxy, proxy.address, proxy.port.trimmed().toUShort(),
                                         proxy.login ? proxy.userName : QString(),
                                         proxy.login ? proxy.password : QString()));
    else
        manager_->setProxy(QNetworkProxy::NoProxy);
}

TUpdateDownloader::~TUpdateDownloader() {
    // Drop runs first, so no handler of the running reply can run while the part file is removed.
    Drop();
    if (part_.isOpen())
        RemovePart(part_, partPath_);
}

int TUpdateDownloader::FailedCount() const {
    // Counts only rows of files that were tried; skipped files have no row.
    return static_cast<int>(std::count_if(log_.begin(), log_.end(), [](const TLogRow& row) { return row.failed; }));
}

void TUpdateDownloader::Drop() {
    if (!reply_)
        return;
    QNetworkReply* reply = std::exchange(reply_, nullptr);
    // Disconnecting before abort keeps the finished handler, which abort still triggers, from
    // running and starting the next step; deleteLater is used because the reply may be inside one
    // of its own signals.
    reply->disconnect();
    reply->abort();
    reply->deleteLater();
}

// Every request goes through here, and reply_ is set to it so that Cancel, Drop and Running see
// the reply that runs now.
QNetworkReply* TUpdateDownloader::Send(const QUrl& url, bool head, const QByteArray& range) {
    QNetworkRequest request(url);
    // Redirects are not followed: a redirect answer keeps its 3xx status and fails the checks for
    // 200 or 206.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setTransferTimeout(setup_.transferTimeoutMs);
    QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
    // The peer's certificate is always verified, against the system's trusted certificates plus
    // any in caCertificates.
    ssl.setPeerVerifyMode(QSslSocket::VerifyPeer);
    if (!setup_.caCertificates.isEmpty())
        ssl.addCaCertificates(setup_.caCertificates);
    request.setSslConfiguration(ssl);
    if (!range.isEmpty())
        request.setRawHeader("Range", range);
    reply_ = head ? manager_->head(request) : manager_->get(request);
    return reply_;
}

void TUpdateDownloader::FetchList(ListDone done) {
    Drop();
    cancelled_ = false;
    QUrl url(setup_.url);
    // DecodedMode lets QUrl encode characters of webPath that a URL path cannot hold.
    url.setPath(url.path() + setup_.webPath + QStringLiteral("/ZOR_VERSION.ini"), QUrl::DecodedMode);
    std::string why;
    if (!url.isValid() || !IsAllowedUpdateUrl(url, &why)) {
        done(std::nullopt, why.empty() ? "the URL is not valid" : why);
        return;
    }
    QNetworkReply* reply = Send(url, false);
    auto body = std::make_shared<QByteArray>();
    QObject::connect(reply, &QNetworkReply::readyRead, manager_.get(), [reply, body] {
        body->append(reply->readAll());
        // Aborting here stops a list over kMaxListBytes from being held whole; the finished
        // handler checks the size first, so it reports the size rather than the abort.
        if (body->size() > static_cast<qsizetype>(kMaxListBytes))
            reply->abort();
    });
    // The finished handler owns the reply from here and clears reply_, so Running turns false
    // before done is called.
    QObject::connect(reply, &QNetworkReply::finished, manager_.get(), [this, reply, body, done] {
        reply_ = nullptr;
        reply->deleteLater();
        body->append(reply->readAll());
        if (body->size() > static_cast<qsizetype>(kMaxListBytes)) {
            done(std::nullopt, "the list is larger than 1 MB");
            return;
        }
        // Cancel's abort arrives here as an error and is reported as "cancelled" instead of Qt's
        // text.
        if (reply->error() != QNetworkReply::NoError || Status(reply) != 200) {
            done(std::nullopt, cancelled_ ? "cancelled" : reply->errorString().toStdString());
            return;
        }
        if (io::ReplaceFile(setup_.folders.install / "TmpVersion.ini",
                            std::string_view(body->constData(), static_cast<std::size_t>(body->size())))) {
            done(std::nullopt, "cannot write TmpVersion.ini in the install folder");
            return;
        }
        std::string reason;
        // On a parse failure list is empty and reason says why; done receives both either way.
        std::optional<TUpdateList> list = ReadUpdateList(std::string_view(body->constData(), body->size()), &reason);
        done(std::move(list), reason);
    });
}

void TUpdateDownloader::FetchFiles(TUpdateList list, Events events) {
    // Any running reply is dropped and the log, index and cancel flag reset; index_ starts at -1
    // because NextFile increments it first.
    Drop();
    list_ = std::move(list);
    events_ = std::move(events);
    log_.clear();
    index_ = -1;
    cancelled_ = false;
    NextFile();
}

void TUpdateDownloader::Cancel() {
    // When no reply runs, the flag is seen by NextFile before the next file starts.
    cancelled_ = true;
    if (reply_)
        reply_->abort(); // its finished handler ends the download
}

QUrl TUpdateDownloader::FileUrl(const TWebFileInfo& file) const {
    QUrl url(setup_.url);
    // The file's relative path goes under webPath, encoded by QUrl as in FetchList.
    url.setPath(url.path() + setup_.webPath + '/' + FromStd(file.RelativePath()), QUrl::DecodedMode);
    return url;
}

// Loops until it has sent one HEAD request or reached the end of the list; Complete and FailFile
// call it again, so files are handled one at a time in list order.
void TUpdateDownloader::NextFile() {
    const int total = static_cast<int>(list_.webFiles.size());
    while (++index_ < total) {
        // Progress and the started name are reported for skipped files too, before the cancel
        // check.
        if (events_.filesProgress)
            events_.filesProgress(index_, total);
        const TWebFileInfo& file = list_.webFiles[static_cast<std::size_t>(index_)];
        if (events_.fileStarted)
            events_.fileStarted(FromStd(file.fileName));
        if (cancelled_)
            return End(TDownloadEnd::Cancelled);
        // Skipped files get no log row, so Log and FailedCount cover only tried files.
        if (file.skip)
            continue;
        log_.push_back({.name = FromStd(file.fileName).trimmed(),
                        .third = FromStd(file.third).trimmed(),
                        .date = FromStd(file.date).trimmed(),
                        .failed = false,
                        .why = {}});
        std::string why;
        const QUrl url = FileUrl(file);
        // A file without size or SHA-256 could not be verified later, so it fails here without any
        // request.
        if (!file.size || file.sha256.empty()) {
            MarkFailed(QStringLiteral("the list gives no size and SHA-256"));
            continue;
        }
        // The target is checked under the root it will end in, the code folder for code and the
        // install folder for everything else, before any byte is fetched.
        if (!IsAllowedUpdateUrl(url, &why) ||
            !SafeTarget(KindOfListedFile(file.RelativePath()) == TUpdateKind::Code ? setup_.folders.code
                                                                                    : setup_.folders.install,
                        file.RelativePath(), &why)) {
            MarkFailed(FromStd(why));
            continue;
        }
        // The loop resumes through HeadDone, which calls FailFile or Complete, both of which call
        // NextFile.
        QNetworkReply* reply = Send(url, true);
        QObject::connect(reply, &QNetworkReply::finished, manager_.get(), [this, reply] { HeadDone(reply); });
        return;
    }
    if (events_.filesProgress)
        events_.filesProgress(total, total);
    End(TDownloadEnd::Finished);
}

// Unlike a piece failure, a failed HEAD ends the whole run as HeadFailed instead of going on to
// the next file.
void TUpdateDownloader::HeadDone(QNetworkReply* reply) {
    reply_ = nullptr;
    reply->deleteLater();
    if (cancelled_) {
        MarkFailed(QStringLiteral("cancelled"));
        return End(TDownloadEnd::Cancelled);
    }
    if (reply->error() != QNetworkReply::NoError || Status(reply) != 200) {
        MarkFailed(reply->error() != QNetworkReply::NoError ? reply->errorString()
                                                            : QStringLiteral("HTTP status %1").arg(Status(reply)));
        return End(TDownloadEnd::HeadFailed);
    }
    const TWebFileInfo& file = list_.webFiles[static_cast<std::size_t>(index_)];
    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    if (!length.isValid())
        return FailFile(QStringLiteral("the server gives no length"));
    length_ = length.toLongLong();
    // Example: a listed size of 5000 with a Content-Length of 4999 fails the file before any range
    // is asked for.
    if (length_ < 0 || static_cast<std::uint64_t>(length_) != *file.size)
        return FailFile(QStringLiteral("the server's length %1 differs from the list's %2").arg(length_).arg(*file.size));
    // Code is fetched into the code folder's staging folder, so that it never
    // lies where a writer of the data folder could change it.
    std::string why;
    const bool code = KindOfListedFile(file.RelativePath()) == TUpdateKind::Code;
    const std::optional<fs::path> folder = MakeStagingFolder(code ? setup_.folders.code : setup_.folders.install, &why);
    if (!folder)
        return FailFile(FromStd(why));
    partPath_ = *folder / "download.part";
    std::error_code ignored;
    // NewOnly below refuses an existing name, so a part file left over from an earlier run must go
    // first.
    fs::remove(partPath_, ignored); // a leftover, or a link, goes unfollowed
    part_.setFileName(FromStd(partPath_.string()));
    if (!part_.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return FailFile(QStringLiteral("cannot write ") + part_.fileName());
    // received_ counts bytes already written to part_ and decides the next range.
    received_ = 0;
    RequestPiece();
}

// Asks for the range starting at received_, or completes the file when all length_ bytes are in; a
// length of 0 completes at once.
void TUpdateDownloader::RequestPiece() {
    if (received_ >= length_)
        return Complete();
    // The server expects these ranges: R to R + 2048, of which the first 2048
    // bytes are kept, and the rest of the file as R to the length.
    const bool full = length_ - received_ >= kPiece;
    keep_ = full ? kPiece : length_ - received_;
    const qint64 end = full ? received_ + kPiece : length_;
    // cap_ is the inclusive range's size clipped to the last byte. Example, length 5000: at 0 the
    // request is bytes=0-2048 with keep 2048 and cap 2049. At 4096 it is bytes=4096-5000 with keep
    // 904 and cap min(5000,4999)-4096+1 = 904.
    cap_ = std::min(end, length_ - 1) - received_ + 1;
    piece_.clear();
    wholeBytes_ = -1;
    pieceError_.clear();
    QNetworkReply* reply = Send(FileUrl(list_.webFiles[static_cast<std::size_t>(index_)]), false,
                                "bytes=" + QByteArray::number(received_) + '-' + QByteArray::number(end));
    QObject::connect(reply, &QNetworkReply::readyRead, manager_.get(), [this, reply] { PieceData(reply); });
    QObject::connect(reply, &QNetworkReply::finished, manager_.get(), [this, reply] { PieceDone(reply); });
}

// Called on each readyRead and once more from PieceDone; after a piece error it reads nothing
// further. Data under any status other than 200 or 206 is dropped, and PieceDone refuses that
// status.
void TUpdateDownloader::PieceData(QNetworkReply* reply) {
    if (!pieceError_.isEmpty())
        return;
    const QByteArray data = reply->readAll();
    const int status = Status(reply);
    // A 200 means the server ignored Range and sends the whole file from its first byte.
    if (status == 200) {
        // The whole file in one answer: streamed to the part file, never more
        // than the length.
        if (wholeBytes_ < 0) {
            wholeBytes_ = 0;
            // The first whole-file chunk empties the part file, discarding ranges kept from
            // earlier pieces.
            part_.resize(0);
            part_.seek(0);
        }
        wholeBytes_ += data.size();
        if (wholeBytes_ > length_ || part_.write(data) != data.size())
            pieceError_ = QStringLiteral("the whole-file answer is longer than the file");
    } else if (status == 206) {
        // The ranged answer is held in memory, bounded by cap_, until PieceDone has checked its
        // Content-Range.
        piece_.append(data);
        if (piece_.size() > cap_)
            pieceError_ = QStringLiteral("the answer is longer than the range");
    }
    if (!pieceError_.isEmpty())
        reply->abort();
}

void TUpdateDownloader::PieceDone(QNetworkReply* reply) {
    // reply_ is cleared first, so Running turns false and Cancel no longer reaches a finished
    // reply.
    reply_ = nullptr;
    reply->deleteLater();
    if (cancelled_) {
        MarkFailed(QStringLiteral("cancelled"));
        return End(TDownloadEnd::Cancelled);
    }
    // Bytes that arrived with the finished signal but without a readyRead of their own are taken
    // here before the answer is judged.
    if (pieceError_.isEmpty() && reply->error() == QNetworkReply::NoError)
        PieceData(reply);
    if (!pieceError_.isEmpty())
        return FailFile(pieceError_);
    if (reply->error() != QNetworkReply::NoError)
        return FailFile(reply->errorString());
    const int status = Status(reply);
    if (status == 200) {
        if (wholeBytes_ != length_)
            return FailFile(QStringLiteral("a whole-file answer of %1 bytes, not %2").arg(std::max<qint64>(wholeBytes_, 0)).arg(length_));
        received_ = length_;
    } else if (status == 206) {
        static const QRegularExpression range(QStringLiteral("^bytes (\\d+)-\\d+/(\\d+|\\*)$"));
        const QRegularExpressionMatch match = range.match(QString::fromLatin1(reply->rawHeader("Content-Range")).trimmed());
        // Only the start of Content-Range is compared with received_; the end and total are not
        // checked here.
        if (!match.hasMatch() || match.captured(1).toLongLong() != received_)
            return FailFile(QStringLiteral("the answer is not the range asked for"));
        if (piece_.size() < keep_)
            return FailFile(QStringLiteral("the answer is shorter than the range"));
        // Only keep_ bytes are written, so the extra byte of a full range is dropped.
        if (part_.write(piece_.constData(), keep_) != keep_)
            return FailFile(QStringLiteral("cannot write ") + part_.fileName());
        received_ += keep_;
    } else {
        return FailFile(QStringLiteral("HTTP status %1").arg(status));
    }
    if (events_.fileProgress)
        events_.fileProgress(received_, length_);
    RequestPiece();
}

void TUpdateDownloader::Complete() {
    const TWebFileInfo& file = list_.webFiles[static_cast<std::size_t>(index_)];
    // Flushing before close and the hash check makes the check read every byte written.
    if (!part_.flush())
        return FailFile(QStringLiteral("cannot write ") + part_.fileName());
    part_.close();
    const fs::path part = partPath_;
    const TUpdateKind kind = KindOfListedFile(file.RelativePath());
    // An empty or unparsable date gives an invalid time, which leaves the file's times unchanged.
    const QDateTime time = QDateTime::fromString(FromStd(file.date).trimmed(), QStringLiteral("yyyy-MM-dd HH:mm"));
    std::string why;
    // The part file itself is checked before it is staged or installed.
    if (!FileMatches(part, *file.size, file.sha256))
        return FailFile(QStringLiteral("the size or SHA-256 differs from the list"));
    // Code and databases go to the staging folder of their kind for the next start, and the run
    // moves on to the next file.
    if (kind != TUpdateKind::Ordinary) {
        if (!StageFile(setup_.folders, part,
                       {.target = fs::path(file.RelativePath()).generic_string(), .size = *file.size,
                        .sha256 = file.sha256, .time = time},
                       &why))
            return FailFile(FromStd(why));
        return NextFile();
    }
    // Ordinary files land under the install folder only; the path is checked again here, at
    // install time.
    const std::optional<fs::path> target = SafeTarget(setup_.folders.install, file.RelativePath(), &why);
    // The kept entries' values are the ones in the file being replaced.
    const bool versionIni = file.RelativePath() == "Version.ini";
    // Each kept entry takes the value that the current Version.ini holds, read before the new file
    // replaces it, and WriteKeptEntries writes those values into the new one.
    std::vector<TVersionInfo> keep = list_.keep;
    if (target && versionIni)
        for (TVersionInfo& entry : keep)
            entry.value = ini::IniFile(*target).ReadString(entry.section, entry.key, "");
    // executable is false, so an ordinary file gets mode 0644.
    if (!target || !InstallVerifiedFile(part, *target, *file.size, file.sha256, false, time, &why))
        return FailFile(FromStd(why));
    // Closes the part file and removes the staging folder when nothing else waits there.
    RemovePart(part_, partPath_);
    if (versionIni) {
        try {
            WriteKeptEntries(*target, keep);
        } catch (const std::exception& error) {
            return FailFile(QString::fromUtf8(error.what()));
        }
    }
    NextFile();
}

void TUpdateDownloader::MarkFailed(const QString& why) {
    RemovePart(part_, partPath_);
    // With an empty log only the part file goes.
    if (!log_.empty()) {
        log_.back().failed = true;
        log_.back().why = why;
    }
}

void TUpdateDownloader::FailFile(const QString& why) {
    // Every per-file failure continues with the next file, so one bad file does not stop the run.
    MarkFailed(why);
    NextFile();
}

void TUpdateDownloader::End(TDownloadEnd end) {
    // A part file still open is removed before the finished event, so no half-written download
    // stays in a staging folder.
    if (part_.isOpen())
        RemovePart(part_, partPath_);
    if (events_.finished)
        events_.finished(end);
}

} // namespace zor::app
