#include "core/Database.h"

#include "platform/EventTurns.h"
#include "platform/InstallSettings.h"
#include "platform/MessageBox.h"
#include "platform/ProgramEnd.h"
#include "platform/StepMarker.h"
#include "core/AppContext.h"
#include "core/LoginIni.h"
#include "core/OdbcStatement.h"
#include "core/SessionState.h"

#include <QCryptographicHash>
#include <QLoggingCategory>
#include <QRegularExpression>

#include <sql.h>
#include <sqlext.h>

#include <algorithm>
#include <optional>
#include <utility>

using namespace Qt::StringLiterals;

namespace velto::core {

namespace {

Q_LOGGING_CATEGORY(lcDatabase, "velto.session.database")

// Driver texts name the database login ("Access denied for user 'velto'@…"),
// an installation secret: it never reaches a box or a log line.
QString withoutLogin(QString text, const QString& login)
{
    // By its value first: a quote inside the login would end a quoted pattern early.
    if (!login.isEmpty())
        text.replace(login, u"***"_s);
    static const QRegularExpression quotedUser(u"(user\\s+)'[^']*'"_s, QRegularExpression::CaseInsensitiveOption);
    text.replace(quotedUser, u"\\1'***'"_s);
    return text;
}

constexpr qsizetype kStatementLogLimit = 230;
// The server takes up to 65535 markers in one statement, but the driver
// counts them in a signed 16-bit number and fails past 32767.
#ifndef VELTO_SANITIZED
constexpr qsizetype kMaxMarkersPerStatement = 30000;
#else
// The driver grows its parameter records a few at a time, and under
// AddressSanitizer every reallocation copies the whole array: one statement of
// 30,000 markers takes minutes there. The checked build splits sooner.
constexpr qsizetype kMaxMarkersPerStatement = 3000;
#endif
constexpr qsizetype kMaxRowsPerStatement = 5000;
constexpr int kLockNameLimit = 64;

// A value of the connection string: plain when it cannot be misread, else in
// braces so that a ";" in a password or address cannot start another keyword.
QString connectionValue(const QString& value)
{
    const bool plain =
        !value.contains(u';') && !value.contains(u'{') && !value.contains(u'}') && value.trimmed() == value;
    if (plain)
        return value;
    QString escaped = value;
    escaped.replace(u"}"_s, u"}}"_s);
    return u'{' + escaped + u'}';
}

OdbcDiagnostic notConnected()
{
    return {u"08003"_s, 0, u"데이타베이스에 연결되어 있지 않습니다."_s};
}

} // namespace

QString leastServerVersion()
{
    return u"10.6"_s;
}

bool serverVersionSupported(QStringView version)
{
    // A server speaking to older clients puts "5.5.5-" before its own version.
    static const QRegularExpression form(u"^(?:5\\.5\\.5-)?(\\d+)\\.(\\d+)(?:[.\\-]|$)"_s);
    const auto parts = [](QStringView text) {
        const QRegularExpressionMatch m = form.match(text.toString());
        return m.hasMatch() ? std::pair{m.captured(1).toInt(), m.captured(2).toInt()} : std::pair{-1, -1};
    };
    const auto found = parts(version);
    return found.first >= 0 && found >= parts(leastServerVersion());
}

struct Database::Impl
{
    SQLHENV env = SQL_NULL_HENV;
    SQLHDBC dbc = SQL_NULL_HDBC;
    bool connected = false;
    QString redacted;
    QString login; // the database login, kept out of every message
    bool counting = false;
    int64_t sent = 0;
    Database::StatementObserver observer;
    // The server's answer to the last statement that failed, for the failure path's warning.
    OdbcDiagnostic lastFailure;
    int64_t maxAllowedPacket = 0;

    // The connection's own failure (a commit or an autocommit change refused), noted.
    QString connectionFailure()
    {
        lastFailure = readOdbcDiagnostic(SQL_HANDLE_DBC, dbc);
        return lastFailure.message;
    }

    std::optional<OdbcDiagnostic> noted(std::optional<OdbcDiagnostic> failure)
    {
        if (failure)
            lastFailure = *failure;
        return failure;
    }

    // One round trip to the server, counted when a test or benchmark asked for
    // it and shown to the observer one is set.
    void count(const QString& sql)
    {
        if (counting)
            ++sent;
        if (observer)
            observer(sql);
    }

    Impl()
    {
        if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env))) {
            env = SQL_NULL_HENV;
            return;
        }
        SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
        if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc)))
            dbc = SQL_NULL_HDBC;
    }

    ~Impl()
    {
        disconnect();
        if (dbc != SQL_NULL_HDBC)
            SQLFreeHandle(SQL_HANDLE_DBC, dbc);
        if (env != SQL_NULL_HENV)
            SQLFreeHandle(SQL_HANDLE_ENV, env);
    }

    void disconnect()
    {
        forgetBatch();
        if (connected)
            SQLDisconnect(dbc);
        connected = false;
        maxAllowedPacket = 0;
    }

    // Asks the driver whether the server is still there (the driver pings).
    bool alive() const
    {
        if (!connected)
            return false;
        SQLUINTEGER dead = SQL_CD_TRUE;
        if (!SQL_SUCCEEDED(SQLGetConnectAttr(dbc, SQL_ATTR_CONNECTION_DEAD, &dead, 0, nullptr)))
            return false;
        return dead == SQL_CD_FALSE;
    }

    bool setAutocommit(bool on)
    {
        count(on ? u"SET autocommit=1"_s : u"SET autocommit=0"_s);
        const SQLULEN value = on ? SQL_AUTOCOMMIT_ON : SQL_AUTOCOMMIT_OFF;
        return SQL_SUCCEEDED(SQLSetConnectAttr(dbc, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(value), 0));
    }

    // The statement of the last batch stays prepared: a bulk insert sends the
    // same text of many markers again and again, and reading that text anew
    // each time costs the driver more than the server's whole insert.
    QString batchSql;
    std::unique_ptr<OdbcStatement> batchStatement;

    void forgetBatch()
    {
        batchStatement.reset();
        batchSql.clear();
    }

    std::optional<OdbcDiagnostic> runBatch(const QString& sql, const SqlValues& values, int64_t* rowsChanged)
    {
        return noted(batch(sql, values, rowsChanged));
    }

    std::optional<OdbcDiagnostic> batch(const QString& sql, const SqlValues& values, int64_t* rowsChanged)
    {
        if (!connected)
            return notConnected();
        if (!batchStatement || batchSql != sql || !batchStatement->bindsAlike(values)) {
            forgetBatch();
            auto statement = std::make_unique<OdbcStatement>(dbc);
            if (auto failure = statement->prepare(sql))
                return failure;
            batchStatement = std::move(statement);
            batchSql = sql;
        }
        count(sql);
        std::optional<OdbcDiagnostic> failure = batchStatement->executePrepared(values);
        if (!failure) {
            *rowsChanged = batchStatement->rowsChanged();
            failure = batchStatement->drain();
        }
        if (failure)
            forgetBatch();
        return failure;
    }

    // Runs one statement. read, when given, reads its answer; otherwise the
    // rows it changed are counted (when asked) and the rest of it drained.
    using AnswerReader = std::function<std::optional<OdbcDiagnostic>(OdbcStatement&)>;
    std::optional<OdbcDiagnostic> run(const QString& sql, const SqlValues& values, int64_t* rowsChanged,
                                      const AnswerReader& read = {})
    {
        return noted(once(sql, values, rowsChanged, read));
    }

    std::optional<OdbcDiagnostic> once(const QString& sql, const SqlValues& values, int64_t* rowsChanged,
                                       const AnswerReader& read)
    {
        if (!connected)
            return notConnected();
        OdbcStatement stmt(dbc);
        count(sql);
        if (auto failure = stmt.execute(sql, values))
            return failure;
        if (read)
            return read(stmt);
        if (rowsChanged)
            *rowsChanged = stmt.rowsChanged();
        return stmt.drain();
    }
};

Database::Database(AppContext& context)
    : m_context(context), m_session(context.session()), m_impl(std::make_unique<Impl>())
{
    if (!m_session.Connection)
        m_session.Connection = this;
}

Database::~Database()
{
    Close();
    if (m_session.Connection == this)
        m_session.Connection = nullptr;
}

bool Database::ConnectDatabase()
{
    const platform::InstallSettings& install = m_context.install();
    const QString server = m_context.loginIni().read(LoginIniKeys::DbConnIp);
    QString head = u"Driver={MariaDB ODBC 3.1 Driver};DATABASE=dornsystem;SERVER="_s + connectionValue(server);
    if (install.dbPort != 0)
        head += u";PORT="_s + QString::number(install.dbPort);
    head += u";UID="_s + connectionValue(install.dbUser);
    m_session.ConnectionString = head + u";PWD="_s + connectionValue(install.dbPassword) + u";OPTION=3"_s;
    m_impl->redacted = head + u";PWD=********;OPTION=3"_s;
    m_impl->login = install.dbUser;

    if (m_inTransaction)
        rollbackTransaction();
    m_impl->disconnect();

    const QString title = platform::MessageBox::programTitle();
    if (m_impl->dbc == SQL_NULL_HDBC) {
        m_context.messages().show(u"ODBC 드라이버 관리자를 사용할 수 없습니다.\n데이타베이스 연결 오류\n오류 정보 : "_s
                                      + QString::number(State()),
                                  platform::Buttons::Ok, title);
        return false;
    }
    SQLSetConnectAttr(m_impl->dbc, SQL_ATTR_LOGIN_TIMEOUT,
                      reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(std::max(1, m_loginTimeoutSeconds))), 0);
    const SQLRETURN rc = SQLDriverConnectW(m_impl->dbc, nullptr, odbcText(m_session.ConnectionString), SQL_NTS, nullptr,
                                           0, nullptr, SQL_DRIVER_NOPROMPT);
    if (!SQL_SUCCEEDED(rc)) {
        const OdbcDiagnostic d = readOdbcDiagnostic(SQL_HANDLE_DBC, m_impl->dbc);
        qCWarning(lcDatabase).nospace() << "connection refused, sqlstate " << d.state << " native " << d.native;
        m_context.messages().show(withoutLogin(d.message, m_impl->login) + u"\n데이타베이스 연결 오류\n오류 정보 : "_s
                                      + QString::number(State()),
                                  platform::Buttons::Ok, title);
        return false;
    }
    m_impl->connected = true;

    // The session is set explicitly rather than left to the server's defaults:
    // screens count on strict checks, and on grouping as the original queries group.
    // The driver refuses SET NAMES itself (it keeps the character set in its own
    // hands); the three variables it sets are set one by one instead. UTF-8 of
    // three bytes is still what the driver reads and writes.
    const QString setup[] = {
        u"SET character_set_client = utf8mb3, character_set_connection = utf8mb3, "
        "character_set_results = utf8mb3"_s,
        u"SET SESSION sql_mode='STRICT_TRANS_TABLES,ERROR_FOR_DIVISION_BY_ZERO,NO_ENGINE_SUBSTITUTION'"_s,
    };
    std::optional<OdbcDiagnostic> failure;
    for (const QString& sql : setup) {
        failure = m_impl->run(sql, {}, nullptr);
        if (failure)
            break;
    }
    if (!failure && !m_impl->setAutocommit(true))
        failure = readOdbcDiagnostic(SQL_HANDLE_DBC, m_impl->dbc);
    // What the server is and how large a statement it takes, in the same round trip.
    if (!failure) {
        QStringList fields;
        QList<QList<QVariant>> rows;
        failure = m_impl->run(u"SELECT VERSION(), @@max_allowed_packet"_s, {}, nullptr,
                              [&](OdbcStatement& stmt) { return stmt.fetchAll(fields, rows); });
        if (!failure && !rows.isEmpty() && rows.first().size() == 2) {
            m_session.ServerVersion = rows.first().value(0).toString();
            m_impl->maxAllowedPacket = rows.first().value(1).toLongLong();
        }
    }
    if (failure) {
        m_impl->disconnect();
        m_context.messages().show(withoutLogin(failure->message, m_impl->login)
                                      + u"\n데이타베이스 연결 오류\n오류 정보 : "_s + QString::number(State()),
                                  platform::Buttons::Ok, title);
        return false;
    }
    if (!m_impl->alive()) {
        m_impl->disconnect();
        m_context.messages().show(u"데이타베이스 연결 오류\n오류 정보 : "_s + QString::number(State()),
                                  platform::Buttons::Ok, title);
        return false;
    }
    return true;
}

void Database::Close()
{
    if (m_inTransaction)
        rollbackTransaction();
    m_impl->disconnect();
}

int64_t Database::maxAllowedPacket() const
{
    return m_impl->maxAllowedPacket;
}

bool Database::IsOpen() const
{
    return m_impl->connected;
}

int Database::State() const
{
    return static_cast<int>(IsOpen() ? ConnectionState::Open : ConnectionState::Closed);
}

QString Database::redactedConnectionString() const
{
    return m_impl->redacted;
}

void Database::OpenRecordset(const QString& sql, const SqlValues& values, Recordset& rs, std::source_location where)
{
    refuseIntruder(sql, true, where);
    const bool clientSide = rs.ClientSide;
    rs.close();
    QStringList fields;
    QList<QList<QVariant>> rows;
    if (auto failure =
            m_impl->run(sql, values, nullptr, [&](OdbcStatement& stmt) { return stmt.fetchAll(fields, rows); })) {
        if (m_failureStyle == FailureStyle::Central)
            fail(failure->message, sql, true, where);
        reportFailure(failure->message, sql, true, where);
        return; // the recordset stays closed
    }
    rs.reset(std::move(fields), std::move(rows));
    rs.ClientSide = clientSide;
}

void Database::ForEachRecord(const QString& sql, const SqlValues& values, const RecordVisitor& visit,
                             const std::function<void(qsizetype records)>& sized, std::source_location where)
{
    refuseIntruder(sql, true, where);
    const auto read = [&](OdbcStatement& stmt) {
        QStringList fields;
        return stmt.fetchEach(fields, visit, sized);
    };
    if (auto failure = m_impl->run(sql, values, nullptr, read)) {
        if (m_failureStyle == FailureStyle::Central)
            fail(failure->message, sql, true, where);
        reportFailure(failure->message, sql, true, where);
    }
}

int64_t Database::ExecuteSql(const QString& sql, const SqlValues& values, std::source_location where)
{
    refuseIntruder(sql, false, where);
    int64_t changed = 0;
    if (auto failure = m_impl->run(sql, values, &changed))
        fail(failure->message, sql, false, where);
    return changed;
}

int64_t Database::ExecuteBatch(const QString& head, const QString& rowMarkers, const QList<SqlValues>& rows,
                               const QString& tail, std::source_location where)
{
    refuseIntruder(head + rowMarkers + tail, false, where);
    const qsizetype markers = rowMarkers.count(u'?');
    for (const SqlValues& row : rows) {
        if (row.size() != markers)
            fail(u"바인딩 값의 수가 자리 표시자의 수와 다릅니다."_s, head + rowMarkers + tail, false, where);
    }
    const qsizetype perStatement = std::clamp<qsizetype>(
        markers > 0 ? kMaxMarkersPerStatement / markers : kMaxRowsPerStatement, 1, kMaxRowsPerStatement);
    int64_t changed = 0;
    for (qsizetype first = 0; first < rows.size(); first += perStatement) {
        const qsizetype count = std::min(perStatement, rows.size() - first);
        QString sql;
        sql.reserve(head.size() + count * (rowMarkers.size() + 1) + tail.size());
        sql += head;
        SqlValues values;
        values.reserve(count * markers);
        for (qsizetype i = 0; i < count; ++i) {
            if (i > 0)
                sql += u',';
            sql += rowMarkers;
            values += rows[first + i];
        }
        sql += tail;
        int64_t rowsChanged = 0;
        if (auto failure = m_impl->runBatch(sql, values, &rowsChanged))
            fail(failure->message, sql, false, where);
        changed += rowsChanged;
    }
    return changed;
}

QVariant Database::QueryValue(const QString& sql, const SqlValues& values, std::source_location where)
{
    Recordset rs;
    OpenRecordset(sql, values, rs, where);
    if (rs.RecordCount() == 0 || rs.fieldCount() == 0)
        return {};
    return rs.row(0).value(0);
}

bool Database::executeQuietly(const QString& sql, const SqlValues& values)
{
    if (m_inTransaction && platform::eventturns::depth() != m_unitDepth) {
        qCWarning(lcDatabase) << "quiet statement refused: another's unit of writes is open";
        return false;
    }
    int64_t changed = 0;
    if (auto failure = m_impl->run(sql, values, &changed)) {
        qCWarning(lcDatabase).nospace() << "quiet statement skipped, sqlstate " << failure->state << " native "
                                        << failure->native;
        return false;
    }
    return true;
}

QString Database::processLogInsertSql(const QString& clientDatabase)
{
    return u"INSERT INTO "_s + clientDatabase
           + u".pross_log (regdate, prosnum, prostxt) VALUES (UNIX_TIMESTAMP(), ?, ?)"_s;
}

QString Database::processLogText(QString text)
{
    return text.replace(u'\'', u'^');
}

void Database::writeLogQuietly(const QString& text)
{
    const QString clientDb = m_session.clientDatabase();
    if (!IsOpen() || clientDb.isEmpty())
        return;
    executeQuietly(processLogInsertSql(clientDb), {qlonglong{0}, processLogText(text)});
}

void Database::refuseIntruder(const QString& sql, bool isQuery, std::source_location where)
{
    if (!m_inTransaction || platform::eventturns::depth() == m_unitDepth)
        return;
    fail(u"다른 작업의 트랜잭션이 진행 중이어서 실행할 수 없습니다."_s, sql, isQuery, where);
}

void Database::setInTransaction(bool open)
{
    if (open == m_inTransaction)
        return;
    m_inTransaction = open;
    if (open) {
        m_unitDepth = platform::eventturns::depth();
        platform::eventturns::unitOpened();
    } else {
        platform::eventturns::unitClosed();
    }
}

void Database::fail(const QString& message, const QString& sql, bool isQuery, std::source_location where)
{
    reportFailure(message, sql, isQuery, where);
    m_context.programEnd().now();
}

void Database::reportFailure(const QString& driverMessage, const QString& sql, bool isQuery, std::source_location where)
{
    const QString message = withoutLogin(driverMessage, m_impl->login);
    // Where and why it went wrong, for the developer: the server's state and text
    // (the login masked, as in the box); the statement's values stay out of it.
    // A failure found here rather than by the server (a unit given up) shows HY000.
    const OdbcDiagnostic& server = m_impl->lastFailure;
    const bool answered = server.message == driverMessage;
    qCWarning(lcDatabase).nospace().noquote()
        << (isQuery ? "query" : "statement") << " failed, sqlstate " << (answered ? server.state : u"HY000"_s)
        << " native " << (answered ? server.native : 0) << ": " << message << ", called from " << where.file_name()
        << ':' << where.line() << " (" << where.function_name() << ')';
    m_impl->lastFailure = {};
    if (m_inFailure) {
        m_inFailure = false;
        m_context.programEnd().now();
    }
    m_inFailure = true;

    // Writes that belong together go back first, so the log lines below stand alone.
    if (m_inTransaction)
        rollbackTransaction();
    if (m_impl->connected && !m_impl->alive())
        m_impl->disconnect();

    if (!IsOpen()) {
        const int noted = State();
        if (ConnectDatabase())
            writeLogQuietly(u"데이타베이스 연결 오류"_s + QString::number(noted));
    }

    QString line = u'[' + message + u']' + sql;
    if (!isQuery)
        line.truncate(kStatementLogLimit);
    writeLogQuietly(line);

    const QString head = u"데이타베이스 연결에 실패 하였습니다.(인터넷연결 상태를 확인하여 주십시오.)\n"_s;
    QString text = head;
    if (m_failureStyle == FailureStyle::Central)
        text += (isQuery ? u"> 오류 정보 : "_s : u"- 오류 정보 : "_s) + u'[' + message + u']' + QString::number(State())
                + u'\n';
    text += u"\n프로그램을 종료 합니다."_s;
    m_context.messages().show(text, platform::Buttons::Ok, u"확인"_s);
    m_inFailure = false;
}

void Database::setStatementCounting(bool on)
{
    m_impl->counting = on;
    m_impl->sent = 0;
}

int64_t Database::statementsSent() const
{
    return m_impl->sent;
}

void Database::setStatementObserver(StatementObserver observer)
{
    m_impl->observer = std::move(observer);
}

void Database::beginTransaction(std::source_location where)
{
    if (!IsOpen())
        fail(notConnected().message, u"START TRANSACTION"_s, false, where);
    if (!m_impl->setAutocommit(false))
        fail(m_impl->connectionFailure(), u"START TRANSACTION"_s, false, where);
    setInTransaction(true);
}

void Database::joinTransaction(std::source_location where)
{
    refuseIntruder(u"START TRANSACTION"_s, false, where);
}

void Database::commitTransaction(std::source_location where)
{
    if (m_doomed)
        rollbackTransaction();
    if (!m_inTransaction)
        fail(u"트랜잭션이 이미 취소되었습니다."_s, u"COMMIT"_s, false, where);
    m_impl->count(u"COMMIT"_s);
    if (!SQL_SUCCEEDED(SQLEndTran(SQL_HANDLE_DBC, m_impl->dbc, SQL_COMMIT)))
        fail(m_impl->connectionFailure(), u"COMMIT"_s, false, where);
    setInTransaction(false);
    if (!m_impl->setAutocommit(true))
        fail(m_impl->connectionFailure(), u"SET autocommit=1"_s, false, where);
}

void Database::rollbackTransaction()
{
    setInTransaction(false);
    m_doomed = false;
    if (!m_impl->connected)
        return;
    m_impl->count(u"ROLLBACK"_s);
    SQLEndTran(SQL_HANDLE_DBC, m_impl->dbc, SQL_ROLLBACK);
    m_impl->setAutocommit(true);
}

void Database::abandonTransaction()
{
    if (!m_inTransaction)
        return;
    m_doomed = true;
    if (m_impl->connected) {
        m_impl->count(u"ROLLBACK"_s);
        SQLEndTran(SQL_HANDLE_DBC, m_impl->dbc, SQL_ROLLBACK);
    }
}

Transaction::Transaction(Database& db, std::source_location where) : m_db(db), m_where(where)
{
    // A guard inside another joins it; the outer one commits.
    m_joined = db.inTransaction();
    if (m_joined)
        db.joinTransaction(where);
    else
        db.beginTransaction(where);
}

Transaction::~Transaction()
{
    if (m_done || !m_db.inTransaction())
        return;
    // An inner guard left without commit abandons the whole unit: the outer
    // commit then fails loudly instead of committing half of it, and what the
    // outer guard writes meanwhile is never committed on its own.
    if (m_joined)
        m_db.abandonTransaction();
    else
        m_db.rollbackTransaction();
}

void Transaction::rollback()
{
    if (m_done)
        return;
    m_done = true;
    if (!m_db.inTransaction())
        return;
    if (m_joined)
        m_db.abandonTransaction();
    else
        m_db.rollbackTransaction();
}

void Transaction::commit()
{
    if (!m_joined)
        m_db.commitTransaction(m_where);
    m_done = true;
}

NamedLock::NamedLock(Database& db, const QString& name, int waitSeconds) : m_db(db), m_name(name)
{
    if (db.m_namedLocks.contains(name) || platform::StepMarker::insideRunningStep()) {
        qCWarning(lcDatabase) << "named lock refused: this program holds it or runs a step";
        m_refusedHere = true;
        return;
    }
    const QVariant got = db.QueryValue(u"SELECT GET_LOCK(?, ?)"_s, {name, qlonglong{std::max(0, waitSeconds)}});
    m_acquired = !got.isNull() && got.toLongLong() == 1;
    if (m_acquired)
        db.m_namedLocks.append(name);
}

NamedLock::~NamedLock()
{
    // Quiet: this also runs while the program is ending after a failure, and a
    // lost connection has released the lock on the server already.
    if (!m_acquired)
        return;
    m_db.m_namedLocks.removeOne(m_name);
    if (m_db.IsOpen())
        m_db.executeQuietly(u"DO RELEASE_LOCK(?)"_s, {m_name});
}

QString NamedLock::refusal(const QString& otherPc) const
{
    return m_refusedHere ? platform::StepMarker::refusalText() : otherPc;
}

QString NamedLock::forTable(const QString& clientNumber, const QString& table)
{
    const QString name = u"velto."_s + clientNumber + u'.' + table;
    if (name.size() <= kLockNameLimit)
        return name;
    // Too long for the server: keep it distinct with a digest of the whole name.
    const QString digest =
        QString::fromLatin1(QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Md5).toHex().left(8));
    return name.left(kLockNameLimit - digest.size() - 1) + u'.' + digest;
}

} // namespace velto::core
