#pragma once

#include <QByteArray>
#include <QList>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpServer>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace zor::test {

// A certificate authority and a server certificate for 127.0.0.1, made once
// per test run by the openssl tool.
struct TestCertificates {
    QList<QSslCertificate> ca;
    QSslCertificate server;
    QSslKey key;
    std::string error; // why they could not be made; empty when they were

    static const TestCertificates& Get();
};

// An HTTP(S) server on 127.0.0.1 in this process for the update tests: GET
// and HEAD of the files it is given, Range answered 206 with Content-Range,
// every request recorded, faults on demand, and a proxy mode that wants
// Basic Proxy-Authorization on plain requests and CONNECT.
class UpdateTestServer : public QTcpServer {
public:
    enum class Fault {
        None,
        WholeForRange, // a ranged GET answered 200 with the whole file
        ShortWhole,    // a ranged GET answered 200 with only the range's bytes
        NoLength,      // HEAD answered without Content-Length
        WrongBytes,    // one byte of the file changed in every answer
        Drop,          // a ranged GET after the first cut off halfway
        SlowDrip,      // answers sent a few bytes at a time
    };
    struct Request {
        QByteArray method;
        QByteArray path;
        QByteArray range;
        QByteArray proxyAuthorization;
        bool tunnelled = false;
    };

    // tls: every connection speaks TLS with the test certificate.
    explicit UpdateTestServer(bool tls);

    void SetFile(const QByteArray& path, const QByteArray& bytes) { files_[path] = bytes; }
    // "user:password": act as a proxy that wants these credentials.
    void SetProxyCredentials(const QByteArray& credentials) { proxyCredentials_ = credentials; }

    QString BaseUrl() const;
    quint16 Port() const { return serverPort(); }

    Fault fault = Fault::None;
    std::vector<Request> requests;
    // Called as each request arrives, before it is answered.
    std::function<void(const Request&)> onRequest;

protected:
    void incomingConnection(qintptr descriptor) override;

private:
    void Serve(QSslSocket* socket, QByteArray& buffer, bool& tunnelled);
    void Answer(QSslSocket* socket, const Request& request);
    void Write(QSslSocket* socket, const QByteArray& head, const QByteArray& body, bool drop);

    bool tls_;
    std::map<QByteArray, QByteArray> files_;
    QByteArray proxyCredentials_;
};

} // namespace zor::test
