/*
 * Reads and writes the client's txtadd table, where the lines of a text file wait to be applied. A
 * run is known by its stamp and file name together; its rows start in state '3' or '4' and get an
 * error text where the member is unknown or a sale is negative. StartTextRun supplies the stamp,
 * CheckTextFileName reports how the name is already used, and StageTextRun writes and checks the
 * rows in one transaction. Runs with a standing script call are held, and both delete functions
 * pass over their rows.
 */
#include "bulkpost/TextStaging.h"

#include "core/Database.h"
#include "core/Recordset.h"
#include "core/SessionState.h"
#include "shared/MemberCodes.h"
#include "shared/ScriptCalls.h"

using namespace Qt::StringLiterals;

namespace velto::bulkpost {

namespace {

// Going through a number leaves only digits in the database name: "0042" gives kelt_42.
QString clientDb(const core::SessionState& session)
{
    return u"kelt_"_s + QString::number(session.ClientNumber.toLongLong());
}

// The run's rows: its stamp and its file name.
const QString kRun = u" WHERE bcm_regdate = ? AND bcm_filename = ?"_s;

// The driver scans a statement's whole text once per marker: a few hundred
// rows to a statement keep that scan short.
constexpr qsizetype kRowsPerInsert = 100;

// The memo of a row, "[" + posting date + "] TEXT일괄작업", made from its date column.
QString memoSql(const QString& dateColumn)
{
    // The argument is a column name placed in the SQL, not a value. A row dated 24-03-05 gets
    // "[24-03-05] TEXT일괄작업".
    return u"CONCAT('[', "_s + dateColumn + u", '] TEXT일괄작업')"_s;
}

// The file name and stamp are the same on every row: the name is bound once
// into a variable of the connection, the stamp is a number of ours.
void stageByPayerNumber(core::Database& db, const QString& table, const QList<TextPosting>& postings,
                        const QString& fileName, const QString& stamp)
{
    db.ExecuteSql(u"SET @velto_text_file = ?"_s, {fileName});
    // MySQL lets a VALUES expression read a column assigned earlier in the same row, so
    // bcm_signdate must stay ahead of bcm_memo in the column list below.
    const QString row = u"(?,?,?,?,?,?,?,@velto_text_file,"_s + QString::number(stamp.toLongLong()) + u","_s
                        + memoSql(u"bcm_signdate"_s) + u")"_s;
    const QString head = u"INSERT INTO "_s + table
                         + u" (bcm_stat, bcm_member_inx, bcm_pay, bcm_signdate, bcm_name, bcm_stan, bcm_cnt,"
                           u" bcm_filename, bcm_regdate, bcm_memo) VALUES "_s;
    QList<core::SqlValues> rows;
    rows.reserve(kRowsPerInsert);
    for (const TextPosting& p : postings) {
        // The values follow the order of the column list. ReadTextPostingFile lets a payer number
        // have at most 18 digits, so the conversion to 64 bits cannot overflow.
        rows.append(
            {p.stat, p.key.toLongLong(), qlonglong{p.amount}, p.signDate, p.name, p.standard, qlonglong{p.quantity}});
        // With 250 postings this sends two batches of 100, and the check after the loop sends the
        // remaining 50.
        if (rows.size() == kRowsPerInsert) {
            db.ExecuteBatch(head, row, rows);
            rows.clear();
        }
    }
    if (!rows.isEmpty())
        db.ExecuteBatch(head, row, rows);
}

// One line may name several members: the lines go to a table of this
// connection first, and one statement makes a row per member in file order,
// matched by the server's own comparison of ext_key.
void stageByExternalKey(core::Database& db, const QString& client, const QList<TextPosting>& postings,
                        const QString& fileName, const QString& stamp)
{
    const QString lines = client + u".txtadd_lines"_s;
    QList<core::SqlValues> rows;
    rows.reserve(postings.size());
    for (const TextPosting& p : postings)
        rows.append({p.stat, p.key, qlonglong{p.amount}, p.signDate, p.name, p.standard, qlonglong{p.quantity}});
    // The rows go in by file order, so the automatic id records each line's place for the ORDER BY
    // of the next statement.
    db.ExecuteBatch(u"INSERT INTO "_s + lines + u" (stat, ext_key, pay, signdate, name, stan, cnt) VALUES "_s,
                    u"(?,?,?,?,?,?,?)"_s, rows);
    // A key shared by members 12 and 30 makes two rows, each with the full amount; a key nobody
    // has makes one row with member 0, which StageTextRun marks. The empty-key test keeps a blank
    // key from matching members without one. The conditions on the member stand in ON because in
    // WHERE they would drop the unmatched lines.
    db.ExecuteSql(u"INSERT INTO "_s + client
                      + u".txtadd (bcm_stat, bcm_ext_key, bcm_pay, bcm_signdate, bcm_name, bcm_stan, bcm_cnt,"
                        u" bcm_filename, bcm_regdate, bcm_memo, bcm_member_inx)"
                        u" SELECT l.stat, l.ext_key, l.pay, l.signdate, l.name, l.stan, l.cnt, ?, ?, "_s
                      + memoSql(u"l.signdate"_s) + u", COALESCE(m.member_inx, 0) FROM "_s + lines + u" l LEFT JOIN "_s
                      + client + u".member_user m ON l.ext_key <> '' AND m.ext_key = l.ext_key AND m.`remove` <> "_s
                      + shared::sqlCode(shared::MemberState::Deleted) + u" ORDER BY l.id, m.member_inx"_s,
                  {fileName, stamp.toLongLong()});
}

// The stamps of the held runs, as a subquery, with its bound values; the call records are made first.
shared::StandingCallKeys heldStamps(core::Database& db)
{
    shared::ensureScriptCallRecords(db);
    return shared::standingCallKeys(db.session(), {kTextApplyScript, kTextCancelScript});
}

void makeLinesTable(core::Database& db, const QString& client)
{
    const QString lines = client + u".txtadd_lines"_s;
    // An earlier import on this connection may have stopped before its own drop. The text widths
    // equal the parser's limits, and 8 characters hold "yy-mm-dd".
    db.ExecuteSql(u"DROP TEMPORARY TABLE IF EXISTS "_s + lines);
    db.ExecuteSql(u"CREATE TEMPORARY TABLE "_s + lines
                  + u" (id INT NOT NULL AUTO_INCREMENT PRIMARY KEY, stat CHAR(1), ext_key VARCHAR(32),"
                    u" pay INT, signdate VARCHAR(8), name VARCHAR(30), stan VARCHAR(30), cnt INT)"
                    u" ENGINE=InnoDB DEFAULT CHARSET=utf8mb3 COLLATE=utf8mb3_unicode_ci"_s);
}

} // namespace

// A standing call of either script holds the run, so an unsettled cancel blocks an apply as well.
// The caller must have made the call records first, as RunTextBatch does.
bool TextRunHeld(core::Database& db, const QString& stamp)
{
    return shared::scriptCallStands(db, {kTextApplyScript, kTextCancelScript}, stamp.toLongLong());
}

QString textTable(const core::SessionState& session)
{
    return clientDb(session) + u".txtadd"_s;
}

// ALTER TABLE commits an open transaction in MySQL, so this must not be called inside one.
void OptimizeTextTable(core::Database& db)
{
    // What OPTIMIZE TABLE does to an InnoDB table, without the result rows
    // that OPTIMIZE leaves on the connection.
    db.ExecuteSql(u"ALTER TABLE "_s + textTable(db.session()) + u" FORCE"_s);
}

TextRunStart StartTextRun(core::Database& db)
{
    core::Recordset rs;
    // The stamp comes from the database server's clock, so all PCs share one time. It counts whole
    // seconds, so two reads in the same second get the same stamp; StampShared looks for that
    // before an apply.
    db.OpenRecordset(u"SELECT account_title, UNIX_TIMESTAMP() FROM dornsystem.admin_company WHERE inx = ?"_s,
                     {db.session().CompanyIndex}, rs);
    TextRunStart start;
    if (rs.RecordCount() > 0) {
        start.accountTitle = rs.value(0).toString();
        start.stamp = QString::number(rs.value(1).toLongLong());
    } else {
        // Without a company row the account title stays empty, but the run still gets a stamp.
        start.stamp = QString::number(db.QueryValue(u"SELECT UNIX_TIMESTAMP()"_s).toLongLong());
    }
    return start;
}

TextNameUse CheckTextFileName(core::Database& db, const QString& fileName)
{
    const shared::StandingCallKeys held = heldStamps(db);
    // The held subquery stands in the select list, ahead of the file name's marker, so its values
    // are bound first.
    core::SqlValues values = held.values;
    values.append(fileName);
    core::Recordset rs;
    // The sums overlap: ten pending rows of a held run give 10 for all three numbers. SUM over no
    // rows is NULL, which COALESCE turns into 0 for an unused name.
    db.OpenRecordset(u"SELECT COUNT(*), COALESCE(SUM(bcm_stat IN ('3','4')), 0), COALESCE(SUM(bcm_regdate IN ("_s
                         + held.sql + u")), 0) FROM "_s + textTable(db.session()) + u" WHERE bcm_filename = ?"_s,
                     values, rs);
    TextNameUse use;
    if (rs.RecordCount() > 0) {
        use.rows = rs.value(0).toLongLong();
        use.pendingRows = rs.value(1).toLongLong();
        use.heldRows = rs.value(2).toLongLong();
    }
    return use;
}

void DeletePendingRows(core::Database& db, const QString& fileName, const QString& stamp)
{
    // A refused import has no stamp and has staged nothing, so there is nothing to delete.
    if (fileName.isEmpty() || stamp.isEmpty())
        return;
    const shared::StandingCallKeys held = heldStamps(db);
    // Here the subquery comes last in the statement, so its values follow the stamp and the name.
    core::SqlValues values{stamp.toLongLong(), fileName};
    values.append(held.values);
    db.ExecuteSql(u"DELETE FROM "_s + textTable(db.session()) + kRun
                      + u" AND bcm_stat IN ('3','4') AND bcm_regdate NOT IN ("_s + held.sql + u')',
                  values);
}

// Clears the unapplied reads of this name under whatever stamp, including those made on another
// PC. Applied rows stay because of the state condition.
void DeleteAllPendingRows(core::Database& db, const QString& fileName)
{
    if (fileName.isEmpty())
        return;
    const shared::StandingCallKeys held = heldStamps(db);
    core::SqlValues values{fileName};
    values.append(held.values);
    db.ExecuteSql(u"DELETE FROM "_s + textTable(db.session())
                      + u" WHERE bcm_filename = ? AND bcm_stat IN ('3','4') AND bcm_regdate NOT IN ("_s + held.sql
                      + u')',
                  values);
}

TextRunCounts StageTextRun(core::Database& db, const QList<TextPosting>& postings, const QString& fileName,
                           const QString& stamp, TextKeyKind keyKind)
{
    const QString client = clientDb(db.session());
    const QString table = client + u".txtadd"_s;
    const core::SqlValues run{stamp.toLongLong(), fileName};
    if (keyKind == TextKeyKind::ExternalKey)
        makeLinesTable(db, client); // no DDL inside the transaction
    {
        // Rows and error texts are committed together, so another PC does not come across rows
        // that are still unchecked.
        core::Transaction tx(db);
        if (keyKind == TextKeyKind::ExternalKey) {
            stageByExternalKey(db, client, postings, fileName, stamp);
            // Member 0 is what the join left for a key without a live member.
            db.ExecuteSql(u"UPDATE "_s + table + u" SET bcm_error = '미등록 외부참조키'"_s + kRun
                              + u" AND (bcm_member_inx < 1 OR bcm_ext_key = '')"_s,
                          run);
        } else {
            stageByPayerNumber(db, table, postings, fileName, stamp);
            // This writes bcm_error on every row of the run, with an empty text where the member
            // exists. It must therefore run before the check for negative sales, whose mark it
            // would erase.
            db.ExecuteSql(u"UPDATE "_s + table + u" t LEFT JOIN "_s + client
                              + u".member_user m ON m.member_inx = t.bcm_member_inx AND m.`remove` <> "_s
                              + shared::sqlCode(shared::MemberState::Deleted)
                              + u" SET t.bcm_error = IF(m.member_inx IS NULL, '미등록 납부자번호', '')"
                                u" WHERE t.bcm_regdate = ? AND t.bcm_filename = ?"_s,
                          run);
        }
        // Adds to an error already there: a sale of -500 for an unknown payer ends as "미등록
        // 납부자번호,-매출액 불가". Negative collections are not marked.
        db.ExecuteSql(u"UPDATE "_s + table
                          + u" SET bcm_error = IF(bcm_error = '', '-매출액 불가', CONCAT(bcm_error, ',-매출액 불가'))"_s
                          + kRun + u" AND bcm_stat = '3' AND bcm_pay < 0"_s,
                      run);
        tx.commit();
    }
    // A temporary table would otherwise last as long as the connection.
    if (keyKind == TextKeyKind::ExternalKey)
        db.ExecuteSql(u"DROP TEMPORARY TABLE IF EXISTS "_s + client + u".txtadd_lines"_s);
    // Counted from the table and not from the postings, because by external key ten lines may have
    // become twelve rows.
    return CountTextRun(db, fileName, stamp);
}

// A row with several error texts counts as one error, since only a non-empty bcm_error is tested.
TextRunCounts CountTextRun(core::Database& db, const QString& fileName, const QString& stamp)
{
    core::Recordset rs;
    db.OpenRecordset(u"SELECT COUNT(*), COALESCE(SUM(bcm_error <> ''), 0) FROM "_s + textTable(db.session()) + kRun,
                     {stamp.toLongLong(), fileName}, rs);
    TextRunCounts counts;
    if (rs.RecordCount() > 0) {
        counts.rows = rs.value(0).toLongLong();
        counts.errors = rs.value(1).toLongLong();
    }
    return counts;
}

// Only pending rows of other files count; applied rows that carry the same stamp do not stop an
// apply.
bool StampShared(core::Database& db, const QString& fileName, const QString& stamp)
{
    return db.QueryValue(u"SELECT COUNT(*) FROM "_s + textTable(db.session())
                             + u" WHERE bcm_regdate = ? AND bcm_filename <> ? AND bcm_stat IN ('3','4')"_s,
                         {stamp.toLongLong(), fileName})
               .toLongLong()
           > 0;
}

} // namespace velto::bulkpost
