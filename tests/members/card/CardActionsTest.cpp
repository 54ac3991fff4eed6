/*
 * Runs the member card's actions against a test database: deleting a member, claiming and
 * releasing virtual accounts, reading receiver settings and changing the payer code. Member rows
 * and logs lie in the client database, while the account stock is the shared table virk.virinfo,
 * where the client number tells the rows apart. The account actions have to keep the member row,
 * the stock row and the log in step; log kind 3 holds member changes and kind 20 virtual accounts.
 * The tests check what was written and also that refusals wrote nothing.
 */
#include "members/card/CardActions.h"

#include "core/Database.h"
#include "support/TestDatabase.h"
#include "members/registration/RegistrationSave.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace Qt::StringLiterals;
using namespace velto;
using namespace velto::members;

namespace {

class CardActionsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(t.connected());
        t.createClientDatabase();
        t.loadSchemaFile(u"virk.sql"_s);
        t.session.TransferMode = u"1"_s;
        t.session.PayerNumberLength = 6;
    }
    void TearDown() override
    {
        // GoogleTest runs TearDown even after a fatal failure in SetUp, so a missing connection
        // has to be caught here again.
        if (!t.connected())
            return;
        // The stock rows stay: they carry this test's own client number, and a
        // delete would lock the gaps beside the rows of the tests running beside it.
        t.db.ExecuteSql(u"DELETE FROM dornsystem.admin_company WHERE inx = ?"_s, {qlonglong{t.session.CompanyIndex}});
    }
    QString table(const QString& name) const { return t.session.clientDatabase() + u'.' + name; }

    // Fills only the number, names and loaded state of the returned value. Bank and account number
    // stay in the row, so an action has to get them from its arguments or from the database.
    CardMember addMember(const QString& remove = u"1"_s, const QString& bank = {}, const QString& number = {})
    {
        t.db.ExecuteSql(u"INSERT INTO "_s + table(u"member_user"_s)
                            + u" (client_company, username, `remove`, virtual_bank, virtual_no, virtual_code, tel) "
                              u"VALUES ('한빛상사', '홍길동', ?, ?, ?, '2401', '02-555-0101')"_s,
                        {remove, bank, number});
        CardMember m;
        // LAST_INSERT_ID belongs to the connection, so tests running beside this one cannot change
        // it, but it must be read before the next insert.
        m.memberInx = t.db.QueryValue(u"SELECT LAST_INSERT_ID()"_s).toLongLong();
        m.businessName = u"한빛상사"_s;
        m.customerName = u"홍길동"_s;
        m.removeAsLoaded = remove;
        return m;
    }
    // With the defaults the stock row is free: key 0 and both end dates empty. A key marks it as
    // held, userend as released and end as closed.
    qlonglong addAccount(const QString& bank, const QString& account, qlonglong key = 0, const QString& userend = {},
                         const QString& end = {})
    {
        // The SQL names end_date before userend_date, so the two are bound in the opposite order
        // to the parameters.
        t.db.ExecuteSql(u"INSERT INTO virk.virinfo (vir_bank, vir_account, user_dbname, user_key, start_date, "
                        u"end_date, userend_date, prt_recipient, div_chkpay) VALUES (?, ?, ?, ?, '2401', ?, ?, "
                        u"'한빛상사(수납)', '1')"_s,
                        {bank, account, t.session.ClientNumber, key, end, userend});
        return t.db.QueryValue(u"SELECT LAST_INSERT_ID()"_s).toLongLong();
    }
    QString member(const QString& column, qint64 inx)
    {
        return t.db
            .QueryValue(u"SELECT "_s + column + u" FROM "_s + table(u"member_user"_s) + u" WHERE member_inx = ?"_s,
                        {inx})
            .toString();
    }
    QString stock(const QString& column, qint64 rInx)
    {
        return t.db.QueryValue(u"SELECT "_s + column + u" FROM virk.virinfo WHERE r_inx = ?"_s, {rInx}).toString();
    }
    // Returns the texts of one log kind in the order of inx, so comparing the list also checks the
    // number and order of the lines.
    QStringList logLines(int kind)
    {
        core::Recordset rs;
        t.db.OpenRecordset(u"SELECT prostxt FROM "_s + table(u"pross_log"_s) + u" WHERE prosnum = ? ORDER BY inx"_s,
                           {qlonglong{kind}}, rs);
        QStringList lines;
        for (rs.MoveFirst(); !rs.EOF_(); rs.MoveNext())
            lines << rs.text(0);
        return lines;
    }
    // Counts this client's free accounts: no holder and neither end date set. A released account
    // keeps its holder and gets an end date, so it fails on both counts.
    qlonglong freeCount()
    {
        return t.db
            .QueryValue(u"SELECT COUNT(*) FROM virk.virinfo WHERE user_dbname = ? AND user_key = 0 "
                        u"AND end_date = '' AND userend_date = ''"_s,
                        {t.session.ClientNumber})
            .toLongLong();
    }

    test::TestDatabase t;
};

TEST_F(CardActionsTest, DeleteWaitsForTheReleaseOfTheVirtualAccount)
{
    const qlonglong held = addAccount(u"농협"_s, u"11110000000001"_s);
    addMember(); // a member number of two digits and more sets it apart from the code
    addMember();
    CardMember m = addMember(u"1"_s, u"농협"_s, u"11110000000001"_s);
    ASSERT_TRUE(claimVirtualAccount(t.db, held, m.memberInx, m.customerName));

    // Shown on the card, or only stored (a card loaded before another PC registered it).
    for (const QString& shown : {u"1111-0000-000001"_s, QString()}) {
        // In the second round no number is passed, so the refusal can only come from what the
        // database holds.
        const DeleteResult refused = deleteMember(t.db, m, shown);
        EXPECT_EQ(refused.outcome, DeleteOutcome::HoldsVirtualAccount);
        EXPECT_EQ(refused.message, u"가상계좌 해지후 삭제 가능합니다."_s);
        EXPECT_EQ(member(u"`remove`"_s, m.memberInx), u"1"_s);
    }
    EXPECT_TRUE(logLines(3).isEmpty());

    // Release empties the member's three account columns but leaves user_key in the stock row and
    // stamps userend_date with twelve characters. The stock stores digits only, so the number
    // shown, 1111-0000-000001, has to lose its hyphens to find the row.
    releaseVirtualAccount(t.db, m, u"농협"_s, u"1111-0000-000001"_s);
    EXPECT_EQ(member(u"virtual_bank"_s, m.memberInx), QString());
    EXPECT_EQ(member(u"virtual_no"_s, m.memberInx), QString());
    EXPECT_EQ(member(u"virtual_code"_s, m.memberInx), QString());
    EXPECT_EQ(stock(u"user_key"_s, held).toLongLong(), m.memberInx);
    EXPECT_EQ(stock(u"userend_date"_s, held).size(), 12);
    const QString number = QString::number(m.memberInx).rightJustified(10, u'0');
    EXPECT_EQ(logLines(20), QStringList{u"가상계좌 : 해지 ("_s + number + u") 농협 / 1111-0000-000001"_s});

    // Deleting sets the state to 4 and keeps the row with its name and phone number. The log shows
    // old and new state as 1>4.
    const DeleteResult done = deleteMember(t.db, m, {});
    EXPECT_EQ(done.outcome, DeleteOutcome::Deleted);
    EXPECT_EQ(member(u"`remove`"_s, m.memberInx), u"4"_s);
    EXPECT_EQ(member(u"username"_s, m.memberInx), u"홍길동"_s);
    EXPECT_EQ(member(u"tel"_s, m.memberInx), u"02-555-0101"_s);
    EXPECT_EQ(logLines(3), QStringList{u"한빛상사 ("_s + number + u") 회원삭제(1>4)"_s});
}

TEST_F(CardActionsTest, DeleteOfARowThatIsGoneWritesNothing)
{
    CardMember m = addMember(u"2"_s);
    // Moves the number past the rows just added, so no member answers to it and no log line may
    // report a deletion.
    m.memberInx += 1000;
    const DeleteResult r = deleteMember(t.db, m, {});
    EXPECT_EQ(r.outcome, DeleteOutcome::NoMember);
    EXPECT_TRUE(logLines(3).isEmpty());
}

TEST_F(CardActionsTest, PickedAccountIsClaimedOnlyWhileFreeAtTheBankShown)
{
    const qlonglong free = addAccount(u"농협"_s, u"11112222333334"_s);
    const qlonglong held = addAccount(u"농협"_s, u"11112222333335"_s, 99);
    const qlonglong closed = addAccount(u"농협"_s, u"11112222333336"_s, 0, {}, u"2401"_s);
    const QString wrong = u"잘못된 가상계좌 번호 입니다. (가상계좌를 재 조회 하십시오)"_s;
    const QString taken = u"가상계좌 번호가 이미 사용 중입니다. (가상계좌를 재조회 하십시오)"_s;
    struct Case
    {
        const char* what;
        qlonglong rInx;
        QString bank;
        AccountOutcome outcome;
        QString message;
    };
    // Wrong means that no stock row fits both the number and the bank shown. Taken means that the
    // row fits but is held or closed; the closed one has key 0, so checking the holder alone would
    // let it through.
    const Case cases[] = {
        {"no such row", free + 100, u"농협"_s, AccountOutcome::Wrong, wrong},
        {"another bank", free, u"신한"_s, AccountOutcome::Wrong, wrong},
        {"held", held, u"농협"_s, AccountOutcome::Taken, taken},
        {"closed", closed, u"농협"_s, AccountOutcome::Taken, taken},
    };
    const CardMember m = addMember();
    for (const Case& c : cases) {
        const AccountRegistration r = registerPickedAccount(t.db, m, c.rInx, c.bank);
        EXPECT_EQ(r.outcome, c.outcome) << c.what;
        EXPECT_EQ(r.message, c.message) << c.what;
    }
    EXPECT_EQ(member(u"virtual_no"_s, m.memberInx), QString());
    EXPECT_EQ(stock(u"user_key"_s, closed).toLongLong(), 0);
    EXPECT_TRUE(logLines(20).isEmpty());

    // The trailing space must not make this another bank. The member row gets the plain name,
    // whereas the log keeps the text as passed, hence the two spaces before the slash.
    const AccountRegistration r = registerPickedAccount(t.db, m, free, u"농협 "_s);
    EXPECT_EQ(r.outcome, AccountOutcome::Registered);
    EXPECT_EQ(r.message, u"정상적으로 등록 하였습니다."_s);
    EXPECT_EQ(r.account, u"1111-2222-333334"_s);
    EXPECT_EQ(r.recipient, u"한빛상사(수납)"_s);
    EXPECT_EQ(stock(u"user_key"_s, free).toLongLong(), m.memberInx);
    EXPECT_EQ(stock(u"user_name"_s, free), u"홍길동"_s);
    EXPECT_EQ(stock(u"user_date"_s, free).size(), 12);
    EXPECT_EQ(member(u"virtual_bank"_s, m.memberInx), u"농협"_s);
    EXPECT_EQ(member(u"virtual_no"_s, m.memberInx), u"11112222333334"_s);
    EXPECT_EQ(member(u"virtual_code"_s, m.memberInx), u"2401"_s);
    EXPECT_EQ(logLines(20),
              QStringList{u"가상계좌 : 등록 ("_s + cardMemberNumber(m.memberInx) + u") 농협  / 1111-2222-333334"_s});
}

TEST_F(CardActionsTest, AutomaticModeRefusesBeforeWritingAnything)
{
    const qlonglong old = addAccount(u"농협"_s, u"11110000000001"_s);
    addAccount(u"신한"_s, u"22220000000001"_s, 77);
    const CardMember m = addMember(u"1"_s, u"농협"_s, u"11110000000001"_s);
    ASSERT_TRUE(claimVirtualAccount(t.db, old, m.memberInx, m.customerName));

    // The first number is the list position picked, the second the one the card holds already. 1
    // and 1 are refused as the same bank; a picked 0 is no bank and gives no message.
    const AccountRegistration same = registerAutomaticAccount(t.db, m, {1, 1, u"농협"_s});
    EXPECT_EQ(same.outcome, AccountOutcome::SameBank);
    EXPECT_EQ(same.message, u"동일한 은행인 경우 추가등록 하실수 없습니다."_s);

    const AccountRegistration none = registerAutomaticAccount(t.db, m, {0, 1, u"은행선택"_s});
    EXPECT_EQ(none.outcome, AccountOutcome::NoBank);
    EXPECT_TRUE(none.message.isEmpty());

    // The only 신한 account is held by key 77. This has to be known before the old account is
    // closed, or the member would end up with none.
    const AccountRegistration empty = registerAutomaticAccount(t.db, m, {2, 1, u"신한"_s});
    EXPECT_EQ(empty.outcome, AccountOutcome::NoneFree);
    EXPECT_EQ(empty.message, u"사용가능한 [신한] 계좌가 없습니다."_s);

    // The account held so far stays open when no new one can be given.
    EXPECT_EQ(stock(u"userend_date"_s, old), QString());
    EXPECT_EQ(member(u"virtual_no"_s, m.memberInx), u"11110000000001"_s);
    EXPECT_TRUE(logLines(20).isEmpty());
}

TEST_F(CardActionsTest, AutomaticModeGivesTheLowestFreeAccountAndClosesTheOldOne)
{
    const qlonglong old = addAccount(u"농협"_s, u"11110000000001"_s);
    addAccount(u"신한"_s, u"22220000000000"_s, 0, u"260101120000"_s); // released
    addAccount(u"신한"_s, u"22220000000001"_s, 0, {}, u"2401"_s);     // closed
    // The higher number is added first, so choosing by row order would give 0009 instead of 0005.
    // The lower 0000, 0001 and 0002 are out because they are released, closed or at another bank.
    const qlonglong high = addAccount(u"신한"_s, u"22220000000009"_s);
    const qlonglong low = addAccount(u"신한"_s, u"22220000000005"_s);
    addAccount(u"우리"_s, u"22220000000002"_s);
    const CardMember m = addMember(u"1"_s, u"농협"_s, u"11110000000001"_s);
    ASSERT_TRUE(claimVirtualAccount(t.db, old, m.memberInx, m.customerName));

    const AccountRegistration r = registerAutomaticAccount(t.db, m, {2, 1, u"신한"_s});
    EXPECT_EQ(r.outcome, AccountOutcome::Registered);
    EXPECT_EQ(r.message, u"정상적으로 등록 하였습니다."_s);
    EXPECT_EQ(r.bank, u"신한"_s);
    EXPECT_EQ(r.account, u"2222-0000-000005"_s);
    EXPECT_EQ(r.recipient, u"한빛상사(수납)"_s);
    EXPECT_EQ(stock(u"user_key"_s, low).toLongLong(), m.memberInx);
    EXPECT_EQ(stock(u"user_key"_s, high).toLongLong(), 0);
    // The same call closes the old account and leaves the new one open. The log gets one line for
    // the registration and none for the closing.
    EXPECT_EQ(stock(u"userend_date"_s, old).size(), 12);
    EXPECT_EQ(stock(u"userend_date"_s, low), QString());
    EXPECT_EQ(member(u"virtual_bank"_s, m.memberInx), u"신한"_s);
    EXPECT_EQ(member(u"virtual_no"_s, m.memberInx), u"22220000000005"_s);
    EXPECT_EQ(logLines(20),
              QStringList{u"가상계좌 : 등록 ("_s + cardMemberNumber(m.memberInx) + u") 신한 / 2222-0000-000005"_s});
}

TEST_F(CardActionsTest, AReleasedAccountIsNeverFreeAgain)
{
    const qlonglong first = addAccount(u"우리"_s, u"33330000000001"_s);
    const qlonglong second = addAccount(u"우리"_s, u"33330000000002"_s);
    const CardMember m = addMember();
    ASSERT_EQ(registerAutomaticAccount(t.db, m, {1, 0, u"우리"_s}).account, u"3333-0000-000001"_s);
    releaseVirtualAccount(t.db, m, u"우리"_s, u"3333-0000-000001"_s);
    EXPECT_EQ(freeCount(), 1);

    const CardMember other = addMember();
    EXPECT_EQ(registerPickedAccount(t.db, other, first, u"우리"_s).outcome, AccountOutcome::Taken);
    // The same member gets the second account, although the first still carries its key. With both
    // rows now under m, the other member finds none free.
    const AccountRegistration again = registerAutomaticAccount(t.db, m, {1, 0, u"우리"_s});
    EXPECT_EQ(again.account, u"3333-0000-000002"_s);
    EXPECT_EQ(stock(u"user_key"_s, second).toLongLong(), m.memberInx);
    EXPECT_EQ(stock(u"user_key"_s, first).toLongLong(), m.memberInx);
    EXPECT_EQ(registerAutomaticAccount(t.db, other, {1, 0, u"우리"_s}).outcome, AccountOutcome::NoneFree);
}

TEST_F(CardActionsTest, ReleaseWithoutAMemberLeavesTheStockAlone)
{
    addAccount(u"농협"_s, u"11110000000001"_s);
    // The free stock row has key 0, so a release that matched on an empty member number could
    // stamp it. The count of 1 shows that it did not.
    releaseVirtualAccount(t.db, CardMember{}, u"농협"_s, {});
    EXPECT_EQ(freeCount(), 1);
    EXPECT_TRUE(logLines(20).isEmpty());
}

TEST_F(CardActionsTest, TwoPcsClaimingOneAccountGiveItToOne)
{
    const qlonglong account = addAccount(u"농협"_s, u"11110000000007"_s);
    const CardMember mine = addMember();
    const CardMember theirs = addMember();

    // A second connection is needed for one claim to wait on the other's row lock. It takes over
    // the client and company number, so both look at the same stock.
    test::TestDatabase other;
    ASSERT_TRUE(other.connected());
    other.session.ClientNumber = t.session.ClientNumber;
    other.session.CompanyIndex = t.session.CompanyIndex;

    // The other PC has claimed the account and not yet committed; this PC has
    // read it as free and its claim waits for the other's row lock.
    core::Transaction theirUnit(other.db);
    ASSERT_TRUE(claimVirtualAccount(other.db, account, theirs.memberInx, theirs.customerName));
    // Read before the thread starts, because from then until the join t.db is used by the thread.
    const qlonglong mineConnection = t.db.QueryValue(u"SELECT CONNECTION_ID()"_s).toLongLong();
    std::atomic<int> outcome{-1};
    std::thread mineClaims(
        [&] { outcome = static_cast<int>(registerPickedAccount(t.db, mine, account, u"농협"_s).outcome); });
    // Waits until InnoDB reports this connection in a lock wait, so that the claim is known to
    // have met the lock. The loop also ends when the claim returns or after 2000 rounds, so it
    // cannot hang.
    for (int i = 0; i < 2000 && outcome < 0; ++i) {
        if (other.db
                .QueryValue(u"SELECT COUNT(*) FROM information_schema.INNODB_TRX WHERE trx_state = 'LOCK WAIT' "
                            u"AND trx_mysql_thread_id = ?"_s,
                            {mineConnection})
                .toLongLong()
            > 0)
            break;
        std::this_thread::yield();
    }
    // The commit lets the waiting claim go on, and it now has to find the row held and report
    // Taken. The join comes before the checks because they use t.db again.
    theirUnit.commit();
    mineClaims.join();

    EXPECT_EQ(static_cast<AccountOutcome>(outcome.load()), AccountOutcome::Taken);
    EXPECT_EQ(stock(u"user_key"_s, account).toLongLong(), theirs.memberInx);
    EXPECT_EQ(member(u"virtual_no"_s, mine.memberInx), QString());
    EXPECT_TRUE(logLines(20).isEmpty());
}

TEST_F(CardActionsTest, ReceiverPanelShowsTheAccountsSettingsAndTheClientsBasis)
{
    addAccount(u"농협"_s, u"11110000000001"_s);
    t.db.ExecuteSql(u"INSERT INTO virk.virinfo (vir_bank, vir_account, user_dbname, prt_recipient, div_chkpay) "
                    u"VALUES ('신한', '22220000000001', ?, '', '0')"_s,
                    {t.session.ClientNumber});
    struct Case
    {
        const char* what;
        QString account;
        QString payset; // empty: the client has no row
        QString recipient;
        bool check;
        QString basis;
    };
    // Recipient and amount check come from the account's stock row, the basis from the client's
    // vir_payset: 1 gives 미수금, 0 or no row gives 매출예정액. The account is found with or without
    // hyphens, and without an account there is still a basis.
    const Case cases[] = {
        {"check on, expected sales", u"1111-0000-000001"_s, u"0"_s, u"한빛상사(수납)"_s, true, u"매출예정액"_s},
        {"check off, receivables", u"22220000000001"_s, u"1"_s, QString(), false, u"미수금"_s},
        {"no account", QString(), QString(), QString(), false, u"매출예정액"_s},
    };
    for (const Case& c : cases) {
        // The row is keyed by the company, so the previous case's row has to go first. The last
        // case then runs without one.
        t.db.ExecuteSql(u"DELETE FROM dornsystem.admin_company WHERE inx = ?"_s, {qlonglong{t.session.CompanyIndex}});
        if (!c.payset.isEmpty())
            t.db.ExecuteSql(u"INSERT INTO dornsystem.admin_company (inx, id, vir_payset) VALUES (?, ?, ?)"_s,
                            {qlonglong{t.session.CompanyIndex}, QString(u"card"_s + t.session.ClientNumber), c.payset});
        const ReceiverSettings s = readReceiverSettings(t.db, c.account);
        EXPECT_EQ(s.recipient, c.recipient) << c.what;
        EXPECT_EQ(s.amountCheckOn, c.check) << c.what;
        EXPECT_EQ(s.basis, c.basis) << c.what;
    }
}

TEST_F(CardActionsTest, PayerCodeIsCheckedThenAddedOrChanged)
{
    const CardMember m = addMember();
    const CardMember other = addMember();
    EXPECT_EQ(readPayerCode(t.db, m.memberInx), QString());
    const QString number = cardMemberNumber(m.memberInx);

    // Blanks are cut before the length is measured: 12345 with its two spaces fills seven places
    // but counts as five, short of the six set in SetUp.
    const PayerCodeChange shortCode = changePayerCode(t.db, m, {}, u" 12345 "_s);
    EXPECT_EQ(shortCode.outcome, PayerCodeOutcome::WrongLength);
    EXPECT_EQ(shortCode.code, u"12345"_s);
    EXPECT_EQ(shortCode.message, u"신청한 납부자번호체계 자릿수(6 자리)와 맞지 않습니다."_s);

    const PayerCodeChange added = changePayerCode(t.db, m, {}, u"  A00001 "_s);
    EXPECT_EQ(added.outcome, PayerCodeOutcome::Added);
    EXPECT_EQ(added.code, u"A00001"_s);
    EXPECT_EQ(added.message, u"CMS코드가 변경되었습니다."_s);
    EXPECT_EQ(readPayerCode(t.db, m.memberInx), u"A00001"_s);

    const PayerCodeChange clash = changePayerCode(t.db, other, {}, u"A00001"_s);
    EXPECT_EQ(clash.outcome, PayerCodeOutcome::HeldByOther);
    EXPECT_EQ(clash.message, u"다른 회원이 사용 중인 CMS코드 입니다."_s);
    EXPECT_EQ(readPayerCode(t.db, other.memberInx), QString());

    // The change replaces the member's code instead of adding a second row, so the table still
    // holds one row and the old code becomes free.
    const PayerCodeChange changed = changePayerCode(t.db, m, u"A00001"_s, u"B00002"_s);
    EXPECT_EQ(changed.outcome, PayerCodeOutcome::Changed);
    EXPECT_EQ(readPayerCode(t.db, m.memberInx), u"B00002"_s);
    EXPECT_EQ(t.db.QueryValue(u"SELECT COUNT(*) FROM "_s + table(u"cmsinx_list"_s)).toLongLong(), 1);

    // The code given up is free for another member now.
    EXPECT_EQ(changePayerCode(t.db, other, {}, u"A00001"_s).outcome, PayerCodeOutcome::Added);

    // The three successful changes are logged; the wrong length and the clash leave no line. The
    // space at the end of each text belongs to it.
    EXPECT_EQ(logLines(3),
              (QStringList{
                  u"한빛상사 ("_s + number + u") 중요정보변경 CMS코드([A00001] 추가) "_s,
                  u"한빛상사 ("_s + number + u") 중요정보변경 CMS코드([A00001] > [B00002]) "_s,
                  u"한빛상사 ("_s + cardMemberNumber(other.memberInx) + u") 중요정보변경 CMS코드([A00001] 추가) "_s,
              }));
}

TEST_F(CardActionsTest, StatusPageTakesTheBusinessNumberDigitsOnly)
{
    // The separators are dropped, leaving 1234567890. The check holds only while comnum is the
    // last parameter.
    const QString url = statusPageUrl(t.install, u"123-45.67/890,"_s);
    EXPECT_TRUE(url.endsWith(u"comnum=1234567890"_s)) << url.toStdString();
}

} // namespace
