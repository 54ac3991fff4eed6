/*
 * Builds the three year-end sheets from the ticked donors of a run, in memory, for the caller to
 * export. Each builder sets its columns and title, narrows the donors through a DonorScope and
 * returns early with a NoTarget outcome when none pass. The year-end form also sends its donations
 * through a scratch table under a named lock, so that the server can sum them by number and date.
 * The other two turn the donor rows straight into sheet rows.
 */
#include "donations/yearend/YearEndForms.h"

#include "core/Database.h"
#include "core/Recordset.h"
#include "core/SessionState.h"
#include "shared/FormHelpers.h"
#include "donations/yearend/YearEndRun.h"

using namespace Qt::StringLiterals;

namespace velto::donations {

namespace {

// Each donor row holds its donations in the column pairs c1, d1 to c12, d12. The select lists and
// the field offsets below all rest on this number.
constexpr int kPairs = 12;

// The donors a sheet reads: the run's rows that pass the number filter, only
// those ticked in the list. The ticked subinx travel in a temporary table of
// the connection, so that any number of them binds as values.
class DonorScope
{
public:
    // The ticks are loaded into a table that belongs to the connection, so a second scope on the
    // same connection replaces the donors of the first. Use one scope at a time.
    DonorScope(core::Database& db, const YearEndSettings& s, const QString& numberColumn)
        : m_db(db), m_clientDb(db.session().clientDatabase())
    {
        const QString pick = m_clientDb + u".giftbill_pick"_s;
        db.ExecuteSql(u"CREATE TEMPORARY TABLE IF NOT EXISTS "_s + pick
                      + u" (subinx BIGINT UNSIGNED NOT NULL PRIMARY KEY) ENGINE=MEMORY"_s);
        // The temporary table outlives the scope, and IF NOT EXISTS keeps an earlier one with its
        // rows, so the old ticks must be cleared first.
        db.ExecuteSql(u"DELETE FROM "_s + pick);
        QList<core::SqlValues> ids;
        ids.reserve(s.tickedDonors.size());
        for (qint64 id : s.tickedDonors)
            ids.append(core::SqlValues{id});
        // IGNORE lets a repeated subinx pass without breaking the primary key. With no ticks the
        // table stays empty, the join finds nothing and the builders answer NoTarget.
        if (!ids.isEmpty())
            db.ExecuteBatch(u"INSERT IGNORE INTO "_s + pick + u" (subinx) VALUES "_s, u"(?)"_s, ids);
        m_from = u" FROM "_s + m_clientDb + u".giftsubbill g JOIN "_s + pick
                 + u" p ON p.subinx = g.subinx WHERE g.rep_inx = ?"_s;
        // The filter is applied to the number column the sheet will show. A NULL number has a NULL
        // length and fails both tests.
        if (s.numberFilter == 1)
            m_from += u" AND CHAR_LENGTH(g."_s + numberColumn + u") > 0"_s;
        else if (s.numberFilter == 2)
            m_from += u" AND CHAR_LENGTH(g."_s + numberColumn + u") = 13"_s;
        m_run = runKey(s.runNumber);
    }

    // The count of the passing rows, grouped by the run.
    bool empty()
    {
        return m_db.QueryValue(u"SELECT COUNT(*)"_s + m_from + u" GROUP BY g.rep_inx"_s, {m_run}).toLongLong() <= 0;
    }

    // The columns go into the statement as plain text, so they must be fixed names such as the
    // helpers below return, not typed input.
    void read(const QString& columns, core::Recordset& rs)
    {
        m_db.OpenRecordset(u"SELECT "_s + columns + m_from + u" ORDER BY g.out_key DESC"_s, {m_run}, rs);
    }

private:
    core::Database& m_db;
    QString m_clientDb;
    QString m_from;
    QVariant m_run;
};

QString nameColumn(const YearEndSettings& s)
{
    return s.nameChoice == 0 ? u"out_name"_s : u"out_company"_s;
}

QString numberColumn(const YearEndSettings& s)
{
    return s.numberChoice == 0 ? u"out_jumin"_s : u"out_no"_s;
}

QString pairColumns()
{
    QString columns;
    for (int k = 1; k <= kPairs; ++k)
        columns += u", g.c%1, g.d%1"_s.arg(k);
    return columns;
}

// The two donation-incentive columns of an amount as the sheet writes it.
QStringList incentiveCells(int option, const QString& amount)
{
    // The first cell is the deductible amount, the second the incentive claim. For 50,000, option
    // 0 gives 50,000 and 0, option 1 gives 0 and 50,000. The default still returns two cells, so
    // that the row keeps its width.
    switch (option) {
    case 0:
        return {amount, u"0"_s};
    case 1:
        return {u"0"_s, amount};
    default:
        return {QString(), QString()};
    }
}

QString titleOf(const YearEndSettings& s, const QString& suffix)
{
    return s.fileDate.toString(u"yyyyMMdd"_s) + suffix;
}

// The donations of a donor row read with pairColumns() from field `first` on:
// the date and amount of each pair before the first empty date.
template<typename Each>
void forEachDonation(const core::Recordset& rs, int first, Each each)
{
    // With first = 2, pair k is read from fields 2 + 2k and 3 + 2k, the last being 24 and 25.
    // Pairs after a gap are not visited.
    for (int k = 0; k < kPairs; ++k) {
        const QString date = rs.text(first + 2 * k);
        if (date.isEmpty())
            return;
        each(date, rs.number(first + 2 * k + 1));
    }
}

} // namespace

QString yearEndScratchLock(const QString& clientNumber)
{
    return core::NamedLock::forTable(clientNumber, u"giftbill_l01"_s);
}

// Replaces the whole content of the scratch table, so the caller must hold the lock of
// yearEndScratchLock until it has read the rows back. In MySQL, TRUNCATE also commits an open
// transaction.
void FillGiftScratch(core::Database& db, const QList<core::SqlValues>& rows)
{
    const QString table = db.session().clientDatabase() + u".giftbill_l01"_s;
    db.ExecuteSql(u"TRUNCATE TABLE "_s + table);
    if (!rows.isEmpty())
        db.ExecuteBatch(u"INSERT INTO "_s + table + u" (gl_jumin, gl_name, gl_date, gl_pay) VALUES "_s,
                        u"(?, ?, ?, ?)"_s, rows);
}

YearEndSheet BuildYearEndForm(core::Database& db, const YearEndSettings& s)
{
    YearEndSheet sheet;
    sheet.columns = {{u"주민등록번호"_s, 1000, 4},     {u"성명"_s, 1000, 1},
                     {u"기부내용구분"_s, 1000, 4},     {u"기부금단체코드"_s, 1000, 4},
                     {u"기부일자"_s, 1000, 4},         {u"기부금액합계"_s, 1000, 7},
                     {u"공제대상기부금액"_s, 1300, 7}, {u"기부장려금신청금액"_s, 1300, 7}};
    sheet.title = titleOf(s, u"_연말정산공제엑셀서식"_s);
    const QString clientDb = db.session().clientDatabase();
    CreateGiftScratch(db);
    DonorScope scope(db, s, numberColumn(s));
    if (scope.empty()) {
        sheet.outcome = SheetOutcome::NoTarget;
        return sheet;
    }
    core::Recordset rs;
    scope.read(u"g."_s + numberColumn(s) + u", g."_s + nameColumn(s) + pairColumns(), rs);
    // The donations are gathered before the lock is requested, which keeps this reading out of the
    // locked stretch.
    QList<core::SqlValues> scratch;
    for (; !rs.EOF_(); rs.MoveNext()) {
        const QString number = rs.text(0);
        const QString name = rs.text(1);
        forEachDonation(rs, 2, [&](const QString& date, qint64 amount) {
            scratch.append({number, name, QString(u"20"_s + date), amount});
        });
    }

    // Two PCs of the client never mix their rows in the scratch table.
    core::NamedLock lock(db, yearEndScratchLock(db.session().ClientNumber));
    // Returning here leaves the table untouched, as another holder of the lock may still be
    // reading its own rows. The lock object lives to the end of the function and so covers both
    // queries below.
    if (!lock.acquired()) {
        sheet.outcome = SheetOutcome::Busy;
        sheet.busyText = lock.refusal(QString::fromUtf16(kYearEndScratchBusy));
        return sheet;
    }
    FillGiftScratch(db, scratch);
    const QString table = clientDb + u".giftbill_l01"_s;

    // Fields are taken by position, so each statement must select number, name, date and amount in
    // that order.
    const auto addRows = [&](const QString& sql) {
        core::Recordset rows;
        db.OpenRecordset(sql, {}, rows);
        for (; !rows.EOF_(); rows.MoveNext()) {
            const QString amount = shared::formatThousands(rows.number(3));
            QStringList cells = {rows.text(0), rows.text(1), u"1"_s, s.legalCode, rows.text(2), amount};
            cells += incentiveCells(s.incentive, amount);
            sheet.rows.append(cells);
        }
    };
    // Donations without a number are listed one by one, since nothing shows which belong to the
    // same donor. Those with a number are summed per number and date: 30,000 and 20,000 on one day
    // become a single row of 50,000.
    addRows(u"SELECT gl_jumin, gl_name, gl_date, gl_pay FROM "_s + table
            + u" WHERE TRIM(gl_jumin) = '' ORDER BY gl_name, gl_date, gl_inx"_s);
    // The smallest name of a group names it, whatever order the server reads the rows in.
    addRows(u"SELECT gl_jumin, MIN(gl_name) AS name, gl_date, SUM(gl_pay) FROM "_s + table
            + u" WHERE TRIM(gl_jumin) <> '' GROUP BY gl_jumin, gl_date ORDER BY gl_jumin, name, gl_date"_s);
    return sheet;
}

// Writes one row per donation without summing, and its amounts are plain digits without
// separators. It works from the donor rows directly and takes no lock.
YearEndSheet BuildEReceiptForm(core::Database& db, const YearEndSettings& s)
{
    YearEndSheet sheet;
    sheet.columns = {{u"신청구분코드"_s, 1100, 4},      {u"주민등록번호"_s, 1300, 4}, {u"성명"_s, 1000, 1},
                     {u"기부내용구분"_s, 1100, 4},      {u"관리번호"_s, 1500, 4},     {u"기부금단체코드"_s, 1300, 4},
                     {u"기부일자"_s, 1000, 4},          {u"기부금액합계"_s, 1200, 7}, {u"공제대상기부금액"_s, 1500, 7},
                     {u"기부장려금신청금액"_s, 1700, 7}};
    sheet.title = titleOf(s, u"_연말정산공제엑셀서식"_s);
    CreateGiftScratch(db);
    DonorScope scope(db, s, numberColumn(s));
    if (scope.empty()) {
        sheet.outcome = SheetOutcome::NoTarget;
        return sheet;
    }
    core::Recordset rs;
    scope.read(u"g."_s + numberColumn(s) + u", g."_s + nameColumn(s) + pairColumns() + u", g.subinx"_s, rs);
    // Two leading fields and 24 pair fields put subinx at field 26.
    const int subinxField = 2 + 2 * kPairs;
    for (; !rs.EOF_(); rs.MoveNext()) {
        // Padded to ten digits for the management number. A subinx of 57 and a stored date
        // starting with 24 give 2024-0000000057, so a donor's donations of one year share the same
        // number.
        const QString subinx = u"%1"_s.arg(rs.number(subinxField), 10, 10, QChar(u'0'));
        forEachDonation(rs, 2, [&](const QString& date, qint64 amount) {
            const QString digits = QString::number(amount);
            QStringList cells = {
                u"01"_s,     rs.text(0),     rs.text(1), u"1"_s, u"20"_s + date.left(2) + u"-"_s + subinx,
                s.legalCode, u"20"_s + date, digits};
            cells += incentiveCells(s.incentive, digits);
            sheet.rows.append(cells);
        });
    }
    return sheet;
}

YearEndSheet BuildKeepCopyList(core::Database& db, const YearEndSettings& s)
{
    YearEndSheet sheet;
    sheet.columns = {{u"납부자번호"_s, 900, 4}, {u"상호"_s, 1500, 1},      {u"신청건수"_s, 600, 7},
                     {u"총신청액"_s, 800, 7},   {u"사업자번호"_s, 800, 4}, {u"주민번호"_s, 900, 4},
                     {u"고객명"_s, 800, 1}};
    for (int k = 1; k <= kPairs; ++k) {
        sheet.columns.append({u"일자"_s + QString::number(k), 600, 4});
        sheet.columns.append({u"금액"_s + QString::number(k), 600, 7});
    }
    sheet.title = titleOf(s, u"_연말정산공제파일내역"_s);
    // The number filter looks at out_jumin here whatever number choice the settings hold, as this
    // list shows both numbers.
    DonorScope scope(db, s, u"out_jumin"_s);
    if (scope.empty()) {
        sheet.outcome = SheetOutcome::NoTarget;
        return sheet;
    }
    core::Recordset rs;
    scope.read(u"g.out_key, g.out_company, g.gift_cnt, g.gift_sum, g.out_no, g.out_jumin, g.out_name"_s + pairColumns(),
               rs);
    for (; !rs.EOF_(); rs.MoveNext()) {
        QStringList cells = {rs.text(0), rs.text(1), rs.text(2), shared::formatThousands(rs.number(3)),
                             rs.text(4), rs.text(5), rs.text(6)};
        // Unlike forEachDonation, this does not stop at an empty date. Every row gets 7 + 24 = 31
        // cells, matching the columns set above.
        for (int k = 0; k < kPairs; ++k) {
            cells.append(rs.text(7 + 2 * k));
            cells.append(shared::formatThousands(rs.number(8 + 2 * k)));
        }
        sheet.rows.append(cells);
    }
    return sheet;
}

} // namespace velto::donations
