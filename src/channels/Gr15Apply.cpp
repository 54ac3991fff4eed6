/*
 * Applies a read OCR giro statement to the client's database. ApplyGr15File takes a named lock,
 * opens a transaction and stores the lines in batches. From then on it works with set-based SQL on
 * just those lines, found by file date and by a key above the earlier maximum. It links them to
 * members, sums them per member, changes the balances, and then writes the ledger from the changed
 * balances. The file's summary row and the log line come last before the commit, and a return
 * before that point keeps nothing.
 */
#include "channels/Gr15Apply.h"

#include "core/Database.h"
#include "core/SessionState.h"
#include "shared/LoginScope.h"
#include "shared/MemberCodes.h"
#include "shared/NumberColumns.h"
#include "shared/ProcessLog.h"
#include "channels/Gr15File.h"

using namespace Qt::StringLiterals;

namespace velto::channels {

namespace {

// toLongLong gives 0 for text with commas, so "1,234,500" has to become "1234500" first.
QString withoutSeparators(QString text)
{
    return text.remove(u',');
}

// The date columns are eight characters wide: "2024-03-15" goes in as 20240315.
QString withoutDashes(QString text)
{
    return text.remove(u'-');
}

// The order has to match the column list of the insert in ApplyGr15File: eleven values for its
// eleven markers, with lnk_inx as a literal 0. filedate takes the line's transfer date, and the
// later steps find a line only if that equals "20" plus the file date.
core::SqlValues lineValues(const QStringList& row)
{
    return {row[Gr15LineColumn::Sequence].toLongLong(),
            withoutDashes(row[Gr15LineColumn::PaidOn]),
            withoutDashes(row[Gr15LineColumn::TransferOn]),
            row[Gr15LineColumn::PayingBranch],
            row[Gr15LineColumn::WritingPoint],
            row[Gr15LineColumn::IndexNumber],
            row[Gr15LineColumn::Inquiry],
            withoutSeparators(row[Gr15LineColumn::Amount]).toLongLong(),
            withoutSeparators(row[Gr15LineColumn::Fee]).toLongLong(),
            row[Gr15LineColumn::Channel],
            row[Gr15LineColumn::Status]};
}

} // namespace

core::Result<void> ApplyGr15File(core::Database& db, const Gr15ApplyInput& input, const Gr15Progress& progress,
                                 int lockWaitSeconds)
{
    const auto step = [&](int value, int maximum, const QString& text) {
        // The callback defaults to an empty std::function, and calling an empty one throws.
        if (progress)
            progress(value, maximum, text);
    };
    const QString c = db.session().clientDatabase();
    // For a fileDate of 240315 the file name is GR15240315, the line key 20240315, the ledger date
    // 24-03-15 and the memo starts with [24-03].
    const QString fileName = u"GR15"_s + input.fileDate;
    const QString lineKey = u"20"_s + input.fileDate;
    const QString ledgerDate =
        input.fileDate.left(2) + u'-' + input.fileDate.mid(2, 2) + u'-' + input.fileDate.mid(4, 2);
    const QString memo = u"["_s + ledgerDate.left(5) + u"] OCR지로 수금처리"_s;

    // The lock is taken before the transaction, so the applied check sees what the previous holder
    // committed. Being declared first it is also destroyed last, after the transaction has ended.
    core::NamedLock lock(db, core::NamedLock::forTable(db.session().ClientNumber, u"gr15"_s), lockWaitSeconds);
    if (!lock.acquired())
        return core::Failure{lock.refusal(QString::fromUtf16(kGr15Busy))};
    core::Transaction transaction(db);
    if (gr15AlreadyApplied(db, fileName))
        return core::Failure{QString::fromUtf16(kGr15Applied)};

    // The lines this apply stores are the ones above the highest key so far:
    // under the lock no other PC adds any.
    const qint64 before =
        db.QueryValue(u"SELECT COALESCE(MAX(ea15_inx), 0) FROM "_s + c + u".file_gr15"_s).toLongLong();

    const int lines = static_cast<int>(input.rows.size());
    step(0, lines, u"파일내역을 저장중입니다."_s);
    const QString insertHead =
        u"INSERT INTO "_s + c
        + u".file_gr15 (seq_num, wondate, filedate, bank_code, bank_code_ext, giro_idx, giro_no, "
          u"amount, su_commi, su_title, su_stat, lnk_inx) VALUES "_s;
    const QString markers = u"(?,?,?,?,?,?,?,?,?,?,?,0)"_s;
    QList<core::SqlValues> batch;
    for (int i = 0; i < lines; ++i) {
        batch.append(lineValues(input.rows[i]));
        // With 65 rows this sends 30 and 30, and the remaining 5 go after the loop. With 60
        // nothing is left over, and the test there keeps an empty batch from being sent.
        if (batch.size() == kGr15LinesPerStatement) {
            db.ExecuteBatch(insertHead, markers, batch);
            batch.clear();
            step(i + 1, lines, u"파일내역을 저장중입니다."_s);
        }
    }
    if (!batch.isEmpty()) {
        step(lines, lines, u"파일내역을 저장중입니다."_s);
        db.ExecuteBatch(insertHead, markers, batch);
    }

    step(0, 100, u"파일내역을 정리중입니다."_s);
    // The fragment carries two markers and expects the alias f, so each statement using it has to
    // bind the line key and the old maximum at that place.
    const QString ours = u" f.filedate = ? AND f.ea15_inx > ? "_s;
    const core::SqlValues oursValues{lineKey, before};
    // A giro number held by several members links to the lowest member number
    // among those the login reaches; another branch's member is never posted to.
    const shared::ScopeTerms scope = shared::loginScopeTerms(db.session());
    const QString kept = u"`remove` <> "_s + shared::sqlCode(shared::MemberState::Deleted);
    // The scope's markers stand in the inner select, ahead of those of the line condition, hence
    // the order of the values.
    db.ExecuteSql(
        u"UPDATE "_s + c + u".file_gr15 f JOIN (SELECT account_name, MIN(member_inx) AS member_inx FROM "_s + c
            + u".member_user WHERE settle_accounts = '3' AND "_s + kept + u" AND account_name <> ''"_s + scope.sql
            + u" GROUP BY account_name) m ON m.account_name = f.giro_no SET f.lnk_inx = m.member_inx WHERE"_s + ours,
        scope.values + oursValues);
    // Only lines with an empty status are marked, so a status that came with the file is kept.
    db.ExecuteSql(u"UPDATE "_s + c + u".file_gr15 f SET f.su_stat = 'X', f.su_err = ? WHERE"_s + ours
                      + u"AND f.lnk_inx = 0 AND f.su_stat = ''"_s,
                  {u"미등록 고객조회번호"_s, lineKey, before});

    step(25, 100, u"고객정보에 적용중입니다."_s);
    // Lines of 10,000 and 5,000 for one member become a single row of 15,000. The grouping is
    // needed because a joined UPDATE in MySQL changes a row once, however many lines match it.
    const QString sums = u"(SELECT f.lnk_inx, SUM(f.amount) AS s FROM "_s + c + u".file_gr15 f WHERE"_s + ours
                         + u"AND f.lnk_inx <> 0 AND f.su_stat = '' GROUP BY f.lnk_inx) g"_s;
    const QString giroMember = u" m.settle_accounts = '3' AND m."_s + kept + u' ';
    const QString instalment = u"m.account_divide = "_s + shared::sqlCode(shared::SalesKind::Instalment);
    // An instalment member's collected amount takes the file's sum: one past
    // its column refuses the file, with nothing of it kept.
    const QString past =
        db.QueryValue(u"SELECT m.account_name FROM "_s + c + u".member_user m JOIN "_s + sums
                          + u" ON g.lnk_inx = m.member_inx WHERE"_s + giroMember + u"AND "_s + instalment
                          + u" AND m.pay_prossagreement + g.s > ? ORDER BY m.member_inx LIMIT 1"_s,
                      {lineKey, before, qlonglong(shared::columns::kPayProssAgreement.most)})
            .toString();
    if (!past.isEmpty())
        return core::Failure{u"고객조회번호 "_s + past + u"의 수금액이 입력 가능한 범위를 넘었습니다."_s};
    // With a sum of 15,000, a receivable of 50,000 falls to 35,000 and total_payment rises by
    // 15,000. An instalment member's pay_prossagreement grows by the same sum; for other members
    // it is set to 0.
    db.ExecuteSql(u"UPDATE "_s + c + u".member_user m JOIN "_s + sums
                      + u" ON g.lnk_inx = m.member_inx SET m.pay_nonpayment = m.pay_nonpayment - g.s, "
                        u"m.total_payment = m.total_payment + g.s, m.pay_prossagreement = CASE WHEN "_s
                      + instalment + u" THEN m.pay_prossagreement + g.s ELSE 0 END WHERE"_s + giroMember,
                  oursValues);

    step(50, 100, u"고객원장에 적용중입니다."_s);
    // This has to follow the balance update: pros_nonpayment and pay_prossag copy the member's new
    // figures, so the ledger shows 35,000 in that example.
    db.ExecuteSql(u"INSERT INTO "_s + c
                      + u".pay_pross (userlink_inx, input_pay, pros_nonpayment, paystat, settle_title, signdate, memo, "
                        u"regdate, pay_prossag, settle_code, item_name, item_stan, item_cnt) SELECT m.member_inx, g.s, "
                        u"m.pay_nonpayment, "_s
                      + shared::sqlCode(shared::PostingKind::Collection)
                      + u", ?, ?, ?, UNIX_TIMESTAMP(), m.pay_prossagreement, '3', ?, '', 1 FROM "_s + sums + u" JOIN "_s
                      + c + u".member_user m ON m.member_inx = g.lnk_inx WHERE"_s + giroMember
                      + u"ORDER BY m.member_inx"_s,
                  {u"OCR지로"_s, ledgerDate, memo, u"OCR지로수납"_s, lineKey, before});

    step(75, 100, u"파일내역의 요약정보를 입력중입니다."_s);
    // The file name and then the five totals fill the markers below in order, so input.totals has
    // to run from a_cnt to total_money.
    core::SqlValues summary{fileName};
    for (const QString& total : input.totals)
        summary.append(withoutSeparators(total).toLongLong());
    db.ExecuteSql(u"INSERT INTO "_s + c
                      + u".gr15 (makedate, filename, a_cnt, a_money, a_commi, a_fmoney, total_money) VALUES "
                        u"(UNIX_TIMESTAMP(), ?, ?, ?, ?, ?, ?)"_s,
                  summary);
    (void)shared::WriteProcessLog(db, fileName + u" 파일처리 완료"_s, shared::LogCollectionResult);
    // The log line's result is ignored and does not hold up the commit. Success is reported only
    // once the commit is through.
    transaction.commit();
    step(100, 100, u"파일내역을 정상 적용 하였습니다."_s);
    return {};
}

} // namespace velto::channels
