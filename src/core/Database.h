#pragma once

#include "core/Recordset.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVariant>

#include <cstdint>
#include <functional>
#include <memory>
#include <source_location>

namespace velto::core {

class AppContext;
struct SessionState;

// Values bound to the "?" markers of a statement, in order. A null QVariant
// binds SQL NULL; strings bind as text, integers as 64-bit integers,
// QByteArray as binary, QDate/QDateTime as text.
using SqlValues = QList<QVariant>;

// The oldest MariaDB the program runs against ("10.6"): every bulk writer reads
// its rows back through JSON_TABLE.
QString leastServerVersion();
// Whether a server's VERSION() ("10.11.6-MariaDB-log"; a handshake's "5.5.5-"
// prefix allowed) is leastServerVersion() or later. A text that is no version is not.
bool serverVersionSupported(QStringView version);

// Connection state numbers used in the messages.
enum class ConnectionState : int { Closed = 0, Open = 1, Connecting = 2, Executing = 4, Fetching = 8 };

// The one connection to the central database and the query core over it.
// Every failure of a query or statement tries to reconnect, writes its log
// lines, shows the database error box and ends the program: callers only ever
// continue with a good result.
class Database final
{
public:
    // How a failed query or statement is met. The central connection ends the
    // program after either. The SMS gateway's connection shows a shorter box
    // and lets a failed query come back with its recordset not open, so the
    // calling screen goes on with nothing; a failed statement still ends it.
    enum class FailureStyle { Central, Gateway };

    // A connection of the context's session: the context's own central one,
    // or a second one beside it (the SMS gateway's). Its failure path shows its
    // box and ends the program through the context.
    explicit Database(AppContext& context);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // Builds ConnectionString and opens the connection; true when open. The
    // server's VERSION() goes to the session's ServerVersion, its
    // max_allowed_packet to maxAllowedPacket().
    bool ConnectDatabase();
    void Close();
    bool IsOpen() const;
    int State() const;

    // Runs a query and leaves a static, read-only snapshot in rs.
    void OpenRecordset(const QString& sql, const SqlValues& values, Recordset& rs,
                       std::source_location where = std::source_location::current());
    // Runs a query and hands visit each row's values in order as they are
    // read, for answers too large to be worth a snapshot first. visit may
    // move the row or its values out; what it leaves is written over by the
    // next row. sized, when given, first hears the number of rows if the
    // driver knows it. A failure is handled as OpenRecordset's; rows already
    // visited stay visited.
    using RecordVisitor = std::function<void(QList<QVariant>& record)>;
    void ForEachRecord(const QString& sql, const SqlValues& values, const RecordVisitor& visit,
                       const std::function<void(qsizetype records)>& sized = {},
                       std::source_location where = std::source_location::current());
    // Runs a statement that returns no rows; answers the number of rows it changed.
    // The connection reports found rows: an UPDATE counts the rows its condition
    // matched, even those it left as they were. A status claim ("... WHERE
    // status = '0'") therefore counts exactly the rows it took.
    int64_t ExecuteSql(const QString& sql, const SqlValues& values = {},
                       std::source_location where = std::source_location::current());
    // Inserts many rows with multi-row statements: head is the statement up to
    // VALUES (e.g. "INSERT INTO t (a,b) VALUES "), rowMarkers one row's markers
    // ("(?,?)"), tail an optional suffix. Rows keep their order. Answers the rows changed.
    int64_t ExecuteBatch(const QString& head, const QString& rowMarkers, const QList<SqlValues>& rows,
                         const QString& tail = {}, std::source_location where = std::source_location::current());

    // The first column of the first row, or a null QVariant when there is no row.
    QVariant QueryValue(const QString& sql, const SqlValues& values = {},
                        std::source_location where = std::source_location::current());

    // The most bytes one packet to the server may hold, as the server said at
    // connect; 0 while not connected.
    int64_t maxAllowedPacket() const;

    SessionState& session() { return m_session; }
    // The context it belongs to: logic that holds the connection reaches the
    // seams and settings through it.
    AppContext& context() { return m_context; }

    void setFailureStyle(FailureStyle style) { m_failureStyle = style; }
    // How long opening the connection may wait; 20 seconds unless set.
    void setLoginTimeout(int seconds) { m_loginTimeoutSeconds = seconds; }

    // Used by Transaction: the failure path rolls an open transaction back first.
    void beginTransaction(std::source_location where);
    void commitTransaction(std::source_location where);
    void rollbackTransaction();
    // An inner guard left without commit: its writes are rolled back now and
    // the unit is doomed. Autocommit stays off, later guards still join, and
    // the outer commit rolls back and takes the failure path.
    void abandonTransaction();
    bool inTransaction() const { return m_inTransaction; }
    bool transactionDoomed() const { return m_doomed; }
    // A guard made while a unit is open joins it: refused, as any statement,
    // when it comes from another depth of event handling than the unit's.
    void joinTransaction(std::source_location where);

    // The statement counter of tests and benchmarks, off unless switched on:
    // every statement, prepared execution, commit, rollback and autocommit
    // change sent to the server from then on counts one. Switching resets it.
    void setStatementCounting(bool on);
    int64_t statementsSent() const;

    // Shown the text of every round trip just before it is sent (statements,
    // queries, prepared executions, commit, rollback and autocommit changes),
    // for tests that check what reaches the server or stop it at a chosen
    // statement. An empty function removes it.
    using StatementObserver = std::function<void(const QString& sql)>;
    void setStatementObserver(StatementObserver observer);

    // The connection string without its password, for messages and tests.
    QString redactedConnectionString() const;

    // Runs a statement and reports success instead of taking the failure path:
    // only for clean-ups that run while the program is already ending or
    // unwinding (releasing a named lock) and for steps whose failures are meant
    // to be ignored (adding a column an older table lacks), never for ordinary work.
    bool executeQuietly(const QString& sql, const SqlValues& values = {});

    // The one insert of a process-log row, shared by the log writer and the
    // failure path of this class: kind and text are its two bound values.
    static QString processLogInsertSql(const QString& clientDatabase);
    // The text as it is stored in the log: apostrophes become carets.
    static QString processLogText(QString text);

    struct Impl;

private:
    // A statement that reaches an open unit from a nested event loop (a timer,
    // a menu or another screen run while the unit's owner lets events run) is
    // refused: only the code that opened a unit runs statements in it.
    void refuseIntruder(const QString& sql, bool isQuery, std::source_location where);
    void setInTransaction(bool open);
    [[noreturn]] void fail(const QString& message, const QString& sql, bool isQuery, std::source_location where);
    // The failure path up to the end of the program: reconnect, log lines, box.
    void reportFailure(const QString& driverMessage, const QString& sql, bool isQuery, std::source_location where);
    // A process-log line of the failure path: skipped when the connection is
    // closed or the client is not known yet, and a failing insert is ignored.
    void writeLogQuietly(const QString& text);

    friend class NamedLock;

    AppContext& m_context;
    SessionState& m_session;
    std::unique_ptr<Impl> m_impl;
    bool m_inTransaction = false;
    int m_unitDepth = 0; // the depth of event handling the open unit belongs to
    bool m_doomed = false;
    bool m_inFailure = false;
    FailureStyle m_failureStyle = FailureStyle::Central;
    int m_loginTimeoutSeconds = 20;
    // The named locks this connection holds: the server grants GET_LOCK again
    // to the connection that holds it, so a second take is refused here.
    QStringList m_namedLocks;
};

// Writes that belong together: begin on construction, commit() at the end; the
// destructor rolls back when commit() was not reached. A guard made while
// another is open joins it, and only the outermost commit() commits; an inner
// guard left without commit() dooms the whole unit, so the outer commit() ends
// the program instead of saving half of it.
//
// DDL (TRUNCATE, CREATE, DROP, ALTER) commits implicitly in MariaDB, whatever
// the guard says: such statements must never sit inside a guard.
class Transaction final
{
public:
    explicit Transaction(Database& db, std::source_location where = std::source_location::current());
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit();
    // Ends the unit at once without its writes, so that what follows (a box
    // for the user) runs outside it; an inner guard abandons the whole unit.
    void rollback();

private:
    Database& m_db;
    std::source_location m_where;
    bool m_done = false;
    bool m_joined = false; // an outer guard owns the transaction
};

// A server-side named lock (GET_LOCK) held for the life of the object, so that
// two PCs of one client never empty and refill the same work table at once.
class NamedLock final
{
public:
    // Does not wait: acquired() is false when another connection holds it.
    // It is false too, without asking the server, when this connection holds
    // it already or when a step of this program runs and this is taken inside
    // its wait (platform::StepMarker): the lock's work must not run twice at once.
    NamedLock(Database& db, const QString& name, int waitSeconds = 0);
    ~NamedLock();
    NamedLock(const NamedLock&) = delete;
    NamedLock& operator=(const NamedLock&) = delete;

    bool acquired() const { return m_acquired; }
    // Not acquired because of this program itself (it holds the lock, or a
    // step of its own runs), not because of another PC.
    bool refusedHere() const { return m_refusedHere; }
    // What the user is told when the lock was not got: otherPc, the caller's
    // words for another PC holding it; when this program's own step is the
    // cause, the one-step refusal's words instead.
    QString refusal(const QString& otherPc) const;
    // The lock name for a client's work table: "velto.<client>.<table>".
    static QString forTable(const QString& clientNumber, const QString& table);

private:
    Database& m_db;
    QString m_name;
    bool m_acquired = false;
    bool m_refusedHere = false;
};

} // namespace velto::core
