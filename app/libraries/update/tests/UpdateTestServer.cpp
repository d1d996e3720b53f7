/*
 * Runs a small HTTP or HTTPS server inside the test process. A CA and a server certificate are
 * made once with the openssl tool. Each connection gets a QSslSocket with its own receive buffer
 * and tunnel flag. Serve cuts complete request heads out of the buffer, records each request and
 * handles proxy authentication and CONNECT. Answer chooses the file, the range and any injected
 * fault. Write sends the reply at once or drips it out on a timer.
 */
#include "UpdateTestServer.h"

#include <QHostAddress>
#include <QProcess>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>

namespace zor::test {

namespace {

// Waits up to 60 seconds. On a timeout, crash or non-zero exit, error holds the command line,
// openssl's stderr and QProcess's error text.
bool RunOpenssl(const QString& folder, const QStringList& arguments, std::string& error) {
    QProcess openssl;
    openssl.setWorkingDirectory(folder);
    openssl.start(QStringLiteral("openssl"), arguments);
    if (!openssl.waitForFinished(60000) || openssl.exitStatus() != QProcess::NormalExit || openssl.exitCode() != 0) {
        error = "openssl " + arguments.join(' ').toStdString() + ": " + openssl.readAllStandardError().toStdString() +
                openssl.errorString().toStdString();
        return false;
    }
    return true;
}

// Steps: make a self-signed P-256 CA, then a server key and request, then sign the request with an
// extension file that adds IP and DNS SANs and serverAuth. Each certificate is valid for two days.
// The first failure returns with error set. The temporary folder is removed on return, so every
// result is read into memory before that.
TestCertificates MakeCertificates() {
    TestCertificates made;
    if (!QSslSocket::supportsSsl()) {
        made.error = "Qt has no TLS backend";
        return made;
    }
    QTemporaryDir folder;
    const QString at = folder.path();
    // -nodes leaves the keys unencrypted, so QSslKey can read them without a passphrase.
    const QStringList ec = {"-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes"};
    if (!RunOpenssl(at,
                    QStringList{"req", "-x509"} + ec +
                        QStringList{"-keyout", "ca.key", "-out", "ca.pem", "-days", "2", "-subj", "/CN=Update Test CA",
                                    "-addext", "basicConstraints=critical,CA:TRUE", "-addext",
                                    "keyUsage=critical,keyCertSign,cRLSign"},
                    made.error) ||
        !RunOpenssl(at,
                    QStringList{"req"} + ec +
                        QStringList{"-keyout", "server.key", "-out", "server.csr", "-subj", "/CN=127.0.0.1"},
                    made.error))
        return made;
    QFile ext(at + "/ext.cnf");
    if (!ext.open(QIODevice::WriteOnly) ||
        ext.write("subjectAltName=IP:127.0.0.1,DNS:localhost\nextendedKeyUsage=serverAuth\n") < 0)
        return made.error = "cannot write ext.cnf", made;
    // Closing flushes the file before openssl reads it.
    ext.close();
    if (!RunOpenssl(at,
                    {"x509", "-req", "-in", "server.csr", "-CA", "ca.pem", "-CAkey", "ca.key", "-CAcreateserial",
                     "-out", "server.pem", "-days", "2", "-extfile", "ext.cnf"},
                    made.error))
        return made;
    made.ca = QSslCertificate::fromPath(at + "/ca.pem");
    const QList<QSslCertificate> server = QSslCertificate::fromPath(at + "/server.pem");
    QFile key(at + "/server.key");
    if (made.ca.isEmpty() || server.isEmpty() || !key.open(QIODevice::ReadOnly))
        return made.error = "openssl's files cannot be read", made;
    made.server = server.front();
    made.key = QSslKey(key.readAll(), QSsl::Ec);
    if (made.key.isNull())
        made.error = "the server key cannot be read";
    return made;
}

// Matches a header name in lowercase against trimmed, lowercased header names; the first match
// wins, and an empty array means the header is absent. trimmed also removes the trailing CR left
// by splitting on LF.
QByteArray HeaderValue(const QList<QByteArray>& lines, const QByteArray& name) {
    for (const QByteArray& line : lines) {
        const int colon = line.indexOf(':');
        if (colon > 0 && line.left(colon).trimmed().toLower() == name)
            return line.mid(colon + 1).trimmed();
    }
    return {};
}

} // namespace

const TestCertificates& TestCertificates::Get() {
    // A function-local static, so openssl runs at most once per test run; a failed result is kept
    // as it is.
    static const TestCertificates certificates = MakeCertificates();
    return certificates;
}

// Listening with the default port lets the system pick a free loopback port.
UpdateTestServer::UpdateTestServer(bool tls) : tls_(tls) { listen(QHostAddress::LocalHost); }

QString UpdateTestServer::BaseUrl() const {
    return QStringLiteral("%1://127.0.0.1:%2/").arg(tls_ ? "https" : "http").arg(serverPort());
}

void UpdateTestServer::incomingConnection(qintptr descriptor) {
    // Every connection is a QSslSocket that carries the certificate, even without tls, so a
    // CONNECT tunnel can switch to TLS later.
    auto* socket = new QSslSocket(this);
    if (!socket->setSocketDescriptor(descriptor)) {
        delete socket;
        return;
    }
    const TestCertificates& certificates = TestCertificates::Get();
    socket->setLocalCertificate(certificates.server);
    socket->setPrivateKey(certificates.key);
    auto buffer = std::make_shared<QByteArray>();
    // The buffer and the flag are shared by the readyRead lambda, so they last as long as the
    // connection and are separate for each socket.
    auto tunnelled = std::make_shared<bool>(false);
    QObject::connect(socket, &QSslSocket::readyRead, this,
                     [this, socket, buffer, tunnelled] { Serve(socket, *buffer, *tunnelled); });
    QObject::connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
    if (tls_)
        socket->startServerEncryption();
}

// The loop answers every complete head already buffered, so pipelined requests are served in
// order. It returns to wait when no "\r\n\r\n" is left. A request line with fewer than two words
// aborts the connection.
void UpdateTestServer::Serve(QSslSocket* socket, QByteArray& buffer, bool& tunnelled) {
    buffer += socket->readAll();
    while (true) {
        const int end = buffer.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        const QList<QByteArray> lines = buffer.left(end).split('\n');
        buffer.remove(0, end + 4);
        const QList<QByteArray> first = lines.front().trimmed().split(' ');
        if (first.size() < 2)
            return socket->abort();
        Request request{.method = first[0], .path = first[1], .range = HeaderValue(lines, "range"),
                        .proxyAuthorization = HeaderValue(lines, "proxy-authorization"), .tunnelled = tunnelled};
        // The request is recorded before the proxy check and before the path is rewritten, so
        // failed 407 attempts and full proxy URLs show up in requests.
        requests.push_back(request);
        if (onRequest)
            onRequest(request);
        // The proxy check applies only before a tunnel exists; requests inside a CONNECT tunnel
        // are served directly.
        if (!proxyCredentials_.isEmpty() && !tunnelled) {
            if (request.proxyAuthorization != "Basic " + proxyCredentials_.toBase64()) {
                Write(socket,
                      "HTTP/1.1 407 Proxy Authentication Required\r\nProxy-Authenticate: Basic realm=\"update\"\r\n"
                      "Content-Length: 0\r\n",
                      {}, false);
                continue;
            }
            if (request.method == "CONNECT") {
                Write(socket, "HTTP/1.1 200 Connection established\r\n", {}, false);
                tunnelled = true;
                // Once the tunnel is set up, anything still buffered is dropped and TLS starts on
                // the same socket; later reads come through the tunnel with tunnelled true.
                buffer.clear();
                socket->startServerEncryption();
                return;
            }
            // A plain request through a proxy names the whole URL.
            const int slash = request.path.indexOf('/', request.path.indexOf("://") + 3);
            request.path = slash < 0 ? QByteArray("/") : request.path.mid(slash);
        }
        Answer(socket, request);
    }
}

void UpdateTestServer::Answer(QSslSocket* socket, const Request& request) {
    const auto file = files_.find(request.path);
    // Unknown paths and any method other than GET or HEAD get an empty 404.
    if (file == files_.end() || (request.method != "GET" && request.method != "HEAD"))
        return Write(socket, "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n", {}, false);
    QByteArray bytes = file->second;
    if (fault == Fault::WrongBytes && !bytes.isEmpty())
        bytes[bytes.size() / 2] = static_cast<char>(bytes[bytes.size() / 2] ^ 0x55);
    const QByteArray total = QByteArray::number(bytes.size());
    if (request.method == "HEAD")
        return Write(socket,
                     fault == Fault::NoLength ? QByteArray("HTTP/1.1 200 OK\r\n")
                                              : "HTTP/1.1 200 OK\r\nContent-Length: " + total + "\r\n",
                     {}, false);
    qint64 from = 0;
    qint64 to = bytes.size() - 1;
    // WholeForRange ignores the Range header and sends the whole file with 200.
    bool ranged = request.range.startsWith("bytes=") && fault != Fault::WholeForRange;
    if (ranged) {
        const QList<QByteArray> ends = request.range.mid(6).split('-');
        // "bytes=4-" gives from 4 and keeps to at the last byte; "bytes=2-5" gives 2 to 5, and an
        // end past the file is clamped to the last byte.
        from = ends.value(0).toLongLong();
        if (ends.size() > 1 && !ends[1].isEmpty())
            to = std::min<qint64>(to, ends[1].toLongLong());
        if (from >= bytes.size())
            return Write(socket, "HTTP/1.1 416 Range Not Satisfiable\r\nContent-Range: bytes */" + total +
                                     "\r\nContent-Length: 0\r\n", {}, false);
    }
    // For a 10-byte file and "bytes=4-": from 4, to 9, body of 6 bytes.
    const QByteArray body = bytes.mid(from, to - from + 1);
    // ShortWhole sends the range's bytes under a 200 status with no Content-Range.
    if (fault == Fault::ShortWhole && !request.range.isEmpty())
        ranged = false;
    const QByteArray head = ranged ? "HTTP/1.1 206 Partial Content\r\nContent-Range: bytes " + QByteArray::number(from) +
                                         '-' + QByteArray::number(to) + '/' + total + "\r\n"
                                   : QByteArray("HTTP/1.1 200 OK\r\n");
    // Drop hits only ranges that start after byte 0, so the first download succeeds and a resumed
    // one is cut off.
    Write(socket, head + "Content-Length: " + QByteArray::number(body.size()) + "\r\n", body,
          fault == Fault::Drop && from > 0);
}

void UpdateTestServer::Write(QSslSocket* socket, const QByteArray& head, const QByteArray& body, bool drop) {
    // The extra CRLF ends the header block. With drop, only half the body is sent while
    // Content-Length still gives the full size.
    const QByteArray message = head + "\r\n" + (drop ? body.left(body.size() / 2) : body);
    if (fault != Fault::SlowDrip) {
        socket->write(message);
        if (drop)
            socket->disconnectFromHost();
        return;
    }
    // A few bytes every few milliseconds, until the client goes.
    auto* timer = new QTimer(socket);
    auto sent = std::make_shared<qsizetype>(0);
    QObject::connect(timer, &QTimer::timeout, socket, [socket, timer, message, sent] {
        socket->write(message.mid(*sent, 64));
        *sent += 64;
        if (*sent >= message.size())
            timer->deleteLater();
    });
    timer->start(5);
}

} // namespace zor::test
