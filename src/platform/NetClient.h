#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <utility>

namespace velto::platform {

// Called while a transfer runs: the bytes moved so far. Lets the caller show
// progress and let pending window events run.
using TransferProgress = std::function<void(qint64 done)>;

// What one HTTP GET brought back.
// What became of one request, decided here and nowhere else.
enum class CallOutcome {
    // Nothing went out (no connection, name not resolved, nothing sent), or
    // the server refused the request itself (a 4xx status): it did nothing.
    NotReached,
    // A complete answer with a 2xx status arrived.
    Answered,
    // The request went out and no complete answer came back: a time-out, a
    // connection reset or dropped in the middle of the answer, a body cut
    // short, a 5xx status. The server may have acted on it, or may still be.
    Unknown,
};

struct HttpResult
{
    bool ok = false; // a complete answer with a 2xx status
    CallOutcome outcome = CallOutcome::NotReached;
    int status = 0;  // 0 when no status line arrived
    QByteArray body; // every byte received, also of an error page or a cut-off answer
    QString error;   // empty when ok
};

// The outcome of a request from what libcurl says of it: its code, the final
// HTTP status (0 for none) and how many bytes of the request went out.
CallOutcome httpCallOutcome(int curlCode, long status, long requestBytes);

// A small libcurl client: HTTP GET and the FTP work of the updater and the
// evidence store. One NetClient keeps one FTP login and reuses its control
// connection between calls. TLS is used whenever the FTP server offers it;
// a server without it is spoken to in plain FTP.
class NetClient final
{
public:
    struct FtpLogin
    {
        QString host;
        int port = 21;
        QString user;
        QString password;
        // TLS is tried on every login; required, a server that cannot speak it
        // gets no login and no file at all.
        bool requireTls = false;
    };

    // connectTimeoutMs: to reach the server; idleTimeoutMs: a transfer that
    // moves no byte for this long is given up.
    explicit NetClient(FtpLogin login, int connectTimeoutMs = 30000, int idleTimeoutMs = 120000);
    ~NetClient();
    NetClient(const NetClient&) = delete;
    NetClient& operator=(const NetClient&) = delete;

    static HttpResult httpGet(const QByteArray& url, const QByteArray& agent, int timeoutMs,
                              const TransferProgress& progress = {});
    // One HTTP POST of form fields (name, value as UTF-8), sent
    // application/x-www-form-urlencoded; no redirect is followed. timeoutMs
    // bounds the connection and any silence of the answer.
    static HttpResult httpPost(const QByteArray& url, const QList<std::pair<QByteArray, QByteArray>>& fields,
                               const QByteArray& agent, int timeoutMs);

    // Logs in and changes to the folder (empty: the login's home); false when
    // the server cannot be reached or the login is refused.
    bool connect(const QString& folder = QString());

    // Names in a folder (a plain name listing). Names come from the server: check
    // them with isPlainFileName before they become part of a path.
    bool list(const QString& folder, QStringList& names);
    // The names of a plain name listing as the server sent it: one a line
    // (LF or CR LF), empty lines left out.
    static QStringList listingNames(const QByteArray& body);
    // The size of a remote file, -1 when it does not exist or cannot be asked.
    qint64 fileSize(const QString& remotePath);
    // Writes the remote file into localFile (created or truncated). received
    // gets the bytes written. A failed transfer leaves what arrived in localFile.
    bool download(const QString& remotePath, const QString& localFile, qint64* received = nullptr,
                  const TransferProgress& progress = {});
    // Sends localFile to remotePath, creating missing folders on the way.
    bool upload(const QString& localFile, const QString& remotePath);
    bool makeFolder(const QString& remotePath);
    bool remove(const QString& remotePath);
    bool rename(const QString& fromPath, const QString& toPath);

    // What the last failed call reported.
    QString lastError() const { return m_lastError; }

    // A remote path of the folder and a name, with exactly one "/" between.
    static QString remotePath(const QString& folder, const QString& name);

private:
    struct Impl;
    QByteArray ftpUrl(const QString& path) const;
    QString fromStartFolder(const QString& remote);
    bool perform(const QString& path, bool nobody, const QStringList& quote, qint64* contentLength = nullptr);

    FtpLogin m_login;
    int m_connectTimeoutMs;
    int m_idleTimeoutMs;
    QString m_lastError;
    std::unique_ptr<Impl> m_impl;
};

} // namespace velto::platform
