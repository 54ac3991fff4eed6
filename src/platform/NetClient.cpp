#include "platform/NetClient.h"

#include <QFile>
#include <QScopeGuard>
#include <QUrl>

#include <curl/curl.h>

#include <exception>
#include <mutex>

using namespace Qt::StringLiterals;

namespace velto::platform {

namespace {

// libcurl's own one-time set-up, before the first handle. It is the
// library's initialisation, not state of ours: nothing in it differs between
// callers or tests, so it stays outside the application context.
void globalInit()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// What the C callbacks need; an exception thrown by the caller's progress
// function (a test's program end, say) must not cross libcurl's C frames, so
// it is kept here, the transfer is aborted and it is thrown again afterwards.
struct Transfer
{
    QByteArray* body = nullptr;
    QFile* file = nullptr;
    const TransferProgress* progress = nullptr;
    qint64 written = 0;
    bool writeFailed = false;
    std::exception_ptr thrown;
};

size_t onWrite(char* data, size_t size, size_t count, void* user)
{
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    if (t->file) {
        if (t->file->write(data, static_cast<qint64>(n)) != static_cast<qint64>(n)) {
            t->writeFailed = true;
            return 0;
        }
    } else if (t->body) {
        t->body->append(data, static_cast<qsizetype>(n));
    }
    t->written += static_cast<qint64>(n);
    return n;
}

size_t onRead(char* buffer, size_t size, size_t count, void* user)
{
    auto* t = static_cast<Transfer*>(user);
    const qint64 n = t->file->read(buffer, static_cast<qint64>(size * count));
    if (n < 0)
        return CURL_READFUNC_ABORT;
    return static_cast<size_t>(n);
}

// What a progress function throws is ours: the program end and the standard
// exceptions. Anything else is a fault and ends the process here, before it
// could unwind through libcurl.
int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) noexcept
{
    auto* t = static_cast<Transfer*>(user);
    if (!t->progress || !*t->progress)
        return 0;
    try {
        (*t->progress)(t->written);
    } catch (const std::exception&) {
        t->thrown = std::current_exception();
        return 1;
    }
    return 0;
}

// The longest the transfer loop waits before it lets libcurl look at its state
// again. libcurl 7.88 can leave a step it could take at once (opening the data
// connection after the server's passive-mode answer) until its next wake-up,
// which without a timer of its own comes a whole second later; the cap turns
// that second into a few milliseconds.
constexpr int kPollCapMs = 5;

// One transfer of the easy handle, run to its end through the multi handle
// (whose connection cache keeps the login between transfers), never waiting
// longer than kPollCapMs between two looks at libcurl's state.
CURLcode runTransfer(CURL* easy, CURLM* multi)
{
    if (!multi || curl_multi_add_handle(multi, easy) != CURLM_OK)
        return CURLE_FAILED_INIT;
    CURLcode result = CURLE_OK;
    bool done = false;
    int running = 1;
    while (!done) {
        if (curl_multi_perform(multi, &running) != CURLM_OK) {
            result = CURLE_RECV_ERROR;
            break;
        }
        int left = 0;
        while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
            if (message->msg == CURLMSG_DONE && message->easy_handle == easy) {
                result = message->data.result;
                done = true;
            }
        }
        if (done || running == 0)
            break;
        long timeout = -1;
        curl_multi_timeout(multi, &timeout);
        const int wait = timeout < 0 || timeout > kPollCapMs ? kPollCapMs : static_cast<int>(timeout);
        if (curl_multi_poll(multi, nullptr, 0, wait, nullptr) != CURLM_OK) {
            result = CURLE_RECV_ERROR;
            break;
        }
    }
    curl_multi_remove_handle(multi, easy);
    return result;
}

QString describe(CURLcode rc, const char* detail)
{
    const QString d = QString::fromLocal8Bit(detail);
    return d.isEmpty() ? QString::fromLatin1(curl_easy_strerror(rc)) : d;
}

// The FTP host of a setting: a name or an address, never a piece of a URL.
bool isHostName(const QString& host)
{
    if (host.isEmpty())
        return false;
    for (QChar ch : host) {
        const bool plain = (ch >= u'a' && ch <= u'z') || (ch >= u'A' && ch <= u'Z') || (ch >= u'0' && ch <= u'9')
                           || ch == u'.' || ch == u'-';
        if (!plain)
            return false;
    }
    return true;
}

// A command sent on the control connection must stay one line.
bool isOneLine(const QString& s)
{
    return !s.contains(u'\r') && !s.contains(u'\n') && !s.contains(QChar(0));
}

} // namespace

struct NetClient::Impl
{
    CURL* curl = nullptr;
    // The FTP login's connection lives in this handle's cache between calls.
    CURLM* multi = nullptr;
    char error[CURL_ERROR_SIZE] = {};
    Transfer transfer;
    QString entryPath; // the login's start folder, as the server reported it
};

NetClient::NetClient(FtpLogin login, int connectTimeoutMs, int idleTimeoutMs)
    : m_login(std::move(login)),
      m_connectTimeoutMs(connectTimeoutMs),
      m_idleTimeoutMs(idleTimeoutMs),
      m_impl(std::make_unique<Impl>())
{
    globalInit();
    m_impl->curl = curl_easy_init();
    m_impl->multi = curl_multi_init();
}

NetClient::~NetClient()
{
    if (m_impl->curl)
        curl_easy_cleanup(m_impl->curl);
    if (m_impl->multi)
        curl_multi_cleanup(m_impl->multi);
}

QString NetClient::remotePath(const QString& folder, const QString& name)
{
    QString f = folder;
    while (f.endsWith(u'/'))
        f.chop(1);
    QString n = name;
    while (n.startsWith(u'/'))
        n.remove(0, 1);
    return f + u'/' + n;
}

QByteArray NetClient::ftpUrl(const QString& path) const
{
    // Each piece of the path is percent-encoded, so a name can never add a
    // folder, a command or a second address of its own. "%2F" first makes the
    // path absolute for libcurl; without it the path is below the login's home.
    QByteArray url = "ftp://" + m_login.host.toUtf8() + ':' + QByteArray::number(m_login.port) + '/';
    QByteArrayList pieces;
    for (const QString& piece : path.split(u'/', Qt::SkipEmptyParts))
        pieces.append(QUrl::toPercentEncoding(piece));
    if (path.startsWith(u'/'))
        url += "%2F/";
    url += pieces.join('/');
    if (path.endsWith(u'/') && !pieces.isEmpty())
        url += '/';
    return url;
}

bool NetClient::perform(const QString& path, bool nobody, const QStringList& quote, qint64* contentLength)
{
    CURL* c = m_impl->curl;
    if (!c) {
        m_lastError = u"libcurl could not be started"_s;
        return false;
    }
    // Refused before anything is sent; the caller's options set for this call go with it.
    const auto refuse = [&](const QString& why) {
        curl_easy_reset(c);
        m_impl->transfer = Transfer{};
        m_lastError = why;
        return false;
    };
    if (!isHostName(m_login.host))
        return refuse(u"the server name is not a host name"_s);
    for (const QString& q : quote) {
        if (!isOneLine(q))
            return refuse(u"a remote name holds a line break"_s);
    }
    const QByteArray url = ftpUrl(path);
    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    const QByteArray user = m_login.user.toUtf8();
    const QByteArray password = m_login.password.toUtf8();
    curl_easy_setopt(c, CURLOPT_USERNAME, user.constData());
    curl_easy_setopt(c, CURLOPT_PASSWORD, password.constData());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "ftp");
    curl_easy_setopt(c, CURLOPT_USE_SSL, static_cast<long>(m_login.requireTls ? CURLUSESSL_ALL : CURLUSESSL_TRY));
    curl_easy_setopt(c, CURLOPT_NOPROXY, "*");
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(m_connectTimeoutMs));
    curl_easy_setopt(c, CURLOPT_SERVER_RESPONSE_TIMEOUT, static_cast<long>((m_idleTimeoutMs + 999) / 1000));
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, static_cast<long>((m_idleTimeoutMs + 999) / 1000));
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, m_impl->error);
    curl_easy_setopt(c, CURLOPT_NOBODY, nobody ? 1L : 0L);
    curl_easy_setopt(c, CURLOPT_TRANSFERTEXT, 0L);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &onWrite);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &m_impl->transfer);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &onProgress);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &m_impl->transfer);
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);

    curl_slist* commands = nullptr;
    QList<QByteArray> keep;
    for (const QString& q : quote) {
        keep.append(q.toUtf8());
        commands = curl_slist_append(commands, keep.last().constData());
    }
    curl_easy_setopt(c, CURLOPT_QUOTE, commands);

    m_impl->error[0] = 0;
    const CURLcode rc = runTransfer(c, m_impl->multi);
    curl_slist_free_all(commands);
    if (contentLength) {
        curl_off_t length = -1;
        curl_easy_getinfo(c, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
        *contentLength = static_cast<qint64>(length);
    }
    const char* entry = nullptr;
    if (curl_easy_getinfo(c, CURLINFO_FTP_ENTRY_PATH, &entry) == CURLE_OK && entry)
        m_impl->entryPath = QString::fromUtf8(entry);
    // The next call sets its own options; the live connection stays cached.
    curl_easy_reset(c);

    Transfer& t = m_impl->transfer;
    if (t.thrown) {
        std::exception_ptr e = t.thrown;
        t = Transfer{};
        std::rethrow_exception(e);
    }
    if (t.writeFailed) {
        m_lastError = u"the local file could not be written"_s;
        return false;
    }
    if (rc != CURLE_OK) {
        m_lastError = describe(rc, m_impl->error);
        return false;
    }
    m_lastError.clear();
    return true;
}

bool NetClient::connect(const QString& folder)
{
    m_impl->transfer = Transfer{};
    QString path = folder;
    if (!path.isEmpty() && !path.endsWith(u'/'))
        path += u'/';
    return perform(path, true, {});
}

bool NetClient::list(const QString& folder, QStringList& names)
{
    names.clear();
    QByteArray body;
    m_impl->transfer = Transfer{};
    m_impl->transfer.body = &body;
    QString path = folder;
    if (!path.endsWith(u'/'))
        path += u'/';
    curl_easy_setopt(m_impl->curl, CURLOPT_DIRLISTONLY, 1L);
    const bool ok = perform(path, false, {});
    m_impl->transfer = Transfer{};
    if (!ok)
        return false;
    names = listingNames(body);
    return true;
}

QStringList NetClient::listingNames(const QByteArray& body)
{
    QStringList names;
    for (const QByteArray& line : body.split('\n')) {
        QString name = QString::fromUtf8(line);
        if (name.endsWith(u'\r'))
            name.chop(1);
        if (!name.isEmpty())
            names.append(name);
    }
    return names;
}

qint64 NetClient::fileSize(const QString& remote)
{
    m_impl->transfer = Transfer{};
    qint64 size = -1;
    if (!perform(remote, true, {}, &size))
        return -1;
    return size;
}

bool NetClient::download(const QString& remote, const QString& localFile, qint64* received,
                         const TransferProgress& progress)
{
    if (received)
        *received = 0;
    QFile file(localFile);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        m_lastError = u"the local file could not be opened: "_s + file.errorString();
        return false;
    }
    m_impl->transfer = Transfer{};
    m_impl->transfer.file = &file;
    m_impl->transfer.progress = &progress;
    // The transfer points at this call's file and progress function: it lets
    // go of them however the call ends, also when the progress function threw.
    const auto forget = qScopeGuard([this] { m_impl->transfer = Transfer{}; });
    bool ok = perform(remote, false, {});
    if (received)
        *received = m_impl->transfer.written;
    if (!file.flush())
        ok = false;
    file.close();
    return ok;
}

bool NetClient::upload(const QString& localFile, const QString& remote)
{
    QFile file(localFile);
    if (!file.open(QIODevice::ReadOnly)) {
        m_lastError = u"the local file could not be opened: "_s + file.errorString();
        return false;
    }
    m_impl->transfer = Transfer{};
    m_impl->transfer.file = &file;
    CURL* c = m_impl->curl;
    curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(c, CURLOPT_READFUNCTION, &onRead);
    curl_easy_setopt(c, CURLOPT_READDATA, &m_impl->transfer);
    curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(file.size()));
    curl_easy_setopt(c, CURLOPT_FTP_CREATE_MISSING_DIRS, static_cast<long>(CURLFTP_CREATE_DIR_RETRY));
    const bool ok = perform(remote, false, {});
    m_impl->transfer = Transfer{};
    return ok;
}

QString NetClient::fromStartFolder(const QString& remote)
{
    // Commands go to the server before libcurl changes folder, so on a reused
    // connection a relative name would land wherever the last transfer left
    // off: anchor it at the login's start folder instead.
    if (remote.startsWith(u'/'))
        return remote;
    if (m_impl->entryPath.isEmpty()) {
        m_impl->transfer = Transfer{};
        perform(QString(), true, {});
    }
    if (m_impl->entryPath.isEmpty())
        return remote;
    return remotePath(m_impl->entryPath, remote);
}

bool NetClient::makeFolder(const QString& remote)
{
    const QString path = fromStartFolder(remote);
    m_impl->transfer = Transfer{};
    return perform(QString(), true, {u"MKD "_s + path});
}

bool NetClient::remove(const QString& remote)
{
    const QString path = fromStartFolder(remote);
    m_impl->transfer = Transfer{};
    return perform(QString(), true, {u"DELE "_s + path});
}

bool NetClient::rename(const QString& fromPath, const QString& toPath)
{
    const QString from = fromStartFolder(fromPath);
    const QString to = fromStartFolder(toPath);
    m_impl->transfer = Transfer{};
    return perform(QString(), true, {u"RNFR "_s + from, u"RNTO "_s + to});
}

namespace {

// One HTTP exchange: a GET (form null; redirects followed, no cache) or a
// POST of the urlencoded form (no redirect).
HttpResult httpRequest(const QByteArray& url, const QByteArray& agent, int timeoutMs, const TransferProgress& progress,
                       const QByteArray* form)
{
    globalInit();
    HttpResult out;
    CURL* c = curl_easy_init();
    if (!c) {
        out.error = u"libcurl could not be started"_s;
        return out;
    }
    char error[CURL_ERROR_SIZE] = {};
    Transfer t;
    t.body = &out.body;
    t.progress = &progress;
    const long seconds = std::max(1L, static_cast<long>((timeoutMs + 999) / 1000));
    curl_slist* headers = nullptr;
    curl_easy_setopt(c, CURLOPT_URL, url.constData());
    curl_easy_setopt(c, CURLOPT_USERAGENT, agent.constData());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "http,https");
    if (form) {
        headers = curl_slist_append(headers, "Content-Type: application/x-www-form-urlencoded");
        headers = curl_slist_append(headers, "Expect:");
        curl_easy_setopt(c, CURLOPT_POST, 1L);
        curl_easy_setopt(c, CURLOPT_POSTFIELDS, form->constData());
        curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(form->size()));
    } else {
        headers = curl_slist_append(headers, "Cache-Control: no-cache");
        headers = curl_slist_append(headers, "Pragma: no-cache");
        curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(c, CURLOPT_MAXREDIRS, 5L);
    }
    curl_easy_setopt(c, CURLOPT_NOPROXY, "*");
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(timeoutMs));
    // No byte for the whole time-out gives up, however long the script runs before that.
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, seconds);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, error);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &onWrite);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &onProgress);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &t);
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);

    const CURLcode rc = curl_easy_perform(c);
    long status = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    long requestBytes = 0;
    curl_easy_getinfo(c, CURLINFO_REQUEST_SIZE, &requestBytes);
    curl_slist_free_all(headers);
    curl_easy_cleanup(c);
    if (t.thrown)
        std::rethrow_exception(t.thrown);

    out.status = static_cast<int>(status);
    if (rc != CURLE_OK)
        out.error = describe(rc, error);
    else if (status < 200 || status > 299)
        out.error = u"HTTP status "_s + QString::number(status);
    out.outcome = httpCallOutcome(rc, status, requestBytes);
    out.ok = out.outcome == CallOutcome::Answered;
    return out;
}

} // namespace

CallOutcome httpCallOutcome(int curlCode, long status, long requestBytes)
{
    if (requestBytes <= 0)
        return CallOutcome::NotReached;
    // A refusal of the request itself: the server says it did not act on it,
    // even where the error page that says so was cut short.
    if (status >= 400 && status <= 499)
        return CallOutcome::NotReached;
    if (curlCode == CURLE_OK && status >= 200 && status <= 299)
        return CallOutcome::Answered;
    return CallOutcome::Unknown;
}

HttpResult NetClient::httpGet(const QByteArray& url, const QByteArray& agent, int timeoutMs,
                              const TransferProgress& progress)
{
    return httpRequest(url, agent, timeoutMs, progress, nullptr);
}

HttpResult NetClient::httpPost(const QByteArray& url, const QList<std::pair<QByteArray, QByteArray>>& fields,
                               const QByteArray& agent, int timeoutMs)
{
    QByteArray form;
    for (const auto& [name, value] : fields) {
        if (!form.isEmpty())
            form += '&';
        form +=
            QUrl::toPercentEncoding(QString::fromUtf8(name)) + '=' + QUrl::toPercentEncoding(QString::fromUtf8(value));
    }
    return httpRequest(url, agent, timeoutMs, {}, &form);
}

} // namespace velto::platform
