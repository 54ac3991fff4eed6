/*
 * Follows the card files from their fixed-width records to the relay and back: files are made in
 * cdmem or cdpay, listed by deadline, queued by sendCardFiles into quelo.filerun and filedetail,
 * and carried on by a test relay until the results reach the files, members and ledger. The server
 * clock has to be set before a file is made or listed, because deadlines are judged by it. The
 * relay tables lie outside the client schema, so their rows are found by merchant id.
 */
#include "card/CardRelay.h"

#include "platform/Cp949.h"
#include "core/Database.h"
#include "core/SessionState.h"
#include "support/Peers.h"
#include "support/SharedRows.h"
#include "support/TestEnvironment.h"
#include "support/TestSecrets.h"
#include "CardFileSeed.h"
#include "card/CmemFile.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace velto;
using test::CardFileSeed;
using test::koreanTime;

namespace {

// Record positions count bytes and not characters; in CP949 a Hangul syllable takes two.
QByteArray bytes(const QString& record)
{
    return platform::Cp949::encode(record);
}

// Bytes from..to (1-based, both included) of a record.
QByteArray at(const QString& record, int from, int to)
{
    // For example, 18 to 24 becomes mid(17, 7).
    return bytes(record).mid(from - 1, to - from + 1);
}

// The full-width space, two bytes in CP949. The member data pads names and goods with it to ten
// characters, as in three syllables and seven spaces.
const QString kIdeo(QChar(char16_t(0x3000)));

TEST(CardRecords, RegistrationAndCancellationLines)
{
    const card::CardMerchant merchant{u" DEMO01 "_s, u"pw-secret-long"_s};
    const QString s = card::cardStartRecord(merchant, u"CMEM240612"_s);
    EXPECT_EQ(bytes(s).size(), 288);
    // The merchant id loses its outer spaces and is filled to eight bytes, and the password is cut
    // to its first eight, pw-secre. CMEM240612 supplies both MEM and the date, which is written
    // with its century.
    EXPECT_EQ(at(s, 1, 37), QByteArray("SDEMO01  pw-secre        MEMA20240612"));
    const QString h = card::cardHeaderRecord(u'H', merchant.id, u"CMEM240612"_s, 2, 0);
    const QString t = card::cardHeaderRecord(u'T', merchant.id, u"CMEM240612"_s, 2, 0);
    EXPECT_EQ(at(h, 1, 16), QByteArray("HDEMO01   000002"));
    // The closing record repeats the opening one except for its first letter.
    EXPECT_EQ(bytes(h).mid(1), bytes(t).mid(1));
    EXPECT_EQ(bytes(t).size(), 288);

    card::CardMemLine reg{
        u"7"_s,    u"1"_s,           u"12"_s,     u"김똠방"_s + kIdeo.repeated(7), u"9410123412341234"_s,
        u"2812"_s, u"01012345678"_s, u"a@b.kr"_s, u"후원금"_s + kIdeo.repeated(10)};
    const QString d = card::cardMemDetailRecord(merchant.id, reg);
    ASSERT_EQ(bytes(d).size(), 288) << "a syllable CP949 has and EUC-KR lacks counts two bytes";
    // The sequence number 7 is filled to six digits, and kind 1 is written as N.
    EXPECT_EQ(at(d, 18, 24), QByteArray("000007N"));
    EXPECT_EQ(at(d, 25, 44), QByteArray("12").leftJustified(20, ' '));
    // The full-width padding is dropped before the field is filled with plain spaces: three
    // syllables are six bytes, and 14 spaces make the 20. Filling by characters instead would
    // shift the fields that follow.
    EXPECT_EQ(at(d, 45, 64), platform::Cp949::encode(u"김똠방"_s + QString(14, u' ')));
    EXPECT_EQ(at(d, 123, 150), QByteArray("00000000000001012345678     "));
    EXPECT_EQ(at(d, 181, 210), platform::Cp949::encode(u"후원금"_s + QString(24, u' ')));
    // The card number's 16 digits are followed directly by the four of its validity.
    EXPECT_EQ(at(d, 214, 233), QByteArray("94101234123412342812"));
    EXPECT_EQ(at(d, 288, 288), QByteArray("C"));
    // Ten ideographic spaces are no goods name.
    reg.goodsName = u" "_s + kIdeo.repeated(10);
    EXPECT_EQ(at(card::cardMemDetailRecord(merchant.id, reg), 181, 210), QByteArray(30, ' '));

    card::CardMemLine cancel = reg;
    cancel.regKind = u"3"_s;
    const QString c = card::cardMemDetailRecord(merchant.id, cancel);
    EXPECT_EQ(bytes(c).size(), 288);
    EXPECT_EQ(at(c, 24, 24), QByteArray("D"));
    // A cancellation is written as D and leaves this whole stretch blank, 287 - 117 + 1 = 171
    // bytes, although the line still has its mobile number, goods and card number.
    EXPECT_EQ(at(c, 117, 287), QByteArray(171, ' '));
}

TEST(CardRecords, WithdrawalLinesSumAndStatementSuffix)
{
    const QString h = card::cardHeaderRecord(u'H', u"DEMO01"_s, u"CPAY240612"_s, 3, 18000);
    // Six digits of count are followed by fifteen digits of money.
    EXPECT_EQ(at(h, 11, 31), QByteArray("000003000000000018000"));
    card::CardPayLine sale{u"1"_s,           u"0"_s,     u"5"_s, u"홍길동"_s + kIdeo.repeated(7),
                           u"벨토회비 05"_s, u"10000"_s, u"0"_s, u""_s};
    struct Case
    {
        QString title;
        int style;
        QByteArray suffix;
    };
    // With style 1 or 2 the last two digits of the title go into bytes 65 and 66, after trailing
    // spaces are dropped, so "벨토회비 06  " gives 06. Style 0 leaves them blank, and so do a single
    // digit, full-width digits and a title that ends in letters.
    const Case cases[] = {
        {u"벨토회비 05"_s, 0, "  "},
        {u"벨토회비 05"_s, 1, "05"},
        {u"벨토회비 06  "_s, 2, "06"},
        {u"1"_s, 1, "  "},
        {u""_s, 1, "  "},
        {u"벨토회비０５"_s, 1, "  "},
        {u"회비가"_s, 2, "  "},
    };
    for (const Case& c : cases) {
        sale.title = c.title;
        const QString d = card::cardPayDetailRecord(u"DEMO01"_s, sale, c.style);
        ASSERT_EQ(bytes(d).size(), 288) << c.title.toStdString();
        EXPECT_EQ(at(d, 65, 66), c.suffix) << c.title.toStdString() << " style " << c.style;
    }
    // The style is the ninth character of cms_set; anything but a digit is 0.
    EXPECT_EQ(card::cardStatementStyle(u"000000002000000"_s), 2);
    EXPECT_EQ(card::cardStatementStyle(u"00000000X"_s), 0);
    EXPECT_EQ(card::cardStatementStyle(u"0000"_s), 0);
    const QString d = card::cardPayDetailRecord(u"DEMO01"_s, sale, 0);
    EXPECT_EQ(at(d, 24, 24), QByteArray("N"));
    EXPECT_EQ(at(d, 67, 76), QByteArray("10000     "));
    EXPECT_EQ(at(d, 77, 246), QByteArray(170, '0'));
    // For a sale the original date and the approval number are blank, even though the line's date
    // is "0" and not empty: 34 spaces and the eight closing bytes fill 247 to 288.
    EXPECT_EQ(at(d, 247, 288), QByteArray(34, ' ') + "N      C");
    card::CardPayLine cancel{u"3"_s, u"1"_s, u"5"_s, u"홍길동"_s, u""_s, u"3000"_s, u"20240510"_s, u"12345678"_s};
    const QString c = card::cardPayDetailRecord(u"DEMO01"_s, cancel, 0);
    ASSERT_EQ(bytes(c).size(), 288);
    EXPECT_EQ(at(c, 24, 24), QByteArray("C"));
    // A cancellation names the sale it undoes: the date takes eight bytes, 16 spaces follow, and
    // the approval number is filled to ten.
    EXPECT_EQ(at(c, 247, 280), QByteArray("20240510") + QByteArray(16, ' ') + "12345678  ");
}

class CardRelayTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Wednesday 10:00, two hours before the noon deadline of a registration file dated that
        // day.
        seed.at(koreanTime(2024, 6, 12, 10));
        t.session.CompanyName = u"카드회사"_s;
        t.session.setOption(core::ProgramOption::OfferToSendNewFile, false);
    }

    // A CMEM file of the date with n synthetic lines.
    void cmemFile(const QDate& date, int n)
    {
        card::CmemTargets targets;
        // Odd lines are registrations and even ones cancellations, so 1001 lines give 501 and 500.
        // The user numbers start at 800001, and no member rows are needed for them.
        for (int i = 1; i <= n; ++i)
            targets.cells.append({u"회원"_s, u""_s, u"25"_s, u"9410123412341234"_s, u"홍길동"_s, u"2812"_s,
                                  i % 2 ? u"신규"_s : u"해지"_s, QString::number(800000 + i), u""_s, u"0"_s,
                                  u"01012345678"_s, u""_s, u""_s});
        card::CmemHooks hooks;
        // A lock held elsewhere must not make the test wait.
        hooks.lockWaitSeconds = 0;
        t.messages.answerNo();
        ASSERT_EQ(card::MakeCmemFile(t.db, date, targets, hooks), card::CmemOutcome::Written);
    }

    // Two sales of 10,000 and 5,000 and a cancellation of 3,000, so the file's total is 15,000 -
    // 3,000 = 12,000. The lines belong to members 1, 2 and 3 in that order, and the ledger test
    // relies on it.
    void cpayFile(const QString& yymmdd, qlonglong made)
    {
        t.db.ExecuteSql(u"INSERT INTO "_s + seed.client
                            + u".cdpay (makedate, filename, total_cnt, total_money, sale_cnt, sale_money, cancel_cnt, "
                              u"cancel_money, pross_stat) VALUES (?, ?, 3, 12000, 2, 15000, 1, 3000, '0')"_s,
                        {made, QString(u"CPAY"_s + yymmdd)});
        t.db.ExecuteSql(u"INSERT INTO "_s + seed.client
                            + u".cdpay_detail (seq_num, reg_date, card_no, amount, valid_yymm, user_no, account_name, "
                              u"purchase_kind, title, cancel_date, approval_no) VALUES "
                              u"(1, ?, '9410', 10000, '2812', 1, '홍길동', '0', '회비 05', 0, ''), "
                              u"(2, ?, '9410', 5000, '2812', 2, '홍길동', '0', '회비 05', 0, ''), "
                              u"(3, ?, '9410', 3000, '2812', 3, '홍길동', '1', '회비 04', 20240510, '77778888')"_s,
                        {yymmdd, yymmdd, yymmdd});
    }

    // Joins name and state so that one comparison checks files, states and order together.
    QStringList names(const QList<transfer::RelayListRow>& rows)
    {
        QStringList n;
        for (const auto& r : rows)
            n << r.fileName + u':' + r.state;
        return n;
    }

    test::TestDatabase t;
    CardFileSeed seed{t};
};

TEST_F(CardRelayTest, ListsByDeadlineAndRelayStatus)
{
    seed.at(koreanTime(2024, 6, 11, 10));
    cmemFile(QDate(2024, 6, 11), 1);
    seed.at(koreanTime(2024, 6, 12, 10));
    cmemFile(QDate(2024, 6, 12), 2);
    // A CPAY file dated Monday 17 June goes by Friday 14 June, 17:00.
    cpayFile(u"240617"_s, koreanTime(2024, 6, 12, 9).toSecsSinceEpoch());
    cpayFile(u"240618"_s, koreanTime(2024, 6, 12, 8).toSecsSinceEpoch());
    // Relay status 4 is a refused file: it is listed as blocked with the relay's err_msg. Status
    // 5, given to CMEM240614 below, keeps a file out of both lists.
    seed.relay(u"CPAY240618"_s, 4);
    t.db.ExecuteSql(u"UPDATE quelo.filerun SET err_msg = '가맹점 확인' WHERE filename = 'CPAY240618' AND id = ?"_s,
                    {t.session.CardMerchantId});
    cmemFile(QDate(2024, 6, 14), 1);
    seed.relay(u"CMEM240614"_s, 5);

    struct Case
    {
        QDateTime now;
        QStringList sendable;
        QStringList blocked;
    };
    // The deadline itself is already too late. The registration file of 12 June can go at 11:59
    // and not at 12:00, and the withdrawal file of Monday 17 June can go on Friday at 16:59 and
    // not at 17:00.
    const Case cases[] = {
        {koreanTime(2024, 6, 12, 11, 59),
         {u"CMEM240612:전송가능"_s, u"CPAY240617:전송가능"_s},
         {u"CMEM240611:시간초과"_s, u"CPAY240618:전송불가"_s}},
        {koreanTime(2024, 6, 12, 12, 0),
         {u"CPAY240617:전송가능"_s},
         {u"CMEM240612:시간초과"_s, u"CMEM240611:시간초과"_s, u"CPAY240618:전송불가"_s}},
        {koreanTime(2024, 6, 14, 16, 59), {u"CPAY240617:전송가능"_s}, {}},
        {koreanTime(2024, 6, 14, 17, 0), {}, {u"CPAY240617:시간초과"_s}},
    };
    for (const Case& c : cases) {
        seed.at(c.now);
        const transfer::RelayLists lists = card::loadCardRelayLists(t.db);
        EXPECT_EQ(names(lists.sendable), c.sendable) << c.now.toString().toStdString();
        // The sendable list is compared whole, but the blocked one just for the named files,
        // because others may have run out of time by then.
        const QStringList blocked = names(lists.blocked);
        for (const QString& b : c.blocked)
            EXPECT_TRUE(blocked.contains(b)) << b.toStdString();
    }
    // The loop leaves the clock at Friday 17:00, when nothing can be sent, so it is set back
    // before the rows are checked.
    seed.at(koreanTime(2024, 6, 12, 10));
    const transfer::RelayLists lists = card::loadCardRelayLists(t.db);
    ASSERT_EQ(lists.sendable.size(), 2);
    // Times are written yymmddhh: this file goes by 12 June, 12:00, and its result is due on 13
    // June, 15:00.
    EXPECT_EQ(lists.sendable[0].sendDeadline, u"24061212"_s);
    EXPECT_EQ(lists.sendable[0].expectedResult, u"24061315"_s);
    EXPECT_EQ(lists.sendable[1].sendDeadline, u"24061417"_s);
    // The result is counted from the file's date and not from its deadline: 17 June gives 18 June,
    // 15:00.
    EXPECT_EQ(lists.sendable[1].expectedResult, u"24061815"_s);
    // For a withdrawal file this column holds the sales alone, while amount has the cancellation
    // taken off.
    EXPECT_EQ(lists.sendable[1].created, u"15,000"_s);
    EXPECT_EQ(lists.sendable[1].amount, u"12,000"_s);
    // The refused CPAY240618 comes last, after the registration file that missed its deadline.
    const transfer::RelayListRow refused = lists.blocked.last();
    EXPECT_EQ(refused.error, u"가맹점 확인"_s);
    EXPECT_TRUE(refused.refused);
    EXPECT_EQ(refused.created, u"0"_s);
    EXPECT_FALSE(names(lists.blocked).join(u' ').contains(u"CMEM240614"_s)) << "a file on its way is in neither list";
}

TEST_F(CardRelayTest, SendQueuesCheckedRecordsAndTheRelayCarriesThemThrough)
{
    cmemFile(QDate(2024, 6, 12), 1001);
    cpayFile(u"240614"_s, koreanTime(2024, 6, 12, 9).toSecsSinceEpoch());
    // 1,004 records of one file: three inserts of at most 500 among a handful of statements.
    const qlonglong before = t.statementsSent();
    card::CardSendRun run = card::sendCardFiles(t.db, {u"CMEM240612"_s});
    EXPECT_LE(t.statementsSent() - before, 20);
    run = card::sendCardFiles(t.db, {u"CPAY240614"_s});
    EXPECT_EQ(run.queued, (QStringList{u"CPAY240614"_s}));
    const qint64 cmemInx = t.db.QueryValue(u"SELECT inx FROM quelo.filerun WHERE filename = 'CMEM240612' AND id = ?"_s,
                                           {t.session.CardMerchantId})
                               .toLongLong();
    // lastInx has to be the filerun key of the file queued by this run, not of the one sent before
    // it.
    EXPECT_EQ(run.lastInx, t.db.QueryValue(u"SELECT inx FROM quelo.filerun WHERE filename = 'CPAY240614' AND id = ?"_s,
                                           {t.session.CardMerchantId})
                               .toLongLong());
    core::Recordset rs;
    t.db.OpenRecordset(u"SELECT u_seq, LEFT(u_detail, 1) FROM quelo.filedetail WHERE u_inx = ? ORDER BY d_inx"_s,
                       {cmemInx}, rs);
    // The 1001 lines are framed by three records: start and header come first, the details take
    // rows 2 to 1002, and the closing record is row 1003. The detail's number is stored filled
    // with spaces to ten characters.
    ASSERT_EQ(rs.RecordCount(), 1004);
    EXPECT_EQ(rs.row(0).value(1).toString(), u"S"_s);
    EXPECT_EQ(rs.row(1).value(1).toString(), u"H"_s);
    EXPECT_EQ(rs.row(2).value(0).toString(), u"1         "_s);
    EXPECT_EQ(rs.row(1002).value(0).toString(), u"1001      "_s);
    EXPECT_EQ(rs.row(1003).value(1).toString(), u"T"_s);
    EXPECT_EQ(t.db.QueryValue(u"SELECT CONCAT(stat, filediv, senddate, recvdate, company) FROM quelo.filerun "
                              u"WHERE inx = ?"_s,
                              {cmemInx})
                  .toString(),
              u"1MEM2406121224061315카드회사"_s);

    // The relay checks both files and carries them on; its output never shows the password.
    const QStringList args = {u"--merchant"_s, t.session.CardMerchantId, u"--card-db"_s, seed.client};
    // The first step checks the queued files and moves both from status 1 to 2. Its output is kept
    // and added to, so that the password is looked for in what the later steps print as well.
    QString printed = test::Peer::cardRelayStep(args);
    EXPECT_EQ(printed, u""_s) << "no faults";
    EXPECT_EQ(seed.count(u"quelo.filerun WHERE stat = 2 AND id = '"_s + t.session.CardMerchantId + u"'"_s), 2);
    for (int i = 0; i < 4; ++i)
        printed += test::Peer::cardRelayStep(args);
    EXPECT_FALSE(printed.contains(t.session.CardMerchantPassword));
    // Four more steps bring both files to status 11, and by then the results stand in the client's
    // own tables.
    EXPECT_EQ(seed.count(u"quelo.filerun WHERE stat = 11 AND id = '"_s + t.session.CardMerchantId + u"'"_s), 2);
    EXPECT_EQ(seed.count(u"@C@.cdmem WHERE pross_stat = '1' AND createok_cnt = 501 AND deleteok_cnt = 500"_s), 1);
    // The two approved sales make 15,000; the cancellation is not taken off here. The commission
    // of 450 is 3 percent of that.
    EXPECT_EQ(seed.count(u"@C@.cdpay WHERE pross_stat = '1' AND rtnok_money = 15000 AND commission = 450"_s), 1);
}

// The operator's server posts each approved sale to its member's ledger with the receivable it
// leaves, so that the next withdrawal file no longer finds it unpaid, and an accepted
// cancellation gives its sale's collection back the same way, so that the member owes it again;
// a refused sale or cancellation and a second look at an applied file post nothing.
TEST_F(CardRelayTest, ApprovedSalesAndAcceptedCancellationsReachTheLedgerOnce)
{
    // The numbers match the user_no values written by cpayFile, so each line of a file finds its
    // member.
    for (const qlonglong inx : {1, 2, 3}) {
        test::CardFileSeed::Member m;
        m.inx = inx;
        m.cmsStatus = u"6"_s;
        seed.member(m);
    }
    t.db.ExecuteSql(u"UPDATE "_s + seed.client
                    + u".member_user SET settle_accounts = '5', pay_nonpayment = 15000, total_payment = 1000"_s);
    // Member 3 collected the sale whose cancellation the files carry.
    t.db.ExecuteSql(u"UPDATE "_s + seed.client
                    + u".member_user SET total_payment = 3000, card_cancel_status = '1' WHERE member_inx = 3"_s);
    // One text per posting: member, paystat, amount and the receivable left afterwards, in the
    // order they were posted.
    const auto postings = [&] {
        core::Recordset rs;
        t.db.OpenRecordset(u"SELECT CONCAT_WS('/', userlink_inx, paystat, input_pay, pros_nonpayment) FROM "_s
                               + seed.client + u".pay_pross ORDER BY pay_inx"_s,
                           {}, rs);
        QStringList out;
        for (; !rs.EOF_(); rs.MoveNext())
            out << rs.text(0);
        return out;
    };
    // Sends one file and lets the relay carry it through, refusing the line of the member named in
    // refused. The previous test needed five steps to finish; the seven here also look at a file
    // that is already applied, which must not post it twice.
    const auto applyFile = [&](const QString& yymmdd, const QString& refused) {
        cpayFile(yymmdd, koreanTime(2024, 6, 12, 9).toSecsSinceEpoch());
        ASSERT_EQ(card::sendCardFiles(t.db, {u"CPAY"_s + yymmdd}).queued, (QStringList{u"CPAY"_s + yymmdd}));
        const QStringList args = {u"--merchant"_s, t.session.CardMerchantId, u"--card-db"_s,
                                  seed.client,     u"--card-refuse"_s,       refused};
        for (int i = 0; i < 7; ++i)
            test::Peer::cardRelayStep(args);
        ASSERT_EQ(seed.count(u"@C@.cdpay WHERE pross_stat = '1' AND filename = 'CPAY"_s + yymmdd + u"'"_s), 1);
    };
    const QString totals = u"CONCAT_WS('/', cms_status, pay_nonpayment, total_payment, card_cancel_status)"_s;

    // Member 2's sale refused; member 3's cancellation accepted.
    applyFile(u"240614"_s, u"2"_s);
    // Member 1 owed 15,000 and paid 10,000, which leaves 5,000. The cancellation is posted as
    // -3,000 and raises what member 3 owes from 15,000 to 18,000.
    EXPECT_EQ(postings(), (QStringList{u"1/1/10000/5000"_s, u"3/1/-3000/18000"_s}));
    // An approved sale turns cms_status from 6 to 7, and member 2's refused one turns it to 8 with
    // the money untouched. Member 3 keeps 6, the total paid falls from 3,000 to 0, and
    // card_cancel_status 3 marks the accepted cancellation.
    EXPECT_EQ(seed.memberField(1, totals), u"7/5000/11000/0"_s);
    EXPECT_EQ(seed.memberField(2, totals), u"8/15000/1000/0"_s);
    EXPECT_EQ(seed.memberField(3, totals), u"6/18000/0/3"_s);

    // The next file: member 3's cancellation refused gives nothing back.
    t.db.ExecuteSql(u"UPDATE "_s + seed.client + u".member_user SET card_cancel_status = '1' WHERE member_inx = 3"_s);
    applyFile(u"240617"_s, u"3"_s);
    // The receivable may fall below zero: member 1 owed 5,000 and pays 10,000 again. Member 2's
    // sale goes through this time, 15,000 - 5,000 = 10,000.
    EXPECT_EQ(postings(),
              (QStringList{u"1/1/10000/5000"_s, u"3/1/-3000/18000"_s, u"1/1/10000/-5000"_s, u"2/1/5000/10000"_s}));
    // A refused cancellation is marked 2, and the amounts stay as the first file left them.
    EXPECT_EQ(seed.memberField(3, totals), u"6/18000/0/2"_s);
}

TEST_F(CardRelayTest, ReSendCheckAndAFileRolledBackMeanwhile)
{
    cmemFile(QDate(2024, 6, 12), 1);
    cmemFile(QDate(2024, 6, 13), 1);
    seed.relay(u"CMEM240613"_s, 0); // left at 0 by an interrupted send
    // Outside support mode: refused, and the step ends; files before it stay queued.
    card::CardSendRun run = card::sendCardFiles(t.db, {u"CMEM240612"_s, u"CMEM240613"_s});
    // The files are taken in the order given, so the first is already queued when the second stops
    // the run.
    EXPECT_TRUE(run.stopped);
    EXPECT_EQ(run.queued, QStringList{u"CMEM240612"_s});
    EXPECT_EQ(t.messages.lastText(),
              u"이미 전송한 파일입니다. 잘못된 파일인 경우 도른CMS(1600-0000)로 문의주시기 바랍니다."_s);
    // Support mode: No stops, Yes queues it anew.
    t.session.SupportMode = true;
    t.messages.answerNo();
    EXPECT_TRUE(card::sendCardFiles(t.db, {u"CMEM240613"_s}).stopped);
    t.messages.answerYes();
    run = card::sendCardFiles(t.db, {u"CMEM240613"_s});
    EXPECT_EQ(run.queued, QStringList{u"CMEM240613"_s});
    // Still one relay row: queueing the file again replaces the interrupted one and does not add a
    // second.
    EXPECT_EQ(
        seed.count(u"quelo.filerun WHERE filename = 'CMEM240613' AND id = '"_s + t.session.CardMerchantId + u"'"_s), 1);
    // A file rolled back after the list was loaded is skipped and named.
    t.db.ExecuteSql(u"DELETE FROM "_s + seed.client + u".cdmem WHERE filename = 'CMEM240612'"_s);
    // The relay row goes too. If it stayed, the file would count as sent already and the question
    // about sending it again could come first.
    velto::test::cleanShared(t, u"DELETE FROM quelo.filerun WHERE filename = 'CMEM240612' AND id = ?"_s,
                             {t.session.CardMerchantId});
    run = card::sendCardFiles(t.db, {u"CMEM240612"_s});
    EXPECT_TRUE(run.queued.isEmpty());
    EXPECT_EQ(t.messages.lastText(),
              u"[CMEM240612] 파일이 삭제되었거나 이미 처리되었습니다. 목록을 다시 확인하십시오."_s);
}

TEST_F(CardRelayTest, AFailingInsertLogsNoPassword)
{
    cmemFile(QDate(2024, 6, 12), 1);
    // Eighty syllables are meant to be more than the relay's company column takes, which makes the
    // insert fail while the merchant's password is part of the data being sent.
    t.session.CompanyName = QString(80, u'가');
    EXPECT_PROGRAM_ENDS(card::sendCardFiles(t.db, {u"CMEM240612"_s}));
    EXPECT_EQ(seed.count(u"@C@.pross_log WHERE prostxt LIKE '%pw-secret%'"_s), 0);
    // Messages shown to the user are searched as well as the log table.
    for (const auto& e : t.messages.entries())
        EXPECT_FALSE(e.text.contains(test::kTestCardMerchantPassword));
    // The failed send must leave no relay row behind, or the file would look as if it had been
    // sent.
    EXPECT_EQ(seed.count(u"quelo.filerun WHERE id = '"_s + t.session.CardMerchantId + u"'"_s), 0);
}

} // namespace
