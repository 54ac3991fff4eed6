// The account or card change without its window: the checks of both modes,
// the re-key with this change's values, the concurrent-change guard, the
// evidence clean-up and a failure half-way.

#include "members/card/AccountChange.h"

#include "platform/Paths.h"
#include "core/Database.h"
#include "shared/EvidenceStore.h"
#include "shared/WorkTables.h"
#include "support/NumberValues.h"
#include "support/TestDatabase.h"
#include "support/TestEnvironment.h"
#include "CardSeed.h"
#include "MemoryEvidence.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

using namespace Qt::StringLiterals;
using namespace velto;
using namespace velto::members;

namespace {

// Pads with zeros on the left to ten digits and does not cut longer numbers: 123 becomes
// 0000000123, while 12345678901 stays as it is.
QString ten(qint64 inx)
{
    return QString::number(inx).rightJustified(10, u'0');
}

// One refused entry: the mode's request edited, the switches, and what the
// refusal shows and leaves in the boxes.
struct CheckCase
{
    const char* name;
    QString transferMode;
    bool phoneUse;
    // Runs on a request that would otherwise pass the checks, so a case spoils just what it is
    // about.
    std::function<void(AccountChangeRequest&)> edit;
    QString message;
    // Either the index of a box or one of the kChangeFocus values for places that are not a box.
    int focus;
    QString box0{}; // the boxes as the checks left them (unchanged when empty)
    QString box2{};
    const char* serverTime = nullptr; // the server clock for the case
};

// Runs the change against a real test database, with the evidence server replaced by a store in
// memory. A test adds a member, builds the request a dialog would hold for it, calls change() and
// then reads the rows, the messages and the files. The member's stored fields and the request's
// shown values must agree, or the change ends as a concurrent edit.
class AccountChangeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(t.connected());
        ASSERT_TRUE(shared::EnsureScheduleTables(t.db).ok());
        t.session.HeadOfficeId = u"veltotest"_s;
        // The PC's clock, as opposed to the server's. The history row written by a change is
        // expected to carry this moment, 2026-03-14 09:30, as its ildate.
        t.clock.set(QDateTime(QDate(2026, 3, 14), QTime(9, 30)));
        // The store asks this factory for its link to the server. The login is ignored, and each
        // new link works on the same fake, so files a test puts there are seen by the store and
        // its deletions are seen by the test. The lambda keeps this, so the store must not outlive
        // the fixture.
        store = std::make_unique<shared::EvidenceStore>(
            t.ctx, [this](const platform::NetClient::FtpLogin&) { return std::make_unique<test::MemoryLink>(fake); });
    }
    QString table(const QString& name) const { return seed.clientDb + u'.' + name; }

    // A registered CMS member, or with settle 5 a card member.
    void addMember(qint64 inx, const QVariantMap& extra = {})
    {
        // These values match what cmsRequest() claims the dialog showed: state 1, status 3, bank 4
        // stored as 0040000, and the same account and holder. A test that changes one of them has
        // to change the request as well, unless the mismatch is its point.
        QVariantMap fields{{u"member_inx"_s, inx},
                           {u"client_company"_s, u"가나상사"_s},
                           {u"username"_s, u"홍길동"_s},
                           {u"ext_key"_s, u"EXT-7"_s},
                           {u"remove"_s, u"1"_s},
                           {u"cms_status"_s, u"3"_s},
                           {u"settle_accounts"_s, u"1"_s},
                           {u"bank_code"_s, u"0040000"_s},
                           {u"account_no"_s, u"1234567890"_s},
                           {u"account_jumin"_s, u"800101"_s},
                           {u"account_name"_s, u"홍길동"_s},
                           {u"comment"_s, u"첫 메모"_s},
                           {u"pay_monthdefault"_s, 15000},
                           {u"pay_nonpayment"_s, 4000},
                           {u"payday"_s, 10},
                           {u"account_divide"_s, u"1"_s},
                           {u"start_date"_s, u"2026-01"_s},
                           {u"cash_receipt_info"_s, u"01099998888"_s},
                           {u"certificate_kind"_s, u"1"_s},
                           {u"certificate_number"_s, u"01011112222"_s},
                           {u"certificate_status"_s, u"3"_s},
                           {u"certificate_error"_s, u"E9"_s},
                           {u"cms_agree_status"_s, u"1"_s}};
        for (auto it = extra.begin(); it != extra.end(); ++it)
            fields.insert(it.key(), it.value());
        seed.addMember(fields);
    }
    static AccountChangeRequest cmsRequest(qint64 inx)
    {
        // Two sides meet in this request: usrInfo and its tags are the member as the dialog loaded
        // it, the boxes and bank fields are what the user entered. As built it passes the checks,
        // since number and holder differ from the old ones. The member number enters only through
        // the padded payer number.
        AccountChangeRequest r;
        r.modeTag = kChangeModeCms;
        r.usrInfo = {u"홍길동"_s,   u"가나상사"_s,   ten(inx),    u"EXT-7"_s,
                     u"국민은행"_s, u"1234567890"_s, u"홍길동"_s, u"800101"_s};
        r.usrInfoTags[UsrInfo::StateTag] = u"1"_s;
        r.usrInfoTags[UsrInfo::CmsStatusTag] = u"3"_s;
        r.usrInfoTags[UsrInfo::BankCodeTag] = u"4"_s;
        r.bankPosition = 1;
        r.bankValue = 4;
        r.bankText = u"국민은행"_s;
        r.box(ChangeBox::Number) = u"9876543210"_s;
        r.box(ChangeBox::HolderName) = u"김철수"_s;
        r.box(ChangeBox::HolderNumber) = u"750505"_s;
        return r;
    }
    static AccountChangeRequest cardRequest(qint64 inx)
    {
        // Starts from the CMS request, so payer number, state and status tags and the new holder
        // name carry over. The bank is emptied because a card has none, and the holder number
        // slots now carry the valid month, year first: 2812 is December 2028, and 30/11 is cleaned
        // to 3011.
        AccountChangeRequest r = cmsRequest(inx);
        r.modeTag = kChangeModeCard;
        r.usrInfo[UsrInfo::Bank] = u"01011112222"_s;
        r.usrInfo[UsrInfo::Number] = u"1234567812345678"_s;
        r.usrInfo[UsrInfo::HolderNumber] = u"2812"_s;
        r.usrInfoTags[UsrInfo::BankCodeTag].clear();
        r.bankPosition = -1;
        r.bankValue = 0;
        r.bankText.clear();
        r.box(ChangeBox::Number) = u"9999888877774321"_s;
        r.box(ChangeBox::HolderNumber) = u"30/11"_s;
        r.box(ChangeBox::CardMobile) = u"01033334444"_s;
        return r;
    }
    // The column text goes into the query as it stands, so callers can pass a whole SQL expression
    // such as CONCAT_WS and compare several columns at once.
    QString member(const QString& column, qint64 inx) { return seed.member(inx, column); }
    qint64 count(const QString& sql, const core::SqlValues& values = {})
    {
        return t.db.QueryValue(sql, values).toLongLong();
    }
    // Counts retired rows too. A successful change therefore raises it by one, and a refusal must
    // leave it alone.
    qint64 members() { return count(u"SELECT COUNT(*) FROM "_s + table(u"member_user"_s)); }
    QString lastLog()
    {
        return t.db.QueryValue(u"SELECT prostxt FROM "_s + table(u"pross_log"_s) + u" ORDER BY inx DESC LIMIT 1"_s)
            .toString();
    }
    void putLocal(const QString& name)
    {
        // The store's local folder need not exist yet. The assertion below leaves just this helper
        // when it fails, not the calling test.
        QDir().mkpath(store->localFolder());
        QFile file(platform::joinPath(store->localFolder(), name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("evidence");
    }
    // The request is passed by reference because the checks write the cleaned text back into its
    // boxes, and tests read it there afterwards.
    AccountChangeResult change(AccountChangeRequest& r) { return changeAccountOrCard(t.ctx, *store, r); }

    // Needs member 7 in the table with status 3. The cases share that one member, which works
    // because a refusal writes nothing; a case that got through by mistake would also upset those
    // after it.
    void expectRefusals(const QList<CheckCase>& cases, bool cardMode)
    {
        for (const CheckCase& c : cases) {
            SCOPED_TRACE(c.name);
            t.session.TransferMode = c.transferMode;
            t.session.AccountPhoneUse = c.phoneUse;
            t.messages.clear();
            // Moves the server's time for this connection alone. It is put back at the end of the
            // pass, so that a case without a time of its own runs on the real clock.
            if (c.serverTime)
                t.db.ExecuteSql(u"SET timestamp = UNIX_TIMESTAMP(?)"_s, {QString::fromLatin1(c.serverTime)});
            AccountChangeRequest r = cardMode ? cardRequest(7) : cmsRequest(7);
            c.edit(r);
            // Copied after the edit and before the change, so it holds the boxes as the user left
            // them.
            const AccountChangeRequest before = r;
            const qint64 rows = members();
            const AccountChangeResult out = change(r);
            EXPECT_EQ(out.outcome, AccountChangeResult::Outcome::Refused);
            // The whole list is compared: one refusal shows exactly one message, and no later
            // check adds a second.
            EXPECT_EQ(t.messages.texts(), QStringList{c.message});
            EXPECT_EQ(out.focus, c.focus);
            // An empty expectation means the box must still read as typed. A case can therefore
            // not express that a box was emptied.
            EXPECT_EQ(r.box(ChangeBox::Number), c.box0.isEmpty() ? before.box(ChangeBox::Number) : c.box0);
            EXPECT_EQ(r.box(ChangeBox::HolderNumber), c.box2.isEmpty() ? before.box(ChangeBox::HolderNumber) : c.box2);
            EXPECT_EQ(members(), rows);
            EXPECT_EQ(member(u"cms_status"_s, 7), u"3"_s);
            t.db.ExecuteSql(u"SET timestamp = DEFAULT"_s);
        }
    }

    test::TestDatabase t;
    test::CardSeed seed{t};
    test::MemoryStore fake;
    std::unique_ptr<shared::EvidenceStore> store;
};

// The cases walk down the chain of checks: in each, the entries that earlier checks look at are
// good, so the message shows how far the request came. Transfer mode 1 is the KFTC client and 2
// the relay client, for which the bank account checks are skipped.
TEST_F(AccountChangeTest, CmsChecksRefuseInTheirOrderWithMessageFocusAndCleanedBoxes)
{
    addMember(7);
    using R = AccountChangeRequest;
    const auto bank = [](int value, const QString& account) {
        // Clears the holder name on purpose. The bank checks come before it, so a bank case still
        // shows the bank's message; where the bank checks are skipped, the refusal falls through
        // to the missing name. That is how the relay cases prove the skip.
        return [value, account](R& r) {
            r.bankValue = value;
            r.bankText = u"은행"_s + QString::number(value);
            r.box(ChangeBox::Number) = account;
            r.box(ChangeBox::HolderName).clear();
        };
    };
    // The blank at the end belongs to the message, as the texts are compared exactly.
    const QString same = u"기존정보와 변경내역이 동일합니다. (은행,계좌번호,예금주번호) "_s;
    const QString noName = u"예금주명을 입력 하십시오."_s;
    const QString longHolder = u"예금주번호는 [생년월일] 또는 [사업자번호] 만 사용가능합니다."_s;
    // Two cases sit one step past a column's width: 33 characters of holder name against 32, and
    // 17 digits of mobile number against 16.
    const QList<CheckCase> cases{
        {"선택 still chosen, before any box", u"1"_s, false,
         [](R& r) {
             // Position 0 is the list's prompt entry. The number keeps its dash in the result,
             // which shows that the bank is checked before the boxes are cleaned.
             r.bankPosition = 0;
             r.box(ChangeBox::Number) = u"12-34"_s;
         },
         u"출금은행을 선택 하십시오."_s, kChangeFocusBank},
        {"no bank chosen at all", u"1"_s, false, [](R& r) { r.bankPosition = -1; }, u"출금은행을 선택 하십시오."_s,
         kChangeFocusBank},
        {"empty account", u"1"_s, false, [](R& r) { r.box(ChangeBox::Number).clear(); }, u"계좌번호를 입력하십시오."_s,
         ChangeBox::Number},
        {"account with a letter, cleaned", u"1"_s, false, [](R& r) { r.box(ChangeBox::Number) = u" 12-34a\r\n "_s; },
         u"계좌번호는 숫자만 사용가능합니다."_s, ChangeBox::Number, u"1234a"_s},
        {"a point is no digit", u"1"_s, false, [](R& r) { r.box(ChangeBox::Number) = u"1234.5"_s; },
         u"계좌번호는 숫자만 사용가능합니다."_s, ChangeBox::Number},
        {"Suhyup account under the cooperatives' code", u"1"_s, false, bank(7, u"212345678901"_s),
         u"입력하신 계좌는 거래은행을 [수협중앙회]로 등록하셔야 합니다."_s, kChangeFocusBank},
        {"cooperatives' code for a Suhyup bank account", u"1"_s, false, bank(30, u"112345678901"_s),
         u"입력하신 계좌는 거래은행을 [수협은행]로 등록하셔야 합니다."_s, kChangeFocusBank},
        {"Nonghyup local account under NH bank", u"1"_s, false, bank(11, u"1234567890123"_s),
         u"입력하신 계좌는 거래은행을 [농협중앙회]로 등록하셔야 합니다."_s, kChangeFocusBank},
        {"Nonghyup account that fits neither", u"1"_s, false, bank(12, u"1234567890120"_s),
         u"입력한 계좌번호가 농협(은행,중앙회)계좌구분체계에 맞지 않아 확인에 실패하였습니다."_s, kChangeFocusBank},
        {"merged bank", u"1"_s, false, bank(26, u"110123456789"_s),
         u"은행대표코드로 등록해주시기 바랍니다.\r\n\r\n이용가능 은행(은행대표코드) : 통합신한(088)"_s,
         kChangeFocusBank},
        {"relay: Suhyup check skipped", u"2"_s, false, bank(7, u"212345678901"_s), noName, ChangeBox::HolderName},
        {"relay: Nonghyup check skipped", u"2"_s, false, bank(12, u"1234567890120"_s), noName, ChangeBox::HolderName},
        {"relay: merged bank skipped", u"2"_s, false, bank(26, u"110123456789"_s), noName, ChangeBox::HolderName},
        {"holder name of line ends only", u"1"_s, false, [](R& r) { r.box(ChangeBox::HolderName) = u"\r\n "_s; },
         noName, ChangeBox::HolderName},
        {"empty holder number", u"1"_s, false, [](R& r) { r.box(ChangeBox::HolderNumber).clear(); },
         u"예금주번호를 입력하십시오."_s, ChangeBox::HolderNumber},
        {"holder number with a letter, cleaned",
         u"1"_s,
         false,
         [](R& r) { r.box(ChangeBox::HolderNumber) = u" 80-01-0x "_s; },
         u"예금주번호는 숫자만 사용가능합니다."_s,
         ChangeBox::HolderNumber,
         {},
         u"80010x"_s},
        {"13 digits, KFTC client",
         u"1"_s,
         false,
         [](R& r) { r.box(ChangeBox::HolderNumber) = u"800101-1234567"_s; },
         longHolder,
         ChangeBox::HolderNumber,
         {},
         u"8001011234567"_s},
        {"13 digits, relay client after 140805",
         u"2"_s,
         false,
         [](R& r) { r.box(ChangeBox::HolderNumber) = u"800101-1234567"_s; },
         longHolder,
         ChangeBox::HolderNumber,
         {},
         u"8001011234567"_s,
         "2014-08-06 00:00:01"},
        {"13 digits, relay client on 140805 passes to the next check",
         u"2"_s,
         false,
         [](R& r) {
             // Makes account and holder number equal to the old ones while the bank stays the
             // same. Being told that nothing changed then proves that the 13 digits were accepted.
             // The limit is a whole day: 23:00 on 5 August 2014 passes, one second after midnight
             // on the 6th is refused.
             r.box(ChangeBox::Number) = r.usrInfo[UsrInfo::Number];
             r.box(ChangeBox::HolderNumber) = u"800101-1234567"_s;
             r.usrInfo[UsrInfo::HolderNumber] = u"8001011234567"_s;
         },
         same,
         kChangeFocusNone,
         {},
         u"8001011234567"_s,
         "2014-08-05 23:00:00"},
        {"only the holder name changed",
         u"1"_s,
         false,
         [](R& r) {
             // Bank, account and holder number are the old ones once 800-101 is cleaned to 800101.
             // The new holder name still differs, but by itself it does not count as a change.
             r.box(ChangeBox::Number) = r.usrInfo[UsrInfo::Number];
             r.box(ChangeBox::HolderNumber) = u"800-101"_s;
         },
         same,
         kChangeFocusNone,
         {},
         u"800101"_s},
        {"relay client who must give the mobile number", u"2"_s, true,
         [](R& r) { r.box(ChangeBox::AccountMobile) = u" \r\n"_s; },
         u"CMS결제시 계좌주휴대폰은 필수 입력 사항입니다."_s, kChangeFocusNone},
        {"relay mobile number with hyphens", u"2"_s, false,
         [](R& r) { r.box(ChangeBox::AccountMobile) = u"010-1234-5678"_s; }, u"계좌주휴대폰은 숫자만 사용가능합니다."_s,
         kChangeFocusNone},
        {"holder name longer than its column", u"1"_s, false,
         [](R& r) { r.box(ChangeBox::HolderName) = QString(33, QChar(0xAC00)); },
         u"예금주명은(는) 32자까지 입력할 수 있습니다."_s, ChangeBox::HolderName},
        {"relay mobile number longer than its column", u"2"_s, false,
         [](R& r) { r.box(ChangeBox::AccountMobile) = QString(17, u'1'); },
         u"계좌주휴대폰은(는) 16자까지 입력할 수 있습니다."_s, ChangeBox::AccountMobile},
    };
    expectRefusals(cases, false);
}

// The cases mix transfer modes 1 and 2 to show that card checks do not depend on them. The last
// one is refused for the mobile number, yet its valid month comes back as 3011 instead of 30/11,
// because the boxes are cleaned before that length check.
TEST_F(AccountChangeTest, CardChecksRefuseInTheirOrderWhateverTheTransferMode)
{
    addMember(7, {{u"settle_accounts"_s, u"5"_s}});
    using R = AccountChangeRequest;
    // Shared by three cases: 0719 would have month 19, 1913 has month 13, and 190 is short of four
    // digits.
    const QString order = u"유효년월은 년월(YYMM) 순서로 입력해야 합니다."_s;
    const QList<CheckCase> cases{
        {"no mobile number", u"1"_s, false, [](R& r) { r.box(ChangeBox::CardMobile) = u"  "_s; },
         u"카드주휴대폰을 입력 하십시오."_s, ChangeBox::CardMobile},
        {"empty card number", u"1"_s, false, [](R& r) { r.box(ChangeBox::Number).clear(); },
         u"카드번호를 입력하십시오."_s, ChangeBox::Number},
        {"card number with letters, cleaned", u"1"_s, false, [](R& r) { r.box(ChangeBox::Number) = u" 1234-abcd "_s; },
         u"카드번호는 숫자만 사용가능합니다."_s, ChangeBox::Number, u"1234abcd"_s},
        {"blank holder", u"1"_s, false, [](R& r) { r.box(ChangeBox::HolderName) = u" "_s; },
         u"예금주명을 입력 하십시오."_s, ChangeBox::HolderName},
        {"empty validity", u"1"_s, false, [](R& r) { r.box(ChangeBox::HolderNumber).clear(); },
         u"유효년월를 입력하십시오."_s, ChangeBox::HolderNumber},
        {"validity with a letter",
         u"1"_s,
         false,
         [](R& r) { r.box(ChangeBox::HolderNumber) = u"19/0a"_s; },
         u"유효년월은 숫자만 사용가능합니다."_s,
         ChangeBox::HolderNumber,
         {},
         u"190a"_s},
        {"validity as printed on the card, month first",
         u"1"_s,
         false,
         [](R& r) { r.box(ChangeBox::HolderNumber) = u"07/19"_s; },
         order,
         ChangeBox::HolderNumber,
         {},
         u"0719"_s},
        {"month 13", u"2"_s, false, [](R& r) { r.box(ChangeBox::HolderNumber) = u"1913"_s; }, order,
         ChangeBox::HolderNumber},
        {"three digits", u"2"_s, false, [](R& r) { r.box(ChangeBox::HolderNumber) = u"190"_s; }, order,
         ChangeBox::HolderNumber},
        {"the same card and validity", u"2"_s, false,
         [](R& r) {
             // Dashes are dropped before the comparison, so both values turn into the stored
             // 1234567812345678 and 2812. As in CMS mode, a different holder name does not make it
             // a change.
             r.box(ChangeBox::Number) = u"1234-5678-1234-5678"_s;
             r.box(ChangeBox::HolderNumber) = u"28-12"_s;
             r.box(ChangeBox::HolderName) = u"다른이름"_s;
         },
         u"기존정보와 변경내역이 동일합니다. (카드번호,유효년월) "_s, kChangeFocusNone, u"1234567812345678"_s,
         u"2812"_s},
        {"mobile number longer than its column", u"1"_s, false,
         [](R& r) { r.box(ChangeBox::CardMobile) = QString(17, u'1'); },
         u"카드주휴대폰은(는) 16자까지 입력할 수 있습니다."_s, ChangeBox::CardMobile, u"9999888877774321"_s, u"3011"_s},
    };
    expectRefusals(cases, true);
    // Year then month passes.
    t.session.TransferMode = u"1"_s;
    // Member 7 is still unchanged after the refusals, so it can serve for the change that
    // succeeds. 19/07 becomes 1907, year 19 and month 07; it lies before the PC clock's 2026,
    // which shows that the form of the date is checked here and not its expiry.
    AccountChangeRequest r = cardRequest(7);
    r.box(ChangeBox::HolderNumber) = u"19/07"_s;
    EXPECT_EQ(change(r).outcome, AccountChangeResult::Outcome::Changed);
    EXPECT_EQ(r.box(ChangeBox::HolderNumber), u"1907"_s);
}

// Seeds one row in each of the seven tables that refer to a member by number, performs one change
// and then follows three things: the new row, the retired row, and the rows that had to move to
// the new number.
TEST_F(AccountChangeTest, CmsChangeCopiesTheMemberRetiresTheOldRowAndMovesItsRows)
{
    t.session.TransferMode = u"1"_s;
    // Thirty characters fit the column, but not with the suffix a retired company name receives,
    // so the shortening below is really exercised.
    const QString longName = QString(30, QChar(0xAC00));
    addMember(123, {{u"client_company"_s, longName}, {u"account_name"_s, QString(30, u'a')}});
    const QString client = seed.clientDb;
    t.db.ExecuteSql(u"INSERT INTO "_s + client + u".iltable (illinkinx, ilsang) VALUES (123, 'x')"_s);
    t.db.ExecuteSql(u"INSERT INTO "_s + client + u".iltable_ext (extkey, extlinkinx) VALUES (2, 123)"_s);
    t.db.ExecuteSql(u"INSERT INTO "_s + client + u".pay_pross (userlink_inx, input_pay) VALUES (123, 4000)"_s);
    t.db.ExecuteSql(u"INSERT INTO "_s + client + u".payadd (add_usrnum) VALUES (123)"_s);
    t.db.ExecuteSql(u"INSERT INTO "_s + client + u".paymus (add_usrnum) VALUES (123)"_s);
    t.db.ExecuteSql(u"INSERT INTO "_s + client + u".user_item (ui_perinx, ui_name) VALUES (123, 'a')"_s);
    seed.addAccount(u"농협"_s, u"79010000000123"_s, 123);
    // Another client's account held by the same member number.
    const QString otherClient = u"x"_s + seed.client;
    // virk.virinfo lies outside the client's own database, so a row from an earlier run could
    // still be there. The same row is removed again further down.
    t.db.ExecuteSql(u"DELETE FROM virk.virinfo WHERE user_dbname = ?"_s, {otherClient});
    t.db.ExecuteSql(u"INSERT INTO virk.virinfo (vir_bank, vir_account, user_dbname, user_key) VALUES "
                    u"('농협', '78010000000123', ?, 123)"_s,
                    {otherClient});

    AccountChangeRequest r = cmsRequest(123);
    r.usrInfo[UsrInfo::CompanyName] = longName;
    // Dashes in both boxes, so that the new row shows the cleaned values were stored: 9876543210
    // and 750505.
    r.box(ChangeBox::Number) = u"98765-43210"_s;
    r.box(ChangeBox::HolderNumber) = u"750-505"_s;
    // Taken after the seeding and just before the call, so the difference holds the change's own
    // statements.
    const qlonglong before = t.statementsSent();
    const AccountChangeResult out = change(r);
    ASSERT_EQ(out.outcome, AccountChangeResult::Outcome::Changed) << t.messages.lastText().toStdString();
    EXPECT_TRUE(t.messages.texts().isEmpty());
    // A fixed count: the two locked reads, the copy, its number, the retirement,
    // the seven moves, the log and history rows, and the three of the transaction
    // (autocommit off, commit, autocommit on).
    EXPECT_EQ(t.statementsSent() - before, 17);
    const qint64 fresh = out.newMember;
    // Fatal, because the checks below look rows up by the new number and build the expected texts
    // from it.
    ASSERT_GT(fresh, 123);

    // The new row: this change's values, the rest copied, the evidence state the table's default.
    EXPECT_EQ(
        member(u"CONCAT_WS('/', bank_code, account_no, account_name, account_jumin, `remove`, cms_status)"_s, fresh),
        u"0040000/9876543210/김철수/750505/1/0"_s);
    // CONCAT_WS leaves out NULL values together with their separator. Three slashes for four
    // columns therefore say that the columns are empty strings and not NULL. The old row's 1,
    // 01011112222, 3 and E9 were not copied.
    EXPECT_EQ(
        member(u"CONCAT_WS('/', certificate_kind, certificate_number, certificate_status, certificate_error)"_s, fresh),
        u"///"_s);
    EXPECT_EQ(member(u"CONCAT_WS('/', client_company, username, ext_key, comment, pay_nonpayment, payday, "
                     u"settle_accounts, start_date, cash_receipt_info)"_s,
                     fresh),
              longName + u"/홍길동/EXT-7/첫 메모/4000/10/1/2026-01/01099998888"_s);
    // The old member had 1 here, so the agreement state is not carried over either.
    EXPECT_EQ(member(u"cms_agree_status"_s, fresh), u"0"_s);

    // The retired row.
    EXPECT_EQ(member(u"CONCAT_WS('/', `remove`, cms_status, comment)"_s, 123), u"4/15/3->15 CMS상태변경-첫 메모"_s);
    const QString retired = member(u"client_company"_s, 123);
    // If the new number is 124, the suffix (123->124 변경) takes 13 characters and 19 of the name
    // remain in the 32. The name gives way, so the link between the two numbers stays readable.
    const QString suffix = u"(123->"_s + QString::number(fresh) + u" 변경)"_s;
    EXPECT_EQ(retired, longName.left(32 - suffix.size()) + suffix);
    // The prefix has 5 characters and the name 30, together 35; the cut at 32 leaves 27 of the
    // name.
    EXPECT_EQ(member(u"account_name"_s, 123), QString(u"계좌변경-"_s + QString(30, u'a')).left(32));

    // iltable is missing from this list because the change also adds its own history row there,
    // giving two rows instead of one; it is counted separately below.
    for (const auto& [name, key] : {std::pair{u"iltable_ext"_s, u"extlinkinx"_s},
                                    {u"pay_pross"_s, u"userlink_inx"_s},
                                    {u"payadd"_s, u"add_usrnum"_s},
                                    {u"paymus"_s, u"add_usrnum"_s},
                                    {u"user_item"_s, u"ui_perinx"_s}}) {
        SCOPED_TRACE(name.toStdString());
        const QString sql = u"SELECT COUNT(*) FROM "_s + client + u'.' + name + u" WHERE "_s + key + u" = ?"_s;
        EXPECT_EQ(count(sql, {123}), 0);
        EXPECT_EQ(count(sql, {fresh}), 1);
    }
    EXPECT_EQ(
        count(u"SELECT COUNT(*) FROM virk.virinfo WHERE user_key = ? AND user_dbname = ?"_s, {fresh, seed.client}), 1);
    // Member numbers repeat between clients, so the move must match user_dbname as well. A match
    // on the number alone would take this other client's account along.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM virk.virinfo WHERE user_key = 123 AND user_dbname = ?"_s, {otherClient}), 1);
    t.db.ExecuteSql(u"DELETE FROM virk.virinfo WHERE user_dbname = ?"_s, {otherClient});

    EXPECT_EQ(lastLog(), u" (0000000123) 계좌정보변경 ["_s + ten(fresh) + u"]"_s);
    // The earlier entry moved with the member, the history row beside it.
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM "_s + client + u".iltable WHERE illinkinx = ?"_s, {fresh}), 2);
    // The condition on ilstat picks the history row; the entry that moved along was seeded without
    // that column.
    EXPECT_EQ(t.db.QueryValue(u"SELECT CONCAT_WS('|', ildate, ilstat, ilcombo, ilsang) FROM "_s + client
                                  + u".iltable WHERE illinkinx = ? AND ilstat = '3'"_s,
                              {fresh})
                  .toString(),
              u"2026-03-14 09:30|3|CMS계좌변경|[0000000123]국민은행(1234567890) 에서 ["_s + ten(fresh)
                  + u"]국민은행(9876543210) 로 변경"_s);
}

TEST_F(AccountChangeTest, RelayClientsKeepTheMobileNumberOfTheChange)
{
    // Relay clients have the holder's mobile number stored in the certificate columns. Even
    // without a number the status is written as 0, whereas the KFTC client's change above leaves
    // it empty.
    t.session.TransferMode = u"2"_s;
    const struct
    {
        QString mobile;
        bool phoneUse;
        QString certificate; // kind/number/status/error of the new row
    } cases[] = {{u"01055556666"_s, true, u"1/01055556666/0/"_s}, {QString(), false, u"//0/"_s}};
    qint64 inx = 300;
    // Each pass needs a member of its own, because a change retires the one it started from. The
    // passes use 400 and 500.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mobile.toStdString());
        t.session.AccountPhoneUse = c.phoneUse;
        inx += 100; // the change takes the next number
        addMember(inx);
        AccountChangeRequest r = cmsRequest(inx);
        r.box(ChangeBox::AccountMobile) = c.mobile;
        const AccountChangeResult out = change(r);
        ASSERT_EQ(out.outcome, AccountChangeResult::Outcome::Changed) << t.messages.lastText().toStdString();
        EXPECT_EQ(member(u"CONCAT_WS('/', certificate_kind, certificate_number, certificate_status, "
                         u"certificate_error)"_s,
                         out.newMember),
                  c.certificate);
    }
}

TEST_F(AccountChangeTest, CardChangeWritesTheCardAndMasksItInTheHistory)
{
    t.session.TransferMode = u"1"_s;
    // A member number past ten digits is written as it is.
    const qint64 old = 12345678901;
    addMember(old, {{u"settle_accounts"_s, u"5"_s},
                    {u"bank_code"_s, u""_s},
                    {u"account_no"_s, u"1234567812345678"_s},
                    {u"account_jumin"_s, u"2812"_s},
                    {u"cms_status"_s, u"7"_s}});
    AccountChangeRequest r = cardRequest(old);
    // Has to follow the stored status 7 given above. With the 3 from the request builder, the
    // change would take the member for one edited elsewhere and only close.
    r.usrInfoTags[UsrInfo::CmsStatusTag] = u"7"_s;
    const AccountChangeResult out = change(r);
    ASSERT_EQ(out.outcome, AccountChangeResult::Outcome::Changed) << t.messages.lastText().toStdString();
    const qint64 fresh = out.newMember;
    // Inserting an explicit member number moves the table's counter past it, so the copy receives
    // the next one.
    EXPECT_EQ(fresh, old + 1);
    EXPECT_EQ(
        member(u"CONCAT_WS('/', bank_code, account_no, account_name, account_jumin, `remove`, cms_status)"_s, fresh),
        u"/9999888877774321/김철수/3011/1/0"_s);
    // The card holder's mobile number; certificate_error left to the table's default; the receipt copied.
    EXPECT_EQ(member(u"CONCAT_WS('/', certificate_kind, certificate_number, certificate_status, certificate_error, "
                     u"cash_receipt_info)"_s,
                     fresh),
              u"/01033334444///01099998888"_s);
    // The note put in front of the old comment records the status step, here 7 to 15, and names
    // the card instead of CMS.
    EXPECT_EQ(member(u"CONCAT_WS('/', `remove`, cms_status, comment)"_s, old),
              u"4/15/7->15 카드이체상태변경-첫 메모"_s);
    EXPECT_EQ(member(u"account_name"_s, old), u"계좌변경-홍길동"_s);
    // The suffix counted in characters leaves three of the name.
    EXPECT_EQ(member(u"client_company"_s, old), u"가나상(12345678901->12345678902 변경)"_s);
    EXPECT_EQ(lastLog(), u" (12345678901) 신용카드변경 [12345678902]"_s);
    // Both card numbers appear with their last four digits behind twelve stars, so the history
    // does not reveal the full number. The account change above writes its numbers in full.
    EXPECT_EQ(t.db.QueryValue(u"SELECT CONCAT(ilcombo, '|', ilsang) FROM "_s + table(u"iltable"_s)
                                  + u" WHERE illinkinx = ?"_s,
                              {fresh})
                  .toString(),
              u"신용카드변경|[12345678901] (************5678) 에서 [12345678902] (************4321) 로 변경"_s);
}

TEST_F(AccountChangeTest, AMemberChangedElsewhereClosesTheDialogAndNothingIsWritten)
{
    t.session.TransferMode = u"1"_s;
    addMember(7);
    // Another PC of the client withdraws the member meanwhile.
    core::Database other(t.ctx);
    ASSERT_TRUE(other.ConnectDatabase());
    other.ExecuteSql(u"UPDATE "_s + table(u"member_user"_s) + u" SET cms_status = '6' WHERE member_inx = 7"_s);
    other.Close();

    const qint64 rows = members();
    // An empty payer number finds no member and is answered like a changed one: the same message,
    // the dialog closed, nothing written.
    for (const QString& key : {u"0000000007"_s, QString()}) {
        SCOPED_TRACE(key.toStdString());
        t.messages.clear();
        AccountChangeRequest r = cmsRequest(7);
        r.usrInfo[UsrInfo::PayerNumber] = key;
        EXPECT_EQ(change(r).outcome, AccountChangeResult::Outcome::Closed);
        EXPECT_EQ(
            t.messages.texts(),
            QStringList{u"본사 또는 지사에서 편집중인 회원의 CMS상태를 변경하였습니다. 재조회후 변경하십시오."_s});
        EXPECT_EQ(members(), rows);
        // State 1, status 6 and the account number run together. It shows the other PC's status
        // survived and the old account stayed.
        EXPECT_EQ(member(u"CONCAT(`remove`, cms_status, account_no)"_s, 7), u"161234567890"_s);
    }
    // Any other mode only closes.
    AccountChangeRequest none = cmsRequest(7);
    // A mode tag that is neither CMS nor card.
    none.modeTag = u"계좌"_s;
    t.messages.clear();
    EXPECT_EQ(change(none).outcome, AccountChangeResult::Outcome::Closed);
    EXPECT_TRUE(t.messages.texts().isEmpty());
}

TEST_F(AccountChangeTest, TheOldNumbersEvidenceGoesInCmsModeOnly)
{
    t.session.TransferMode = u"1"_s;
    t.session.AgreementFilesEnabled = true;
    addMember(123);
    // 1234 starts with the digits 123. A clean-up that matched the file name's beginning without
    // the underscore would take this member's files as well.
    addMember(1234, {{u"settle_accounts"_s, u"5"_s}, {u"bank_code"_s, u""_s}, {u"account_jumin"_s, u"2812"_s}});
    fake.files.insert(u"123_004_1234567890_20260105_3.pdf"_s, 10);
    fake.files.insert(u"1234_004_1234567890_20260105_3.pdf"_s, 10);
    putLocal(u"123_004_1234567890_20260105_3.pdf"_s);
    putLocal(u"123_004_1234567890_20250101_1.JPG"_s);
    putLocal(u"1234_004_1234567890_20260105_3.jpg"_s);

    AccountChangeRequest card = cardRequest(1234);
    // The card request's old number is set to the one in the file names, so the files survive
    // because of the card mode and not because the number fails to match.
    card.usrInfo[UsrInfo::Number] = u"1234567890"_s;
    ASSERT_EQ(change(card).outcome, AccountChangeResult::Outcome::Changed) << t.messages.lastText().toStdString();
    // Two files on the server and three in the local folder, so the card change removed nothing.
    EXPECT_EQ(fake.files.size(), 2);
    EXPECT_EQ(QDir(store->localFolder()).entryList(QDir::Files).size(), 3);

    AccountChangeRequest cms = cmsRequest(123);
    ASSERT_EQ(change(cms).outcome, AccountChangeResult::Outcome::Changed) << t.messages.lastText().toStdString();
    // The CMS change clears member 123's files for the old number in both places, whatever their
    // date and ending: the .pdf on the server, and the .pdf and the .JPG in the local folder.
    // Member 1234's remain.
    EXPECT_EQ(fake.files.keys(), QStringList{u"1234_004_1234567890_20260105_3.pdf"_s});
    EXPECT_EQ(QDir(store->localFolder()).entryList(QDir::Files), QStringList{u"1234_004_1234567890_20260105_3.jpg"_s});
}

// The change works inside one transaction, so an error on the way must undo the copy, the
// retirement and any moves already made. Otherwise the member would exist twice, or its payments
// would hang on a number that is gone.
TEST_F(AccountChangeTest, AFailureAfterTheCopyLeavesTheOldMemberWhole)
{
    t.session.TransferMode = u"1"_s;
    addMember(7);
    t.db.ExecuteSql(u"INSERT INTO "_s + table(u"pay_pross"_s) + u" (userlink_inx, input_pay) VALUES (7, 4000)"_s);
    // The items table is gone: the move of the items fails after the copy and the retirement.
    t.runScript(u"DROP TABLE "_s + table(u"user_item"_s));
    AccountChangeRequest r = cmsRequest(7);
    EXPECT_PROGRAM_ENDS(change(r));
    // A single row means the new copy was undone as well. The next check shows the old row without
    // its retirement marks.
    EXPECT_EQ(members(), 1);
    EXPECT_EQ(member(u"CONCAT_WS('/', `remove`, cms_status, account_no, account_name, client_company, comment)"_s, 7),
              u"1/3/1234567890/홍길동/가나상사/첫 메모"_s);
    EXPECT_EQ(count(u"SELECT COUNT(*) FROM "_s + table(u"pay_pross"_s) + u" WHERE userlink_inx = 7"_s), 1);
}

} // namespace

// The number walk through the change's number boxes, in both modes: the
// account number, holder number and holder's mobile (CMS, relay client), the
// card number, valid month and card holder's mobile (card). Each value is
// written to the new member as the checks cleaned it (dashes and blanks
// around dropped; the card holder's mobile as typed), or the change is
// refused with a message naming the field and nothing is written. Never a
// program end.
TEST_F(AccountChangeTest, NumberWalkOfTheNumberBoxes)
{
    // In relay mode the holder's mobile number is checked and stored, which the walk through box 4
    // relies on. With the phone switch off that number is optional, so an empty value can go
    // through as a change.
    t.session.TransferMode = u"2"_s;
    t.session.AccountPhoneUse = false;
    const struct
    {
        bool card;
        int box;
        QString column;
        // The field's name as it appears in messages. It ties a refusal to the box under test, so
        // being refused over some other field fails the walk.
        QStringList named; // a refusal names one of these
        bool asTyped;      // stored as typed, not cleaned
    } boxes[] = {
        {false, 0, u"account_no"_s, {u"계좌번호"_s}, false},
        {false, 2, u"account_jumin"_s, {u"예금주번호"_s}, false},
        {false, 4, u"certificate_number"_s, {u"계좌주휴대폰"_s}, false},
        {true, 0, u"account_no"_s, {u"카드번호"_s}, false},
        {true, 2, u"account_jumin"_s, {u"유효년월"_s}, false},
        {true, 3, u"certificate_number"_s, {u"카드주휴대폰"_s}, true},
    };
    qint64 inx = 1000;
    int changed = 0;
    int refused = 0;
    for (const auto& b : boxes) {
        // Goes through the shared list of number texts for each of the six boxes.
        for (const test::NumberValue& v : test::numberValues()) {
            SCOPED_TRACE(b.named.first().toStdString() + " " + v.name);
            // A successful change uses up its member and takes the next free number for the copy.
            // Steps of 100 keep the members added here clear of those copies.
            inx += 100;
            if (b.card)
                addMember(inx, {{u"settle_accounts"_s, u"5"_s},
                                {u"bank_code"_s, u""_s},
                                {u"account_no"_s, u"1234567812345678"_s},
                                {u"account_jumin"_s, u"2812"_s}});
            else
                addMember(inx);
            AccountChangeRequest r = b.card ? cardRequest(inx) : cmsRequest(inx);
            // Replaces one box; the others keep the values that pass the checks.
            r.box(b.box) = v.text;
            t.messages.clear();
            const qint64 rows = members();
            const AccountChangeResult out = change(r);
            if (out.outcome != AccountChangeResult::Outcome::Changed) {
                ++refused;
                // Anything but a change must be a plain refusal. Closed would mean that the
                // request no longer matched the member, which is not what this walk is about.
                EXPECT_EQ(out.outcome, AccountChangeResult::Outcome::Refused);
                const QString told = t.messages.texts().join(u" / "_s);
                EXPECT_TRUE(std::any_of(b.named.begin(), b.named.end(), [&](const QString& word) {
                    return told.contains(word);
                })) << told.toStdString();
                EXPECT_EQ(members(), rows);
                continue;
            }
            ++changed;
            QString expected = v.text;
            // Repeats the cleaning on a copy, since the value list is shared. Trimming comes after
            // the removal, so a blank that stood behind a leading dash goes too: "- 12" becomes
            // "12".
            if (!b.asTyped)
                expected = QString(expected).remove(u'-').remove(u'/').trimmed();
            EXPECT_EQ(member(b.column, out.newMember), expected);
        }
    }
    // Reports how the values were split between the two outcomes. The counts are for the reader
    // and are not checked.
    std::fprintf(stderr, "account change number walk: %d changed, %d refused\n", changed, refused);
}
