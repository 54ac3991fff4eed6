/*
 * Builds the withdrawal file list, the lines of one file, the counts and small decisions around
 * them, and the address of a card-information page. The two List functions pair a fixed set of
 * grid columns with a statement whose fields stand in the same order, so a cell finds its field by
 * position. The period clause is shared by the file list and its count, which keeps the two in
 * agreement. Files carry their pross_stat, which decides whether result amounts are filled here
 * and again for the lines in ListCpayDetail. Bound values follow the order of the question marks
 * in the finished statement.
 */
#include "card/CpayList.h"

#include "core/Database.h"
#include "core/SessionState.h"
#include "shared/FormHelpers.h"
#include "shared/MemberCodes.h"
#include "card/CmemList.h"
#include "kftcfiles/eb13/TransferStatusCodes.h"

#include <QUrlQuery>

using namespace Qt::StringLiterals;

namespace velto::card {

namespace {

namespace codes = kftcfiles::TransferStatusCodes;

// The text is worked out from more than its own cell: it also reads pross_stat and recvdate by
// field number, so moving either in the statement of ListCpayFiles means moving its constant too.
const core::GridColumn::Format kState =
    cardFileState(codes::StatusList::CardWithdrawal, CpayColumn::ProssStat, kCpayRecvdateField);

// "#,0" on a number; an empty cell stays empty.
const core::GridColumn::Format kThousands = [](const QVariant& value, const QList<QVariant>&) {
    // The emptiness test comes first because an empty text would convert to 0, and a result not
    // yet applied would then look like a real zero.
    const QString text = value.toString();
    return text.isEmpty() ? text : shared::formatThousands(value.toLongLong());
};

QString periodOf(core::Database& db, const QDate& from, const QDate& to, core::SqlValues& values)
{
    // values must already hold whatever belongs to question marks standing before the WHERE
    // clause.
    return cardFilePeriod(db, u"cdpay"_s, from, to, values);
}

// The amount of a sale (kind '0') or a cancellation (kind '1') line, 0 on the other kind.
QString amountOf(char kind)
{
    // Gives 0 rather than NULL on the other kind, so amountOf('0') on a cancellation line of 5000
    // yields 0 and FORMAT still has a number to write.
    return u"IF(d.purchase_kind = '"_s + QChar::fromLatin1(kind) + u"', d.amount, 0)"_s;
}

} // namespace

CpayPeriod cpayOpeningPeriod(const QDate& serverDate)
{
    // Both ends are counted from the first of the next month, which avoids month lengths. For
    // 2024-03-15 next is 2024-04-01, so the period runs from 2023-12-01 to 2024-03-31.
    const QDate next = QDate(serverDate.year(), serverDate.month(), 1).addMonths(1);
    return {next.addMonths(-4), next.addDays(-1)};
}

qint64 cpayFileCount(core::Database& db, const QDate& from, const QDate& to)
{
    core::SqlValues values;
    return db.QueryValue(u"SELECT COUNT(*)"_s + periodOf(db, from, to, values), values).toLongLong();
}

channels::Listing ListCpayFiles(core::Database& db, const QDate& from, const QDate& to)
{
    channels::Listing list;
    // Titles, widths and alignments are parallel lists with one entry per CpayColumn value. A new
    // column needs an entry in each of them, in the enum and in the SELECT. The last one has width
    // 0 and only carries pross_stat.
    list.columns =
        channels::gridColumns({u"파일명"_s, u"합계건수"_s, u"합계금액"_s, u"청구건수"_s, u"청구금액"_s, u"취소건수"_s,
                               u"취소금액"_s, u"출금액"_s, u"출금불능금액"_s, u"취소성공금액"_s, u"취소불능금액"_s,
                               u"수수료"_s, u"실입금액"_s, u"처리상태"_s, u"생성일자"_s, u"0"_s},
                              u"1400,1000,1300,1000,1300,1000,1300,1300,1300,1300,1300,1000,1300,1500,1200,0"_s,
                              u"4,7,7,7,7,7,7,7,7,7,7,7,7,1,4,1"_s);
    // Runs from TotalMoney through PaidIn, so the sale and cancellation counts are formatted as
    // well as the amounts.
    for (int column = CpayColumn::TotalMoney; column < CpayColumn::State; ++column)
        list.columns[column].format = kThousands;
    list.columns[CpayColumn::State].format = kState;
    // The merchant id goes in before the period's values because its question mark sits in the
    // join, ahead of the WHERE clause.
    core::SqlValues values{db.session().CardMerchantId};
    QString from_ = periodOf(db, from, to, values);
    // The join is spliced in by matching the exact text that the period clause is expected to
    // contain. If that wording changes nothing is replaced, and the f fields have no table. The id
    // is tested in ON, not in WHERE, so a file without a relay row stays on the list.
    from_.replace(u".cdpay c WHERE"_s,
                  u".cdpay c LEFT JOIN quelo.filerun f ON f.filename = c.filename AND f.id = ? WHERE"_s);
    // Results are empty strings until pross_stat is '1', and kThousands leaves those blank. The
    // paid-in amount is the withdrawn money less the fee: 50000 with a fee of 1500 gives 48500.
    // recvdate comes after the last column, at kCpayRecvdateField.
    db.OpenRecordset(u"SELECT c.filename, c.total_cnt, c.total_money, c.sale_cnt, c.sale_money, c.cancel_cnt, "
                     u"c.cancel_money, IF(c.pross_stat = '1', c.rtnok_money, ''), "
                     u"IF(c.pross_stat = '1', c.rtnfalse_money, ''), IF(c.pross_stat = '1', c.cancel_rtnok_money, ''), "
                     u"IF(c.pross_stat = '1', c.cancel_rtnfalse_money, ''), IF(c.pross_stat = '1', c.commission, ''), "
                     u"IF(c.pross_stat = '1', c.rtnok_money - c.commission, ''), f.stat, "
                     u"FROM_UNIXTIME(c.makedate, '%y-%m-%d'), c.pross_stat, f.recvdate"_s
                         + from_ + u" ORDER BY c.pross_stat, c.makedate DESC"_s,
                     values, list.rs);
    return list;
}

qint64 cpayDueCount(core::Database& db)
{
    // Counts members, not unpaid months: one with three months unpaid adds 1.
    return db
        .QueryValue(u"SELECT COUNT(*) FROM "_s + db.session().clientDatabase()
                    + u".member_user WHERE settle_accounts = '5' AND cms_status IN ("_s
                    + shared::sqlCodes({shared::CmsStatus::Registered, shared::CmsStatus::Withdrawn,
                                        shared::CmsStatus::WithdrawalFailed})
                    + u") AND `remove` = "_s + shared::sqlCode(shared::MemberState::Normal)
                    + u" AND pay_nonpayment > 0"_s)
        .toLongLong();
}

bool salesBeforeWithdrawal(bool monthDivide, const QString& cmsSet)
{
    // The length is tested before at(6), which must not be called past the end. "1111110" with
    // monthDivide gives true; "111111" is too short and gives false.
    return monthDivide && cmsSet.size() >= 7 && cmsSet.at(6) == u'0';
}

bool cpayEntryOpen(qint64 due, bool monthDivide, const QString& cmsSet)
{
    return due >= 1 || salesBeforeWithdrawal(monthDivide, cmsSet);
}

channels::Listing ListCpayDetail(core::Database& db, const QString& fileName, const QString& prossStat,
                                 CpayLineFilter filter)
{
    const QString c = db.session().clientDatabase();
    channels::Listing list;
    // Eighteen titles, widths and alignments, matched by position to the eighteen fields selected
    // below.
    list.columns = channels::gridColumns(
        {u"고객명"_s, u"외부참조키"_s, u"상호"_s, u"담당자"_s, u"예금주명"_s, u"청구금액"_s, u"취소금액"_s, u"출금액"_s,
         u"불능금액"_s, u"취소성공금액"_s, u"취소불능금액"_s, u"오류내역"_s, u"납부자번호"_s, u"카드번호"_s,
         u"유효년월"_s, u"승인번호"_s, u"출금취소구분"_s, u"통장기장내역"_s},
        u"1800,1400,1800,1100,1000,1400,1400,1400,1400,1400,1400,3500,1600,1700,900,1200,1400,1700"_s,
        u"1,1,1,1,1,7,7,7,7,7,7,1,4,4,4,4,4,1"_s);
    // Any value other than "0" counts as applied here, while the file list fills its results only
    // for '1'.
    const bool applied = prossStat != u"0"_s;
    const QString sale = amountOf('0');
    const QString cancel = amountOf('1');
    // On an applied file a sale of 30000 with result '' shows 30,000 as withdrawn and nothing as
    // refused; with 'N' it shows 0 and 30,000. Any other result leaves both blank. Before that a
    // literal '' holds the place, so later fields keep their positions.
    const auto success = [applied](const QString& amount) {
        return applied ? u"CASE d.result WHEN 'N' THEN '0' WHEN '' THEN FORMAT("_s + amount + u", 0) ELSE '' END"_s
                       : u"''"_s;
    };
    const auto refused = [applied](const QString& amount) {
        return applied ? u"IF(d.result = 'N', FORMAT("_s + amount + u", 0), '')"_s : u"''"_s;
    };
    // reg_date is matched with the name after its four-letter prefix: CPAY240315 looks for 240315.
    core::SqlValues values{fileName.mid(4)};
    QString result;
    // The clause and its value are added together, after the reg_date value, because this question
    // mark comes second. With All neither is added.
    if (filter != CpayLineFilter::All) {
        result = u" AND d.result = ?"_s;
        values << (filter == CpayLineFilter::Normal ? u""_s : u"N"_s);
    }
    // The LEFT JOIN keeps lines whose member is no longer found, with the member fields NULL. LPAD
    // turns user number 123 into 0000000123.
    db.OpenRecordset(u"SELECT m.username, CONCAT('''', m.ext_key), m.client_company, m.client_manager, "
                     u"d.account_name, FORMAT("_s
                         + sale + u", 0), FORMAT("_s + cancel + u", 0), "_s + success(sale) + u", "_s + refused(sale)
                         + u", "_s + success(cancel) + u", "_s + refused(cancel)
                         + u", d.rp_err, LPAD(d.user_no, 10, '0'), d.card_no, d.valid_yymm, d.approval_no, "
                           u"CASE d.purchase_kind WHEN '0' THEN '출금' WHEN '1' THEN '출금취소' ELSE '기타' END, "
                           u"d.title FROM "_s
                         + c + u".cdpay_detail d LEFT JOIN "_s + c
                         + u".member_user m ON m.member_inx = d.user_no WHERE d.reg_date = ?"_s + result
                         + u" ORDER BY d.seq_num DESC"_s,
                     values, list.rs);
    return list;
}

int cpaySmsKind(const QString& withdrawn, const QString& refused)
{
    // Tests for empty text, not for zero: a withdrawn cell of "0" means results are in and gives
    // 6. ListCpayFiles leaves both cells empty until then.
    return withdrawn.isEmpty() && refused.isEmpty() ? 5 : 6;
}

QUrl cardInfoPage(const QString& site, const QString& merchantId, const QString& fileName, const QString& approval)
{
    QUrl url(site);
    url.setPath(u"/cms2/checkCardInfo.tb"_s);
    QUrlQuery query;
    // QUrlQuery expects its delimiters to be encoded already and leaves a plus sign alone, so each
    // value is encoded first; an ampersand in one would otherwise start a new item.
    const auto encoded = [](const QString& value) { return QString::fromLatin1(QUrl::toPercentEncoding(value)); };
    // The date is the file name without CPAY and with the century put in front: CPAY240315 becomes
    // 20240315.
    query.setQueryItems({{u"cd"_s, encoded(merchantId)},
                         {u"dt"_s, encoded(u"20"_s + QString(fileName).remove(u"CPAY"_s))},
                         {u"no"_s, encoded(approval)}});
    url.setQuery(query.query(QUrl::FullyEncoded), QUrl::StrictMode);
    return url;
}

} // namespace velto::card
