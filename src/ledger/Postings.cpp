/*
 * Turns postings into changes of two tables that must move together: the running figures on the
 * member row and the rows of the ledger. Writing and removing follow one path: check that a client
 * database is set, open a transaction, lock the member row, move its figures, then insert or
 * delete the posting, and commit. The lock comes first in both, so two PCs working on the same
 * member take turns. The plain reads share their queries with the locking ones and differ only in
 * FOR UPDATE.
 */
#include "ledger/Postings.h"

#include "core/Database.h"
#include "core/SessionState.h"

using namespace Qt::StringLiterals;

namespace velto::ledger {

namespace {

// An empty database name would give ".member_user", so callers rule that out first: the reads and
// removeRunRow return early, and Post and RemoveLatest stop when requireClientDatabase fails.
QString table(core::Database& db, const QString& name)
{
    return db.session().clientDatabase() + u'.' + name;
}

// An instalment member's collections also count towards its agreement.
const QString kInstalment = shared::sqlCode(shared::SalesKind::Instalment);

// The method's name as the client's list gives it, cut to what the posting holds.
const QString kMethodTitle = u"IFNULL((SELECT LEFT(c.combotext, 20) FROM %1 c WHERE c.combodivide = 'settleacnt'"
                             u" AND c.combodata = m.settle_accounts ORDER BY c.cboinx LIMIT 1), '')"_s;

// NULL columns come back as empty text or 0, so a caller cannot tell an unset figure from a zero
// one. The row lock lasts only as long as the surrounding transaction, so lock = true needs one to
// be open.
std::optional<MemberTotals> readMember(core::Database& db, int64_t member, bool lock)
{
    if (db.session().clientDatabase().isEmpty())
        return std::nullopt;
    core::Recordset rs;
    db.OpenRecordset(u"SELECT member_inx, IFNULL(client_company, ''), IFNULL(account_divide, ''), IFNULL(`remove`, ''),"
                     u" IFNULL(pay_nonpayment, 0), IFNULL(total_prosspay, 0), IFNULL(total_payment, 0),"
                     u" IFNULL(pay_agreement, 0), IFNULL(pay_prossagreement, 0) FROM "_s
                         + table(db, u"member_user"_s) + u" WHERE member_inx = ?"_s
                         + (lock ? u" FOR UPDATE"_s : QString()),
                     {qlonglong(member)}, rs);
    if (rs.EOF_())
        return std::nullopt;
    // Filled by position: the SELECT list and the fields of MemberTotals must keep the same order.
    // Two swapped money columns would still compile.
    return MemberTotals{rs.number(0), rs.text(1),   rs.text(2),   rs.text(3),  rs.number(4),
                        rs.number(5), rs.number(6), rs.number(7), rs.number(8)};
}

// Latest means the highest pay_inx, not the latest signdate: a posting entered today with last
// month's date still counts as the latest.
std::optional<StoredPosting> readLatest(core::Database& db, int64_t member, bool lock)
{
    if (db.session().clientDatabase().isEmpty())
        return std::nullopt;
    core::Recordset rs;
    db.OpenRecordset(u"SELECT pay_inx, userlink_inx, paystat, input_pay, signdate, settle_code, settle_title, memo,"
                     u" IFNULL(addkey, 0) FROM "_s
                         + table(db, u"pay_pross"_s) + u" WHERE userlink_inx = ? ORDER BY pay_inx DESC LIMIT 1"_s
                         + (lock ? u" FOR UPDATE"_s : QString()),
                     {qlonglong(member)}, rs);
    if (rs.EOF_())
        return std::nullopt;
    StoredPosting p;
    p.payInx = rs.number(0);
    p.member = rs.number(1);
    p.paystat = rs.text(2).trimmed().toInt();
    // Any code other than 1 becomes Sale here, so a stored 2 gives kind Sale with paystat 2. The
    // raw code is kept beside it so that RemoveLatest can refuse such a row.
    p.kind = p.paystat == static_cast<int>(PostingKind::Collection) ? PostingKind::Collection : PostingKind::Sale;
    p.amount = rs.number(3);
    p.signdate = rs.text(4);
    p.settleCode = rs.text(5);
    p.settleTitle = rs.text(6);
    p.memo = rs.text(7);
    p.addKey = rs.number(8);
    return p;
}

} // namespace

std::optional<MemberTotals> lockMember(core::Database& db, int64_t member)
{
    return readMember(db, member, true);
}

std::optional<MemberTotals> memberTotals(core::Database& db, int64_t member)
{
    return readMember(db, member, false);
}

std::optional<StoredPosting> latestPosting(core::Database& db, int64_t member)
{
    return readLatest(db, member, false);
}

std::optional<StoredPosting> lockLatestPosting(core::Database& db, int64_t member)
{
    return readLatest(db, member, true);
}

core::Result<int64_t> Post(core::Database& db, const NewPosting& posting)
{
    const core::Result<QString> client = db.session().requireClientDatabase();
    if (!client)
        return core::Failure{client.error()};
    core::Transaction tx(db);
    // Holding the row from here on keeps another posting from moving the figures between the
    // UPDATE and the INSERT that copies them.
    if (!lockMember(db, posting.member)) {
        tx.commit(); // nothing written
        return core::Failure{QString::fromUtf16(kMemberMissing)};
    }
    const QString members = table(db, u"member_user"_s);
    const qlonglong x = posting.amount;
    const qlonglong member = posting.member;
    const bool sale = posting.kind == PostingKind::Sale;
    // With a receivable of 100000, a sale of 30000 makes it 130000, and the INSERT below then
    // reads 130000 into pros_nonpayment. Run the other way round, the posting would store the old
    // 100000.
    if (sale) {
        db.ExecuteSql(u"UPDATE "_s + members
                          + u" SET pay_nonpayment = IFNULL(pay_nonpayment, 0) + ?,"
                            u" total_prosspay = IFNULL(total_prosspay, 0) + ? WHERE member_inx = ?"_s,
                      {x, x, member});
    } else {
        // The instalment test sits inside the SQL, so the amount is bound three times whatever the
        // member's kind; for other members the IF adds 0.
        db.ExecuteSql(u"UPDATE "_s + members
                          + u" SET pay_prossagreement = IFNULL(pay_prossagreement, 0) + IF(account_divide = "_s
                          + kInstalment
                          + u", ?, 0), pay_nonpayment = IFNULL(pay_nonpayment, 0) - ?,"
                            u" total_payment = IFNULL(total_payment, 0) + ? WHERE member_inx = ?"_s,
                      {x, x, x, member});
    }

    core::SqlValues values{static_cast<int>(posting.kind), x};
    // A given title, even an empty one, is bound through a marker. Otherwise a subquery takes the
    // marker's place and no value may be appended, or every later value would shift by one. Where
    // the list has several entries for a method, the lowest cboinx wins.
    QString title = u"?"_s;
    if (posting.settleTitle)
        values.append(*posting.settleTitle);
    else
        title = kMethodTitle.arg(table(db, u"comboload"_s));
    values << posting.signdate << posting.memo << posting.itemName << posting.itemStan << posting.itemCount
           << qlonglong(posting.addKey) << qlonglong(posting.addMusKey) << member;
    // The order of the values follows the markers: paystat, amount, [title], date, memo, item, stan, count, keys,
    // member.
    db.ExecuteSql(
        u"INSERT INTO "_s + table(db, u"pay_pross"_s)
            + u" (userlink_inx, paystat, input_pay, pros_nonpayment, pay_prossag, settle_code, settle_title,"
              u" signdate, memo, regdate, item_name, item_stan, item_cnt, addkey, addmuskey)"
              u" SELECT m.member_inx, ?, ?, IFNULL(m.pay_nonpayment, 0), "_s
            + (sale ? u"0"_s : u"IF(m.account_divide = "_s + kInstalment + u", IFNULL(m.pay_prossagreement, 0), 0)"_s)
            + u", IFNULL(m.settle_accounts, ''), "_s + title + u", ?, ?, UNIX_TIMESTAMP(), ?, ?, ?, ?, ? FROM "_s
            + members + u" m WHERE m.member_inx = ?"_s,
        values);
    // MySQL keeps this value per connection, so it must be read on the same connection before any
    // other insert.
    const int64_t payInx = db.QueryValue(u"SELECT LAST_INSERT_ID()"_s).toLongLong();
    tx.commit();
    return payInx;
}

core::Result<StoredPosting> RemoveLatest(core::Database& db, int64_t member, int64_t payInx)
{
    const core::Result<QString> client = db.session().requireClientDatabase();
    if (!client)
        return core::Failure{client.error()};
    core::Transaction tx(db);
    if (!lockMember(db, member)) {
        tx.commit(); // nothing written
        return core::Failure{QString::fromUtf16(kMemberMissing)};
    }
    // Read again under the lock, because the caller's payInx comes from an earlier look at the
    // ledger.
    const std::optional<StoredPosting> latest = lockLatestPosting(db, member);
    // If the caller passes 41 and 42 has been posted since, nothing is touched. Only the newest
    // row can go, as the running figures stored in later rows build on those before it.
    if (!latest || latest->payInx != payInx
        || (latest->paystat != static_cast<int>(PostingKind::Sale)
            && latest->paystat != static_cast<int>(PostingKind::Collection))) {
        tx.commit(); // nothing written
        return core::Failure{QString::fromUtf16(kLedgerChanged)};
    }
    const QString members = table(db, u"member_user"_s);
    const qlonglong x = latest->amount;
    if (latest->kind == PostingKind::Sale) {
        db.ExecuteSql(u"UPDATE "_s + members
                          + u" SET pay_nonpayment = IFNULL(pay_nonpayment, 0) - ?,"
                            u" total_prosspay = IFNULL(total_prosspay, 0) - ? WHERE member_inx = ?"_s,
                      {x, x, qlonglong(member)});
    } else {
        // Mirrors the collection branch of Post with the signs turned: after a collection of 30000
        // left 70000 receivable, this brings it back to 100000. The amount is the stored one, not
        // one from the caller. A change to either branch needs the same change in the other.
        db.ExecuteSql(u"UPDATE "_s + members
                          + u" SET pay_nonpayment = IFNULL(pay_nonpayment, 0) + ?,"
                            u" pay_prossagreement = IFNULL(pay_prossagreement, 0) - IF(account_divide = "_s
                          + kInstalment
                          + u", ?, 0), total_payment = IFNULL(total_payment, 0) - ? WHERE member_inx = ?"_s,
                      {x, x, x, qlonglong(member)});
    }
    db.ExecuteSql(u"DELETE FROM "_s + table(db, u"pay_pross"_s) + u" WHERE pay_inx = ?"_s, {qlonglong(payInx)});
    tx.commit();
    // The row is gone from the table by now; this copy still carries the kind and addKey that
    // removeRunRow needs.
    return *latest;
}

void removeRunRow(core::Database& db, const StoredPosting& removed)
{
    if (removed.addKey <= 0 || db.session().clientDatabase().isEmpty())
        return;
    // Both run tables name their key payadd_inx, so the number alone does not tell which one it
    // belongs to; the posting's kind decides.
    const QString runTable = removed.kind == PostingKind::Sale ? u"payadd"_s : u"paymus"_s;
    db.ExecuteSql(u"DELETE FROM "_s + table(db, runTable) + u" WHERE payadd_inx = ?"_s, {qlonglong(removed.addKey)});
}

} // namespace velto::ledger
