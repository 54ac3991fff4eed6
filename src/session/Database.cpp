/*
 * Runs SQL over one ODBC connection and hands results back as Qt values. OpenRecordset and
 * ExecuteSql go through Impl::run, which makes a short-lived OdbcStatement that binds the values,
 * executes the text and then fetches the rows or drains the answers. Driver errors travel up as an
 * optional Diagnostic; fail() turns one into a rollback, a log entry, a message and the program's
 * end, while executeQuietly just logs it. ConnectDatabase has to succeed before statements can
 * run. Transaction and NamedLock tie the transaction and a server lock to a C++ scope.
 */
#include "session/Database.h"

#include "platform/InstallSettings.h"
#include "platform/MessageBox.h"
#include "platform/ProgramEnd.h"
#include "session/LoginIni.h"
#include "session/SessionState.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QLoggingCategory>

#include <sql.h>
#include <sqlext.h>
#include <sqlucode.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <limits>
#include <optional>
#include <semaphore>
#include <thread>
#include <vector>

using namespace Qt::StringLiterals;

namespace velto::session {

namespace {

Q_LOGGING_CATEGORY(lcDatabase, "velto.session.database")

// --- ODBC statements -------------------------------------------------------

static_assert(sizeof(SQLWCHAR) == sizeof(char16_t), "unixODBC is built with 2-byte SQLWCHAR");

// The wide ODBC calls take a non-const pointer even for text they just read. The result points
// into the QString, which must outlive the driver call, and it ends in a zero, which SQL_NTS in
// ConnectDatabase relies on.
SQLWCHAR* odbcText(const QString& text)
{
    return const_cast<SQLWCHAR*>(reinterpret_cast<const SQLWCHAR*>(text.utf16()));
}

struct Diagnostic
{
    QString state;
    SQLINTEGER native = 0;
    QString message;
};

// Reads the first diagnostic record of a handle. Call it straight after the failing call, because
// the next ODBC call on the same handle discards the records.
Diagnostic readDiagnostic(SQLSMALLINT type, SQLHANDLE handle)
{
    Diagnostic d;
    SQLWCHAR state[6] = {};
    std::vector<SQLWCHAR> text(1024);
    SQLSMALLINT length = 0;
    SQLRETURN rc =
        SQLGetDiagRecW(type, handle, 1, state, &d.native, text.data(), static_cast<SQLSMALLINT>(text.size()), &length);
    // The reported length leaves out the terminator, so a message of 1024 units or more did not
    // fit. A length of 1500 grows the buffer to 1501, and the same record is read again.
    if (rc == SQL_SUCCESS_WITH_INFO && length >= static_cast<SQLSMALLINT>(text.size())) {
        text.resize(static_cast<size_t>(length) + 1);
        rc = SQLGetDiagRecW(type, handle, 1, state, &d.native, text.data(), static_cast<SQLSMALLINT>(text.size()),
                            &length);
    }
    // With no record to read, a general error state and a fixed text stand in, so callers have a
    // message to show in this case too.
    if (!SQL_SUCCEEDED(rc)) {
        d.state = u"HY000"_s;
        d.message = u"데이타베이스 드라이버가 오류 내용을 알려주지 않았습니다."_s;
        return d;
    }
    d.state = QString::fromUtf16(reinterpret_cast<const char16_t*>(state), 5);
    d.message = QString::fromUtf16(reinterpret_cast<const char16_t*>(text.data()),
                                   std::min<qsizetype>(length, static_cast<qsizetype>(text.size()) - 1));
    return d;
}

// The bound values of one statement, kept alive until it has run.
class Parameters final
{
public:
    // The driver keeps the addresses of the slots until the statement runs. That is why the vector
    // gets its full size before the first bind: growing it later would move slots that are already
    // bound. ODBC counts markers from 1.
    SQLRETURN bind(SQLHSTMT stmt, const SqlValues& values)
    {
        m_slots.resize(static_cast<size_t>(values.size()));
        for (qsizetype i = 0; i < values.size(); ++i) {
            const SQLRETURN rc = bindOne(stmt, static_cast<SQLUSMALLINT>(i + 1), values[i], m_slots[size_t(i)]);
            if (!SQL_SUCCEEDED(rc))
                return rc;
        }
        return SQL_SUCCESS;
    }

private:
    // Storage behind one marker; the value's type decides which member is bound. The member empty
    // gives null and zero-length values a valid address, and indicator holds the byte length or
    // SQL_NULL_DATA.
    struct Slot
    {
        QString text;
        QByteArray bytes;
        qlonglong integer = 0;
        quint64 unsignedInteger = 0;
        double real = 0;
        char16_t empty[1] = {0};
        SQLLEN indicator = 0;
    };

    static SQLRETURN bindOne(SQLHSTMT stmt, SQLUSMALLINT n, const QVariant& v, Slot& s)
    {
        // In Qt 6 a variant that holds a null QString is not null itself, so it passes this test
        // and is sent as an empty text, not as NULL.
        if (!v.isValid() || v.isNull()) {
            s.indicator = SQL_NULL_DATA;
            return SQLBindParameter(stmt, n, SQL_PARAM_INPUT, SQL_C_WCHAR, SQL_WVARCHAR, 1, 0, s.empty, 0,
                                    &s.indicator);
        }
        switch (v.typeId()) {
        case QMetaType::Bool:
        case QMetaType::Char:
        case QMetaType::SChar:
        case QMetaType::UChar:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::LongLong:
            s.integer = v.toLongLong();
            return SQLBindParameter(stmt, n, SQL_PARAM_INPUT, SQL_C_SBIGINT, SQL_BIGINT, 0, 0, &s.integer, 0,
                                    &s.indicator);
        // Values above 9223372036854775807 do not fit the signed branch, so the widest unsigned
        // types have their own buffer and C type.
        case QMetaType::ULong:
        case QMetaType::ULongLong:
            s.unsignedInteger = v.toULongLong();
            return SQLBindParameter(stmt, n, SQL_PARAM_INPUT, SQL_C_UBIGINT, SQL_BIGINT, 0, 0, &s.unsignedInteger, 0,
                                    &s.indicator);
        case QMetaType::Float:
        case QMetaType::Double:
            s.real = v.toDouble();
            return SQLBindParameter(stmt, n, SQL_PARAM_INPUT, SQL_C_DOUBLE, SQL_DOUBLE, 15, 0, &s.real, 0,
                                    &s.indicator);
        case QMetaType::QByteArray:
            s.bytes = v.toByteArray();
            // An empty array is sent with length 0 and the address of empty, which makes it an
            // empty value and not NULL. The declared column size is kept at 1 or more.
            s.indicator = s.bytes.size();
            return SQLBindParameter(stmt, n, SQL_PARAM_INPUT, SQL_C_BINARY, SQL_LONGVARBINARY,
                                    static_cast<SQLULEN>(std::max<qsizetype>(1, s.bytes.size())), 0,
                                    s.bytes.isEmpty() ? static_cast<void*>(s.empty) : s.bytes.data(), s.indicator,
                                    &s.indicator);
        // Dates and times travel as text in a fixed form that does not depend on the locale;
        // fractions of a second are dropped.
        case QMetaType::QDate:
            s.text = v.toDate().toString(u"yyyy-MM-dd"_s);
            break;
        case QMetaType::QDateTime:
            s.text = v.toDateTime().toString(u"yyyy-MM-dd HH:mm:ss"_s);
            break;
        case QMetaType::QTime:
            s.text = v.toTime().toString(u"HH:mm:ss"_s);
            break;
        default:
            s.text = v.toString();
            break;
        }
        // Text travels as UTF-8, the session's character set: the driver's own
        // UTF-16 conversion of parameters adds a stray terminator to texts
        // with non-ASCII characters.
        s.bytes = s.text.toUtf8();
        s.indicator = s.bytes.size();
        void* data = s.bytes.isEmpty() ? static_cast<void*>(s.empty) : static_cast<void*>(s.bytes.data());
        // The column size counts UTF-16 units while the length counts UTF-8 bytes: "가나" has size 2
        // and length 6. Above 4000 units the text is declared as a long type.
        return SQLBindParameter(
            stmt, n, SQL_PARAM_INPUT, SQL_C_CHAR, s.text.size() > 4000 ? SQL_LONGVARCHAR : SQL_VARCHAR,
            static_cast<SQLULEN>(std::max<qsizetype>(1, s.text.size())), 0, data, s.indicator, &s.indicator);
    }

    std::vector<Slot> m_slots;
};

// How one result column is fetched and turned into a QVariant.
struct Column
{
    // The kind decides how boundValue and readInChunks decode the bytes. The two long kinds have
    // no bound buffer.
    enum class Kind { Integer, Unsigned, Real, Text, Decimal, Binary, LongText, LongBinary };
    Kind kind = Kind::Text;
    SQLSMALLINT cType = SQL_C_CHAR;
    SQLLEN width = 0; // bytes of one row's buffer
    int scale = 0;
    // Where the column's values and lengths start in one half of the fetch arena.
    size_t dataOffset = 0;
    size_t indicatorOffset = 0;

    // One long column is enough to make fetchAll read the whole result row by row.
    bool isLong() const { return kind == Kind::LongText || kind == Kind::LongBinary; }
};

// Columns wider than this are read in chunks instead of through a bound buffer.
constexpr SQLLEN kLongColumnBytes = 8192;
// Bound buffers of one block fetch stay around this size.
constexpr SQLLEN kBlockBytes = SQLLEN{1024} << 10;
// Caps the block for narrow rows: a single BIGINT column takes 16 bytes with its length, so the
// byte budget alone would allow 65536 rows.
constexpr SQLULEN kMaxBlockRows = 4096;

// Chooses the buffer type and width for a column from what the driver says about it. The caller
// uses the width for bound buffers, so it must cover the longest value plus a terminator for text.
Column describeColumn(SQLSMALLINT type, SQLULEN size, SQLSMALLINT scale, bool isUnsigned)
{
    Column c;
    c.scale = scale;
    // Text arrives as UTF-8 (the session's character set): up to four bytes a
    // character, plus the terminator the driver always writes.
    const auto textWidth = [&](SQLULEN chars) { return static_cast<SQLLEN>(chars) * 4 + 1; };
    switch (type) {
    case SQL_BIT:
    case SQL_TINYINT:
    case SQL_SMALLINT:
    case SQL_INTEGER:
    case SQL_BIGINT:
        // Smaller unsigned types fit a signed 64-bit integer, so BIGINT is the one type for which
        // the sign matters.
        c.kind = (isUnsigned && type == SQL_BIGINT) ? Column::Kind::Unsigned : Column::Kind::Integer;
        c.cType = c.kind == Column::Kind::Unsigned ? SQL_C_UBIGINT : SQL_C_SBIGINT;
        c.width = sizeof(qlonglong);
        return c;
    case SQL_REAL:
    case SQL_FLOAT:
    case SQL_DOUBLE:
        c.kind = Column::Kind::Real;
        c.cType = SQL_C_DOUBLE;
        c.width = sizeof(double);
        return c;
    case SQL_DECIMAL:
    case SQL_NUMERIC:
        // Decimals are fetched as text, so no digit is lost to binary rounding. DECIMAL(10,2)
        // reports size 10 and gets 14 bytes.
        c.kind = Column::Kind::Decimal;
        c.width = static_cast<SQLLEN>(size) + 4; // sign, point, terminator
        return c;
    case SQL_BINARY:
    case SQL_VARBINARY:
        // A size of 0 tells nothing about the length, so such a column is read in chunks like an
        // oversized one.
        c.kind = (size == 0 || static_cast<SQLLEN>(size) > kLongColumnBytes) ? Column::Kind::LongBinary
                                                                             : Column::Kind::Binary;
        c.cType = SQL_C_BINARY;
        c.width = static_cast<SQLLEN>(size);
        return c;
    case SQL_LONGVARBINARY:
        c.kind = Column::Kind::LongBinary;
        c.cType = SQL_C_BINARY;
        return c;
    case SQL_LONGVARCHAR:
    case SQL_WLONGVARCHAR:
        c.kind = Column::Kind::LongText;
        return c;
    default:
        // Character, date and time columns all come back as their text.
        c.width = textWidth(size);
        // VARCHAR(50) needs 201 bytes and is bound. At 2047 characters the width is 8189 and still
        // fits the limit; at 2048 it is 8193 and the column is read in chunks.
        c.kind = (size == 0 || c.width > kLongColumnBytes) ? Column::Kind::LongText : Column::Kind::Text;
        return c;
    }
}

// Values that fit become signed, so readers meet the same type as from a signed column. Just those
// from 9223372036854775808 upwards stay unsigned.
QVariant integerValue(quint64 u)
{
    if (u <= quint64(std::numeric_limits<qlonglong>::max()))
        return QVariant(qlonglong(u));
    return QVariant(qulonglong(u));
}

// With scale 0, "1200" becomes the integer 1200. With scale 2, "12.50" stays text and keeps its
// digits, and so does a whole number too long for 64 bits, because the conversion then reports
// failure.
QVariant decimalValue(QString text, int scale)
{
    if (scale == 0) {
        bool ok = false;
        const qlonglong n = text.toLongLong(&ok);
        if (ok)
            return QVariant(n);
    }
    return QVariant(std::move(text));
}

// Owns one statement handle. The order is execute first, then either fetchAll or rowsChanged
// followed by drain; destroying the object frees the handle and with it an unread result.
class OdbcStatement final
{
public:
    explicit OdbcStatement(SQLHDBC dbc) : m_dbc(dbc)
    {
        // A failed allocation is not reported here. The handle stays null, and execute then
        // returns the connection's diagnostic.
        if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, dbc, &m_stmt))) {
            m_stmt = SQL_NULL_HSTMT;
            return;
        }
        // No time limit: a long statement is waited for, never cut off.
        SQLSetStmtAttr(m_stmt, SQL_ATTR_QUERY_TIMEOUT, reinterpret_cast<SQLPOINTER>(SQLULEN{0}), 0);
    }
    ~OdbcStatement()
    {
        if (m_stmt != SQL_NULL_HSTMT)
            SQLFreeHandle(SQL_HANDLE_STMT, m_stmt);
    }
    // A copy would free the same handle a second time.
    OdbcStatement(const OdbcStatement&) = delete;
    OdbcStatement& operator=(const OdbcStatement&) = delete;

    std::optional<Diagnostic> execute(const QString& sql, const SqlValues& values)
    {
        if (m_stmt == SQL_NULL_HSTMT)
            return readDiagnostic(SQL_HANDLE_DBC, m_dbc);
        if (!SQL_SUCCEEDED(m_parameters.bind(m_stmt, values)))
            return diagnostic();
        // The driver reads the bound slots during this call. The length is given in UTF-16 units,
        // so the text is not searched for its terminator.
        const SQLRETURN rc = SQLExecDirectW(m_stmt, odbcText(sql), static_cast<SQLINTEGER>(sql.size()));
        if (rc == SQL_NO_DATA) // a searched UPDATE or DELETE that touched no row
            return std::nullopt;
        if (!SQL_SUCCEEDED(rc))
            return diagnostic();
        return std::nullopt;
    }

    // Drivers report -1 when the count is unknown; that and a failed call both become 0.
    int64_t rowsChanged() const
    {
        SQLLEN n = 0;
        if (!SQL_SUCCEEDED(SQLRowCount(m_stmt, &n)) || n < 0)
            return 0;
        return n;
    }

    // Reads the rest of a statement's answers so the connection is free again.
    std::optional<Diagnostic> drain()
    {
        // SQLMoreResults drops the current answer and moves to the next. An error in a later
        // answer shows up here, so it counts as a failure of the whole statement.
        for (;;) {
            const SQLRETURN rc = SQLMoreResults(m_stmt);
            if (rc == SQL_NO_DATA)
                return std::nullopt;
            if (!SQL_SUCCEEDED(rc))
                return diagnostic();
        }
    }

    std::optional<Diagnostic> fetchAll(QStringList& fields, QList<QList<QVariant>>& rows)
    {
        SQLSMALLINT count = 0;
        if (!SQL_SUCCEEDED(SQLNumResultCols(m_stmt, &count)))
            return diagnostic();
        std::vector<Column> columns;
        columns.reserve(size_t(count));
        bool anyLong = false;
        for (SQLUSMALLINT i = 1; i <= SQLUSMALLINT(count); ++i) {
            SQLWCHAR name[256] = {};
            SQLSMALLINT nameLength = 0;
            SQLSMALLINT type = 0;
            SQLULEN size = 0;
            SQLSMALLINT scale = 0;
            SQLSMALLINT nullable = 0;
            if (!SQL_SUCCEEDED(SQLDescribeColW(m_stmt, i, name, 256, &nameLength, &type, &size, &scale, &nullable)))
                return diagnostic();
            SQLLEN isUnsigned = SQL_FALSE;
            // If the driver does not answer, isUnsigned keeps SQL_FALSE and the column is treated
            // as signed.
            SQLColAttributeW(m_stmt, i, SQL_DESC_UNSIGNED, nullptr, 0, nullptr, &isUnsigned);
            fields.append(
                QString::fromUtf16(reinterpret_cast<const char16_t*>(name), std::min<SQLSMALLINT>(nameLength, 255)));
            columns.push_back(describeColumn(type, size, scale, isUnsigned == SQL_TRUE));
            anyLong = anyLong || columns.back().isLong();
        }
        // A statement without a result set is no error: the field list and the rows just stay
        // empty.
        if (count == 0)
            return std::nullopt;
        return anyLong ? fetchRowByRow(columns, rows) : fetchByBlocks(columns, rows);
    }

private:
    Diagnostic diagnostic() const { return readDiagnostic(SQL_HANDLE_STMT, m_stmt); }

    static Diagnostic truncated() { return {u"01004"_s, 0, u"값이 잘려서 읽혔습니다."_s}; }

    // Every column bound to an array of rows: one driver call brings many rows.
    // The bound buffers come twice, in two halves of one arena: while a helper
    // thread has the driver fill one half with the next block, this thread
    // turns the block in the other half into values, so a large snapshot costs
    // about the larger of the two rather than their sum. The values are made
    // (and later freed) on the caller's thread.
    std::optional<Diagnostic> fetchByBlocks(std::vector<Column>& columns, QList<QList<QVariant>>& rows)
    {
        // A row costs its buffers plus one length per column. A single VARCHAR(500) needs 2001 + 8
        // bytes on a 64-bit system, so a block holds 1048576 / 2009 = 521 rows. The lower bound of
        // 1 lets a row wider than the budget still be fetched.
        SQLLEN rowBytes = 0;
        for (const Column& c : columns)
            rowBytes += c.width + SQLLEN(sizeof(SQLLEN));
        const SQLULEN blockRows =
            std::clamp<SQLULEN>(SQLULEN(kBlockBytes / std::max<SQLLEN>(rowBytes, 1)), 1, kMaxBlockRows);
        // Rounds up to a multiple of 16, 201 to 208 for instance, so the array that follows starts
        // on an aligned address.
        const auto aligned = [](size_t n) { return (n + 15) & ~size_t(15); };
        size_t halfBytes = 0;
        for (Column& c : columns) {
            // Offsets count from the start of a half, so one set of them serves both halves.
            c.dataOffset = halfBytes;
            halfBytes += aligned(size_t(c.width) * blockRows);
            c.indicatorOffset = halfBytes;
            halfBytes += aligned(sizeof(SQLLEN) * blockRows);
        }
        std::vector<std::max_align_t> arena((2 * halfBytes) / sizeof(std::max_align_t) + 1);
        char* const base = reinterpret_cast<char*>(arena.data());

        SQLULEN fetched = 0;
        SQLLEN bindOffset = 0;
        std::vector<SQLUSMALLINT> status(blockRows);
        // The statement keeps the addresses of fetched, status and bindOffset and uses them in
        // SQLFetch. They are locals, so no further fetch may run on this statement after the
        // function returns.
        if (!SQL_SUCCEEDED(SQLSetStmtAttr(m_stmt, SQL_ATTR_ROW_BIND_TYPE,
                                          reinterpret_cast<SQLPOINTER>(SQLULEN{SQL_BIND_BY_COLUMN}), 0))
            || !SQL_SUCCEEDED(
                SQLSetStmtAttr(m_stmt, SQL_ATTR_ROW_ARRAY_SIZE, reinterpret_cast<SQLPOINTER>(blockRows), 0))
            || !SQL_SUCCEEDED(SQLSetStmtAttr(m_stmt, SQL_ATTR_ROWS_FETCHED_PTR, &fetched, 0))
            || !SQL_SUCCEEDED(SQLSetStmtAttr(m_stmt, SQL_ATTR_ROW_STATUS_PTR, status.data(), 0))
            || !SQL_SUCCEEDED(SQLSetStmtAttr(m_stmt, SQL_ATTR_ROW_BIND_OFFSET_PTR, &bindOffset, 0)))
            return diagnostic();
        for (size_t i = 0; i < columns.size(); ++i) {
            Column& c = columns[i];
            // Binding is done once, with addresses in the first half. The driver adds bindOffset
            // to the data and length addresses at fetch time, which redirects a block without
            // binding again.
            if (!SQL_SUCCEEDED(SQLBindCol(m_stmt, SQLUSMALLINT(i + 1), c.cType, base + c.dataOffset, c.width,
                                          reinterpret_cast<SQLLEN*>(base + c.indicatorOffset))))
                return diagnostic();
        }
        // The driver holds the whole result already and knows its size.
        SQLLEN total = 0;
        // The total also decides below whether a second thread is used. If it is unknown, it is
        // not above the block size and the plain loop runs, which works for a result of unknown
        // length too.
        if (SQL_SUCCEEDED(SQLRowCount(m_stmt, &total)) && total > 0)
            rows.reserve(qsizetype(total));

        // Turns a block into rows in fetch order and stops at the first cell that does not fit.
        // The row with that cell is not appended.
        const auto convert = [&columns, &rows](const char* half, SQLULEN count) {
            for (SQLULEN r = 0; r < count; ++r) {
                QList<QVariant> row(qsizetype(columns.size()));
                // The row starts out full of null variants, so a NULL cell needs no write.
                QVariant* out = row.data();
                for (const Column& c : columns) {
                    const SQLLEN n = reinterpret_cast<const SQLLEN*>(half + c.indicatorOffset)[r];
                    if (!boundValue(c, half + c.dataOffset + size_t(c.width) * r, n, *out++))
                        return false;
                }
                rows.append(std::move(row));
            }
            return true;
        };

        // One fetch into a half; what came back is kept beside the half.
        struct Block
        {
            SQLRETURN rc = SQL_NO_DATA;
            SQLULEN count = 0;
            bool rowError = false;
        };
        Block blocks[2];
        const auto fetchInto = [&](int half) {
            // The offset must be set before SQLFetch: 0 selects the first half, halfBytes the
            // second.
            bindOffset = SQLLEN(size_t(half) * halfBytes);
            Block& b = blocks[half];
            b.rc = SQLFetch(m_stmt);
            // The variables fetched and status are overwritten by the next fetch, so what the
            // converting side needs is copied into the Block at once.
            b.count = SQL_SUCCEEDED(b.rc) ? fetched : 0;
            b.rowError = std::any_of(status.begin(), status.begin() + qsizetype(b.count),
                                     [](SQLUSMALLINT st) { return st == SQL_ROW_ERROR; });
            return SQL_SUCCEEDED(b.rc) && !b.rowError;
        };

        bool cut = false;
        if (total <= SQLLEN(blockRows)) {
            // One block or so: no second thread for that.
            for (;;) {
                const bool more = fetchInto(0);
                if (!more || !convert(base, blocks[0].count)) {
                    // A false more means the end or a driver error, which blocks[0] tells apart
                    // below. If more is true, it was the conversion that stopped.
                    cut = more;
                    break;
                }
            }
        } else {
            // The fetching thread fills a half while this one converts the other.
            std::counting_semaphore<2> empty(2);
            // The semaphore empty counts halves free to be filled, full those ready to be read.
            // Both threads start at half 0 and alternate, so rows keep their order. The acquire
            // and release pairs also hand over the blocks' plain fields without a lock.
            std::counting_semaphore<2> full(0);
            std::atomic<bool> stop = false;
            std::thread fetcher([&] {
                for (int half = 0;; half ^= 1) {
                    empty.acquire();
                    // After a stop no fetch is made, but full is still released, so the converting
                    // thread cannot be left waiting.
                    const bool more = !stop && fetchInto(half);
                    full.release();
                    if (!more)
                        return;
                }
            });
            for (int half = 0;; half ^= 1) {
                full.acquire();
                const Block& b = blocks[half];
                // An ended or failed fetch leaves nothing to convert. The fetching thread returns
                // by itself in that case, so the loop can end without setting stop.
                if (!SQL_SUCCEEDED(b.rc) || b.rowError || stop)
                    break;
                if (!convert(base + size_t(half) * halfBytes, b.count)) {
                    cut = true;
                    stop = true;
                }
                // This release is needed after a cut too: the fetching thread may be waiting for a
                // free half and must wake up to see stop, or join would wait forever.
                empty.release();
            }
            // The statement belongs to this thread again after the join, so the diagnostic below
            // can be read from it.
            fetcher.join();
        }
        // A half that was never fetched into still has SQL_NO_DATA and passes. A driver error is
        // reported ahead of a cut value.
        for (const Block& b : blocks) {
            if (b.rc != SQL_NO_DATA && (!SQL_SUCCEEDED(b.rc) || b.rowError))
                return diagnostic();
        }
        if (cut)
            return truncated();
        return std::nullopt;
    }

    // One bound cell; false when the driver had to cut it to fit the buffer.
    static bool boundValue(const Column& c, const char* p, SQLLEN n, QVariant& out)
    {
        // NULL counts as a success and leaves out untouched, so the caller must pass in a null
        // variant.
        if (n == SQL_NULL_DATA)
            return true;
        switch (c.kind) {
        case Column::Kind::Integer: {
            qlonglong v = 0;
            // The bytes are copied because readInChunks passes a plain char buffer, which need not
            // be aligned for the number type.
            std::memcpy(&v, p, sizeof v);
            out = QVariant(v);
            return true;
        }
        case Column::Kind::Unsigned: {
            quint64 v = 0;
            std::memcpy(&v, p, sizeof v);
            out = integerValue(v);
            return true;
        }
        case Column::Kind::Real: {
            double v = 0;
            std::memcpy(&v, p, sizeof v);
            out = QVariant(v);
            return true;
        }
        case Column::Kind::Binary:
            // Binary data has no terminator and may fill the buffer, while text and decimals must
            // stay one byte shorter: a width of 14 holds 13 characters. SQL_NO_TOTAL is negative
            // and would pass the size test, so it has its own check.
            if (n > c.width || n == SQL_NO_TOTAL)
                return false;
            out = QVariant(QByteArray(p, n));
            return true;
        case Column::Kind::Decimal:
            if (n >= c.width || n == SQL_NO_TOTAL)
                return false;
            out = decimalValue(QString::fromLatin1(p, n), c.scale);
            return true;
        case Column::Kind::Text:
            if (n >= c.width || n == SQL_NO_TOTAL)
                return false;
            out = QVariant(QString::fromUtf8(p, n));
            return true;
        case Column::Kind::LongText:
        case Column::Kind::LongBinary:
            break;
        }
        return false;
    }

    // A row at a time, every value read with SQLGetData: the way for long
    // columns (TEXT, BLOB), whose size is not known before they arrive.
    std::optional<Diagnostic> fetchRowByRow(const std::vector<Column>& columns, QList<QList<QVariant>>& rows)
    {
        for (;;) {
            const SQLRETURN rc = SQLFetch(m_stmt);
            if (rc == SQL_NO_DATA)
                return std::nullopt;
            if (!SQL_SUCCEEDED(rc))
                return diagnostic();
            QList<QVariant> row;
            row.reserve(qsizetype(columns.size()));
            // Columns are read from left to right, short ones included, because a driver may
            // refuse SQLGetData for a column before the last one read.
            for (size_t i = 0; i < columns.size(); ++i) {
                QVariant v;
                if (auto failure = readInChunks(columns[i], SQLUSMALLINT(i + 1), v))
                    return failure;
                row.append(std::move(v));
            }
            rows.append(std::move(row));
        }
    }

    std::optional<Diagnostic> readInChunks(const Column& c, SQLUSMALLINT n, QVariant& out)
    {
        SQLLEN indicator = 0;
        switch (c.kind) {
        case Column::Kind::Integer:
        case Column::Kind::Unsigned:
        case Column::Kind::Real: {
            // Eight bytes hold each of the three number kinds. They cannot be cut, so the result
            // of boundValue needs no check.
            char buffer[8] = {};
            if (!SQL_SUCCEEDED(SQLGetData(m_stmt, n, c.cType, buffer, sizeof buffer, &indicator)))
                return diagnostic();
            out = QVariant();
            boundValue(c, buffer, indicator, out);
            return std::nullopt;
        }
        default:
            break;
        }
        const bool binary = c.cType == SQL_C_BINARY;
        // The driver ends each piece of text with a zero, so the 65536-byte chunk carries 65535
        // bytes of text but 65536 of binary data.
        const SQLLEN terminator = binary ? 0 : 1;
        QByteArray bytes;
        std::vector<char> chunk(size_t(64) * 1024);
        for (;;) {
            const SQLRETURN rc = SQLGetData(m_stmt, n, c.cType, chunk.data(), SQLLEN(chunk.size()), &indicator);
            if (rc == SQL_NO_DATA)
                break;
            if (!SQL_SUCCEEDED(rc))
                return diagnostic();
            if (indicator == SQL_NULL_DATA) {
                out = QVariant();
                return std::nullopt;
            }
            const SQLLEN room = SQLLEN(chunk.size()) - terminator;
            // The indicator gives the length left before this call. A text of 100000 bytes first
            // reports 100000, so 65535 bytes are kept and the loop goes on; the second call
            // reports 34465 and ends it.
            const bool more = indicator == SQL_NO_TOTAL || indicator > room;
            bytes.append(chunk.data(), more ? room : indicator);
            if (!more)
                break;
        }
        // Text is decoded after the last piece has arrived, because a chunk may end in the middle
        // of a UTF-8 character.
        if (binary)
            out = QVariant(bytes);
        else if (c.kind == Column::Kind::Decimal)
            out = decimalValue(QString::fromLatin1(bytes), c.scale);
        else
            out = QVariant(QString::fromUtf8(bytes));
        return std::nullopt;
    }

    SQLHDBC m_dbc;
    SQLHSTMT m_stmt = SQL_NULL_HSTMT;
    // Lives as long as the statement, whose handle holds addresses inside it. The destructor's
    // body frees the handle before this member goes.
    Parameters m_parameters;
};

// --- The query core ----------------------------------------------------------

constexpr SQLUINTEGER kLoginTimeoutSeconds = 20;
// Applies to failed statements in the process log; fail() logs queries at full length.
constexpr qsizetype kStatementLogLimit = 230;
// The server takes up to 65535 markers in one statement, but the driver
// counts them in a signed 16-bit number and fails past 32767.
constexpr qsizetype kMaxMarkersPerStatement = 30000;
constexpr qsizetype kMaxRowsPerStatement = 5000;
constexpr int kLockNameLimit = 64;

// A value of the connection string: plain when it cannot be misread, else in
// braces so that a ";" in a password or address cannot start another keyword.
QString connectionValue(const QString& value)
{
    // Blanks at either end also call for braces, because they could be dropped from a plain value.
    const bool plain = !value.contains(u';') && !value.contains(u'{') && !value.contains(u'}')
                       && value.trimmed() == value;
    if (plain)
        return value;
    QString escaped = value;
    // Inside braces a closing brace is written twice, so a;b}c becomes {a;b}}c}.
    escaped.replace(u"}"_s, u"}}"_s);
    return u'{' + escaped + u'}';
}

Diagnostic notConnected()
{
    return {u"08003"_s, 0, u"데이타베이스에 연결되어 있지 않습니다."_s};
}

} // namespace

// Owns the environment and connection handles. The flag connected is this side's own note and can
// stay true after the server has gone; alive() is the check that asks the driver.
struct Database::Impl
{
    SQLHENV env = SQL_NULL_HENV;
    SQLHDBC dbc = SQL_NULL_HDBC;
    bool connected = false;
    QString redacted;

    Impl()
    {
        if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env))) {
            env = SQL_NULL_HENV;
            return;
        }
        // The ODBC version has to be set before a connection handle can be allocated from the
        // environment. If that allocation fails, dbc stays null and ConnectDatabase reports it.
        SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
        if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc)))
            dbc = SQL_NULL_HDBC;
    }

    ~Impl()
    {
        // ODBC wants this order: disconnect, free the connection, then free the environment it
        // came from.
        disconnect();
        if (dbc != SQL_NULL_HDBC)
            SQLFreeHandle(SQL_HANDLE_DBC, dbc);
        if (env != SQL_NULL_HENV)
            SQLFreeHandle(SQL_HANDLE_ENV, env);
    }

    void disconnect()
    {
        if (connected)
            SQLDisconnect(dbc);
        connected = false;
    }

    // Asks the driver whether the server is still there (the driver pings).
    bool alive() const
    {
        if (!connected)
            return false;
        // Starts as dead, so the connection counts as alive just when the driver says so.
        SQLUINTEGER dead = SQL_CD_TRUE;
        if (!SQL_SUCCEEDED(SQLGetConnectAttr(dbc, SQL_ATTR_CONNECTION_DEAD, &dead, 0, nullptr)))
            return false;
        return dead == SQL_CD_FALSE;
    }

    bool setAutocommit(bool on)
    {
        const SQLULEN value = on ? SQL_AUTOCOMMIT_ON : SQL_AUTOCOMMIT_OFF;
        return SQL_SUCCEEDED(SQLSetConnectAttr(dbc, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(value), 0));
    }

    // A non-null fields selects the reading path, and rows must then be non-null too. Otherwise
    // the statement is run for its effect. The statement object is local, so its handle is freed
    // on each way out.
    std::optional<Diagnostic> run(const QString& sql, const SqlValues& values, int64_t* rowsChanged,
                                  QStringList* fields, QList<QList<QVariant>>* rows)
    {
        if (!connected)
            return notConnected();
        OdbcStatement stmt(dbc);
        if (auto failure = stmt.execute(sql, values))
            return failure;
        if (fields)
            return stmt.fetchAll(*fields, *rows);
        // The count has to be taken before drain, which moves on to later answers and their
        // counts.
        if (rowsChanged)
            *rowsChanged = stmt.rowsChanged();
        return stmt.drain();
    }
};

Database::Database(SessionState& session) : m_session(session), m_impl(std::make_unique<Impl>())
{
    // The first Database made for a session becomes its connection; a later one leaves that entry
    // alone. The destructor clears the entry if it still names this object.
    if (!m_session.Connection)
        m_session.Connection = this;
}

Database::~Database()
{
    Close();
    if (m_session.Connection == this)
        m_session.Connection = nullptr;
}

// Builds the connection string, drops a connection still open, connects and sets up the session.
// It returns true after a final check that the server answers; on a failure it shows a message and
// returns false, leaving the connection closed.
bool Database::ConnectDatabase()
{
    const platform::InstallSettings& install = platform::InstallSettings::current();
    const QString server = ReadLoginIni(u"SYSTEM"_s, u"DBCONNIP"_s, install.dbServer);
    QString head = u"Driver={MariaDB ODBC 3.1 Driver};DATABASE=dornsystem;SERVER="_s + connectionValue(server);
    if (install.dbPort != 0)
        head += u";PORT="_s + QString::number(install.dbPort);
    head += u";UID="_s + connectionValue(install.dbUser);
    m_session.ConnectionString = head + u";PWD="_s + connectionValue(install.dbPassword) + u";OPTION=3"_s;
    // Repeats the string with the password masked, for places that show or log it.
    m_impl->redacted = head + u";PWD=********;OPTION=3"_s;

    // An open transaction is ended first, because ODBC refuses to disconnect in the middle of one.
    // The handle must be disconnected before it can connect again.
    if (m_inTransaction)
        rollbackTransaction();
    m_impl->disconnect();

    const QString title = platform::MessageBox::programTitle();
    if (m_impl->dbc == SQL_NULL_HDBC) {
        platform::MessageBox::show(u"ODBC 드라이버 관리자를 사용할 수 없습니다.\n데이타베이스 연결 오류\n오류 정보 : "_s
                                       + QString::number(State()),
                                   platform::Buttons::Ok, title);
        return false;
    }
    // The login timeout works just for connections made after it is set, so it precedes the
    // connect call.
    SQLSetConnectAttr(m_impl->dbc, SQL_ATTR_LOGIN_TIMEOUT, reinterpret_cast<SQLPOINTER>(SQLULEN{kLoginTimeoutSeconds}),
                      0);
    const SQLRETURN rc = SQLDriverConnectW(m_impl->dbc, nullptr, odbcText(m_session.ConnectionString), SQL_NTS, nullptr,
                                           0, nullptr, SQL_DRIVER_NOPROMPT);
    if (!SQL_SUCCEEDED(rc)) {
        const Diagnostic d = readDiagnostic(SQL_HANDLE_DBC, m_impl->dbc);
        qCWarning(lcDatabase).nospace() << "connection refused, sqlstate " << d.state << " native " << d.native;
        platform::MessageBox::show(d.message + u"\n데이타베이스 연결 오류\n오류 정보 : "_s + QString::number(State()),
                                   platform::Buttons::Ok, title);
        return false;
    }
    // Set before the session statements, because run refuses to work without it.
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
    std::optional<Diagnostic> failure;
    for (const QString& sql : setup) {
        failure = m_impl->run(sql, {}, nullptr, nullptr, nullptr);
        if (failure)
            break;
    }
    if (!failure && !m_impl->setAutocommit(true))
        failure = readDiagnostic(SQL_HANDLE_DBC, m_impl->dbc);
    if (failure) {
        // Disconnecting first makes State() in the message show the closed state. The driver's
        // text was already copied into failure.
        m_impl->disconnect();
        platform::MessageBox::show(failure->message + u"\n데이타베이스 연결 오류\n오류 정보 : "_s
                                       + QString::number(State()),
                                   platform::Buttons::Ok, title);
        return false;
    }
    if (!m_impl->alive()) {
        m_impl->disconnect();
        platform::MessageBox::show(u"데이타베이스 연결 오류\n오류 정보 : "_s + QString::number(State()),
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

bool Database::IsOpen() const
{
    return m_impl->connected;
}

// Follows the connected flag without asking the server, so a lost connection still reads as open
// until something checks alive().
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
    // The caller's ClientSide setting is kept across the close and the reset.
    const bool clientSide = rs.ClientSide;
    rs.close();
    QStringList fields;
    QList<QList<QVariant>> rows;
    // Names and rows are gathered in locals, so the recordset receives a complete result or, on a
    // failure, none.
    if (auto failure = m_impl->run(sql, values, nullptr, &fields, &rows))
        fail(failure->message, sql, true, where);
    rs.reset(std::move(fields), std::move(rows));
    rs.ClientSide = clientSide;
}

int64_t Database::ExecuteSql(const QString& sql, const SqlValues& values, std::source_location where)
{
    int64_t changed = 0;
    if (auto failure = m_impl->run(sql, values, &changed, nullptr, nullptr))
        fail(failure->message, sql, false, where);
    return changed;
}

int64_t Database::ExecuteBatch(const QString& head, const QString& rowMarkers, const QList<SqlValues>& rows,
                               const QString& tail, std::source_location where)
{
    // Counts question marks as characters, so one inside a quoted literal would count as a marker.
    // The head and the tail must hold no markers, as the bound values come from the rows alone.
    // All rows are checked before the first statement is sent, so a mismatch changes nothing.
    const qsizetype markers = rowMarkers.count(u'?');
    for (const SqlValues& row : rows) {
        if (row.size() != markers)
            fail(u"바인딩 값의 수가 자리 표시자의 수와 다릅니다."_s, head + rowMarkers + tail, false, where);
    }
    // With 7 markers a statement takes 30000 / 7 = 4285 rows, so 10000 rows go out as 4285, 4285
    // and 1430. With 4 markers the quotient is 7500 and the row limit of 5000 applies.
    const qsizetype perStatement = std::clamp<qsizetype>(
        markers > 0 ? kMaxMarkersPerStatement / markers : kMaxRowsPerStatement, 1, kMaxRowsPerStatement);
    int64_t changed = 0;
    // The statements are separate, so a caller who needs all rows or none opens a Transaction
    // first. An empty list sends nothing and returns 0.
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
        changed += ExecuteSql(sql, values, where);
    }
    return changed;
}

// Returns the first column of the first row. No row gives an invalid variant, which isNull()
// reports just as it does a NULL value.
QVariant Database::QueryValue(const QString& sql, const SqlValues& values, std::source_location where)
{
    Recordset rs;
    OpenRecordset(sql, values, rs, where);
    if (rs.RecordCount() == 0 || rs.fieldCount() == 0)
        return {};
    return rs.row(0).value(0);
}

// Reports a failure by its return value and does not enter fail(), so fail() itself can write its
// log through it. The warning carries the codes but not the SQL.
bool Database::executeQuietly(const QString& sql, const SqlValues& values)
{
    int64_t changed = 0;
    if (auto failure = m_impl->run(sql, values, &changed, nullptr, nullptr)) {
        qCWarning(lcDatabase).nospace() << "quiet statement skipped, sqlstate " << failure->state << " native "
                                        << failure->native;
        return false;
    }
    return true;
}

QString Database::processLogInsertSql(const QString& clientDatabase)
{
    // A database name cannot be a bound marker, so it is joined into the text; the entry's number
    // and text stay markers.
    return u"INSERT INTO "_s + clientDatabase
           + u".pross_log (regdate, prosnum, prostxt) VALUES (UNIX_TIMESTAMP(), ?, ?)"_s;
}

QString Database::processLogText(QString text)
{
    // Changes it's into it^s. The argument is a copy, so the caller's string stays as it was.
    return text.replace(u'\'', u'^');
}

void Database::writeLogQuietly(const QString& text)
{
    const QString clientDb = m_session.clientDatabase();
    // Without a connection or a client database there is no table to write to, and the entry is
    // dropped without a message.
    if (!IsOpen() || clientDb.isEmpty())
        return;
    executeQuietly(processLogInsertSql(clientDb), {qlonglong{0}, processLogText(text)});
}

void Database::fail(const QString& message, const QString& sql, bool isQuery, std::source_location where)
{
    // Where it went wrong, for the developer; the statement's values stay out of it.
    qCWarning(lcDatabase).nospace() << (isQuery ? "query" : "statement") << " failed, called from " << where.file_name()
                                    << ':' << where.line() << " (" << where.function_name() << ')';
    // Handling a failure runs statements and shows a message, so another failure can arrive before
    // it is done. That second one ends the program at once and shows no second message.
    if (m_inFailure) {
        m_inFailure = false;
        platform::ProgramEnd::now();
    }
    m_inFailure = true;

    // Writes that belong together go back first, so the log lines below stand alone.
    if (m_inTransaction)
        rollbackTransaction();
    // Brings the connected flag in line with the server, so that a lost connection leads to the
    // reconnect below.
    if (m_impl->connected && !m_impl->alive())
        m_impl->disconnect();

    if (!IsOpen()) {
        // The state is noted before reconnecting, because ConnectDatabase changes it and the log
        // entry should carry the old one.
        const int noted = State();
        if (ConnectDatabase())
            writeLogQuietly(u"데이타베이스 연결 오류"_s + QString::number(noted));
    }

    QString line = u'[' + message + u']' + sql;
    // The limit covers the bracketed message as well as the SQL, so a long message leaves less
    // room for the statement.
    if (!isQuery)
        line.truncate(kStatementLogLimit);
    writeLogQuietly(line);

    const QString text = u"데이타베이스 연결에 실패 하였습니다.(인터넷연결 상태를 확인하여 주십시오.)\n"_s
                         + (isQuery ? u"> 오류 정보 : "_s : u"- 오류 정보 : "_s) + u'[' + message + u']'
                         + QString::number(State()) + u"\n\n프로그램을 종료 합니다."_s;
    platform::MessageBox::show(text, platform::Buttons::Ok, u"확인"_s);
    m_inFailure = false;
    platform::ProgramEnd::now();
}

void Database::beginTransaction(std::source_location where)
{
    if (!IsOpen())
        fail(notConnected().message, u"START TRANSACTION"_s, false, where);
    // Turning autocommit off is what opens the transaction; the text START TRANSACTION is a label
    // for the log and is not sent to the server.
    if (!m_impl->setAutocommit(false))
        fail(readDiagnostic(SQL_HANDLE_DBC, m_impl->dbc).message, u"START TRANSACTION"_s, false, where);
    // Set after the switch has worked, so fail() does not roll back a transaction that was not
    // begun.
    m_inTransaction = true;
}

void Database::commitTransaction(std::source_location where)
{
    if (!m_inTransaction)
        fail(u"트랜잭션이 이미 취소되었습니다."_s, u"COMMIT"_s, false, where);
    // The flag is still set here, so a failed commit is rolled back by fail().
    if (!SQL_SUCCEEDED(SQLEndTran(SQL_HANDLE_DBC, m_impl->dbc, SQL_COMMIT)))
        fail(readDiagnostic(SQL_HANDLE_DBC, m_impl->dbc).message, u"COMMIT"_s, false, where);
    // Cleared before autocommit returns, so a failure in that switch does not try to roll back
    // work already committed.
    m_inTransaction = false;
    if (!m_impl->setAutocommit(true))
        fail(readDiagnostic(SQL_HANDLE_DBC, m_impl->dbc).message, u"SET autocommit=1"_s, false, where);
}

void Database::rollbackTransaction()
{
    // Cleared first, so the flag is also right when the connection is already gone. No failure is
    // raised from here, because fail() itself calls this.
    m_inTransaction = false;
    if (!m_impl->connected)
        return;
    SQLEndTran(SQL_HANDLE_DBC, m_impl->dbc, SQL_ROLLBACK);
    m_impl->setAutocommit(true);
}

Transaction::Transaction(Database& db, std::source_location where) : m_db(db), m_where(where)
{
    // A guard inside another joins it; the outer one commits.
    m_joined = db.inTransaction();
    if (!m_joined)
        db.beginTransaction(where);
}

Transaction::~Transaction()
{
    // An inner guard left without commit abandons the whole unit: the outer
    // commit then fails loudly instead of committing half of it.
    if (!m_done && m_db.inTransaction())
        m_db.rollbackTransaction();
}

void Transaction::commit()
{
    // An inner guard sends nothing. It marks itself done so that its destructor leaves the
    // transaction open for the outer guard.
    if (!m_joined)
        m_db.commitTransaction(m_where);
    m_done = true;
}

NamedLock::NamedLock(Database& db, const QString& name, int waitSeconds) : m_db(db), m_name(name)
{
    // GET_LOCK gives 1 when the lock is held, 0 when the wait ran out and NULL on an error, so
    // just 1 counts. A negative wait is raised to 0, which tries once without waiting.
    const QVariant got = db.QueryValue(u"SELECT GET_LOCK(?, ?)"_s, {name, qlonglong{std::max(0, waitSeconds)}});
    m_acquired = !got.isNull() && got.toLongLong() == 1;
}

NamedLock::~NamedLock()
{
    // Quiet: this also runs while the program is ending after a failure, and a
    // lost connection has released the lock on the server already.
    if (m_acquired && m_db.IsOpen())
        m_db.executeQuietly(u"DO RELEASE_LOCK(?)"_s, {m_name});
}

// The same client and table give the same name wherever it is built, which is what makes two
// programs meet at one lock.
QString NamedLock::forTable(const QString& clientNumber, const QString& table)
{
    const QString name = u"velto."_s + clientNumber + u'.' + table;
    if (name.size() <= kLockNameLimit)
        return name;
    // Too long for the server: keep it distinct with a digest of the whole name.
    const QString digest =
        QString::fromLatin1(QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Md5).toHex().left(8));
    // Keeps 64 - 8 - 1 = 55 characters, then a point and 8 hex digits, which is 64 in all.
    return name.left(kLockNameLimit - digest.size() - 1) + u'.' + digest;
}

} // namespace velto::session
