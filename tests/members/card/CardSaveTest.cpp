/*
 * Exercises the save of a member card in three stages: checkCard, which tidies and validates the
 * boxes, decideState, which works out the new member and CMS states, and saveCard, which does the
 * whole save. A CardForm holds both the edited values (form) and the values as loaded (tags and
 * comboTags), and the tests steer the code through differences between the two. The fixture
 * supplies a real schema in a test database, a fixed clock, scripted message boxes and an
 * in-memory evidence store. A test normally inserts a member row, builds the matching card,
 * changes part of it, and then reads the row, log, messages and files back.
 */
#include "members/card/CardSave.h"

#include "platform/Paths.h"
#include "core/Database.h"
#include "shared/EvidenceStore.h"
#include "shared/WorkTables.h"
#include "support/TestDatabase.h"
#include "MemoryEvidence.h"
#include "members/registration/EvidenceFile.h"

#include <QDir>
#include <QFile>
#include <QMap>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;
using namespace velto;
using namespace velto::members;

namespace {

using FakeStore = test::MemoryStore;
using FakeLink = test::MemoryLink;

// Builds a fresh client database and an empty store for each test, so a test can count rows and
// files without seeing what another test left. The helpers add the member row and the card in
// matching states, so an unmodified card stands for a member nobody has edited.
class CardSaveTest : public ::testing::Test
{
protected:
    // The client database has to exist before the schema is loaded into it, and the schedule
    // tables are added on top of that schema.
    void SetUp() override
    {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so a missing database
        // gives one clear failure instead of many.
        ASSERT_TRUE(t.connected());
        t.createClientDatabase();
        t.loadSchemaFile(u"virk.sql"_s);
        ASSERT_TRUE(shared::EnsureScheduleTables(t.db).ok());
        t.session.TransferMode = u"1"_s;
        t.session.HeadOfficeId = u"veltotest"_s;
        t.session.ReceiptCode = u"2"_s;
        t.session.CashReceiptCode = u"1"_s;
        // The time is fixed because it is written into the history row, which is expected to read
        // "2026-03-14 09:30".
        t.clock.set(QDateTime(QDate(2026, 3, 14), QTime(9, 30)));
        // Each connection the store opens gets its own link, but they all work on the one fake, so
        // files put there by a test and files uploaded by the save meet in the same place.
        store = std::make_unique<shared::EvidenceStore>(
            t.ctx, [this](const platform::NetClient::FtpLogin&) { return std::make_unique<FakeLink>(fake); });
    }
    QString table(const QString& name) const { return t.session.clientDatabase() + u'.' + name; }

    // Inserts a registered CMS member and returns its key. An entry in extra replaces the default
    // of the same name, so the key must be spelled exactly as below: "remove" without its
    // backticks would be added as a second entry and the column would be named twice in the
    // INSERT.
    qint64 addMember(const QVariantMap& extra = {})
    {
        QVariantMap fields{{u"client_company"_s, u"가나상사"_s},
                           {u"username"_s, u"홍길동"_s},
                           {u"`remove`"_s, u"1"_s},
                           {u"cms_status"_s, u"3"_s},
                           {u"settle_accounts"_s, u"1"_s},
                           {u"bank_code"_s, u"0040000"_s},
                           {u"account_no"_s, u"1234567890"_s},
                           {u"account_jumin"_s, u"800101"_s},
                           {u"account_name"_s, u"홍길동"_s},
                           {u"pay_monthdefault"_s, 15000},
                           {u"account_divide"_s, u"1"_s},
                           {u"start_date"_s, u"2026-01"_s},
                           {u"cms_agree_status"_s, u"1"_s}};
        // Inserting under an existing key replaces its value in a QMap, which is what lets extra
        // override the defaults.
        for (auto it = extra.begin(); it != extra.end(); ++it)
            fields.insert(it.key(), it.value());
        QStringList marks;
        core::SqlValues values;
        // A QMap iterates in key order and keys() returns that same order, so the column names,
        // the question marks and the bound values line up.
        for (auto it = fields.begin(); it != fields.end(); ++it) {
            marks.append(u"?"_s);
            values.append(it.value());
        }
        t.db.ExecuteSql(u"INSERT INTO "_s + table(u"member_user"_s) + u" ("_s + fields.keys().join(u", "_s)
                            + u") VALUES ("_s + marks.join(u", "_s) + u')',
                        values);
        // LAST_INSERT_ID() belongs to the connection, so it has to be asked on the same t.db that
        // ran the INSERT.
        return t.db.QueryValue(u"SELECT LAST_INSERT_ID()"_s).toLongLong();
    }

    // The card of a normal, registered CMS member as the load leaves it.
    static CardForm cmsCard(qint64 inx)
    {
        // The values mirror the defaults in addMember; when a default changes there, the card must
        // change with it, or a save will see a difference that no test made.
        CardForm c;
        MemberForm& f = c.form;
        c.memberSetinx = QString::number(inx);
        // The payer number is the member key padded with zeros to ten digits, so key 42 shows as
        // 0000000042. The log and history lines are expected to carry it in this form.
        f.box(Field::PayerNumber) = QString::number(inx).rightJustified(10, u'0');
        f.box(Field::CompanyName) = u"가나상사"_s;
        f.box(Field::CustomerName) = u"홍길동"_s;
        f.box(Field::AccountNumber) = u"1234567890"_s;
        f.box(Field::HolderNumber) = u"800101"_s;
        f.box(Field::HolderName) = u"홍길동"_s;
        f.box(Field::InstalmentPaid) = u"0"_s;
        f.box(Field::Unpaid) = u"0"_s;
        // Amounts carry thousands separators, as shown on the card; checkCard is expected to strip
        // them from the box.
        f.box(Field::MonthlyAmount) = u"15,000"_s;
        f.box(Field::Agreement) = u"0"_s;
        f.combo(Combo::MemberState) = {u"정상"_s, u"1"_s, 0};
        f.combo(Combo::CollectionMethod) = {u"CMS"_s, u"1"_s, 0};
        f.combo(Combo::SalesKind) = {u"월매출"_s, u"1"_s, 0};
        // The braces give the text, the code and the list index. The card holds the short code 4
        // where the row holds 0040000.
        f.combo(Combo::Bank) = {u"국민"_s, u"4"_s, 3};
        f.combo(Combo::SalesDay) = {u"10"_s, u"10"_s, 9};
        f.combo(Combo::WithdrawalDay) = {u"25"_s, u"25"_s, 5};
        f.combo(Combo::StatementText) = {u"관리비"_s, u"0"_s, 0};
        f.combo(Combo::ReceiptKind) = {u"미발행"_s, u"0"_s, 0};
        f.combo(Combo::StartYear) = {u"2026"_s, u"2026"_s, 2};
        // The text and the code differ for months: "01" against "1". The loaded value set below
        // for this combo is the text form.
        f.combo(Combo::StartMonth) = {u"01"_s, u"1"_s, 0};
        f.monthLimit = u"0"_s;
        // The single item costs as much as the monthly amount, 15,000, so the card agrees with
        // itself before a test changes it.
        f.items = {ItemRow{u"관리비"_s, {}, u"15,000"_s, u"1"_s, u"15,000"_s}};
        // From here on come the loaded values. They repeat the boxes and combos above, so nothing
        // counts as changed until a test alters one side only.
        c.tags[Field::CmsStatus] = u"3"_s;
        c.tags[Field::AccountNumber] = f.box(Field::AccountNumber);
        c.tags[Field::HolderNumber] = f.box(Field::HolderNumber);
        c.tags[Field::MonthlyAmount] = u"15,000"_s;
        c.tags[Field::Agreement] = u"0"_s;
        c.comboTags[Combo::MemberState] = u"1"_s;
        c.comboTags[Combo::CollectionMethod] = u"1"_s;
        c.comboTags[Combo::SalesKind] = u"1"_s;
        c.comboTags[Combo::Bank] = u"4"_s;
        c.comboTags[Combo::WithdrawalDay] = u"25"_s;
        c.comboTags[Combo::StartYear] = u"2026"_s;
        c.comboTags[Combo::StartMonth] = u"01"_s;
        c.mppMaxTag = u"0"_s;
        c.evidenceCaption = u"설정함"_s;
        return c;
    }
    // Turns the card into that of a member who was already paying by credit card when it was
    // loaded. The loaded values are moved along with the form; changing the form alone would
    // instead describe a switch from CMS to card.
    static void makeCardMember(CardForm& c)
    {
        c.form.combo(Combo::CollectionMethod) = {u"신용카드"_s, u"5"_s, 2};
        c.comboTags[Combo::CollectionMethod] = u"5"_s;
        c.form.box(Field::AccountNumber) = u"1234567812345678"_s;
        // For a card member this box holds the expiry as year and month, so 2812 is December 2028.
        // For a CMS member the same box holds a number such as 800101.
        c.form.box(Field::HolderNumber) = u"2812"_s;
        c.form.box(Field::HolderMobile) = u"010-1234-5678"_s;
        c.tags[Field::AccountNumber] = c.form.box(Field::AccountNumber);
        c.tags[Field::HolderNumber] = c.form.box(Field::HolderNumber);
    }
    // The column text goes into the SELECT unquoted, so a caller can pass an expression such as a
    // CONCAT as well as a name. A NULL comes back as an empty string.
    QString member(const QString& column, qint64 inx)
    {
        return t.db
            .QueryValue(u"SELECT "_s + column + u" FROM "_s + table(u"member_user"_s) + u" WHERE member_inx = ?"_s,
                        {inx})
            .toString();
    }
    // Collects the first field of each row, in query order. A query that needs several columns has
    // to join them with CONCAT.
    QStringList column(const QString& sql, const core::SqlValues& values = {})
    {
        core::Recordset rs;
        t.db.OpenRecordset(sql, values, rs);
        QStringList out;
        for (rs.MoveFirst(); !rs.EOF_(); rs.MoveNext())
            out.append(rs.text(0));
        return out;
    }
    // Ordered by key, so last() is the most recent line.
    QStringList logLines() { return column(u"SELECT prostxt FROM "_s + table(u"pross_log"_s) + u" ORDER BY inx"_s); }
    QString localFolder() const { return store->localFolder(); }
    // Places a file directly in the local evidence folder, as if an earlier save had left it. The
    // folder is created first because opening a file for writing does not create its directory. A
    // failed ASSERT here leaves just this helper, and the test carries on.
    void putLocal(const QString& name)
    {
        QDir().mkpath(localFolder());
        QFile file(platform::joinPath(localFolder(), name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("evidence");
    }
    // Creates the file a user would pick as evidence. It uses EXPECT because GoogleTest's ASSERT
    // macros cannot be used in a function that returns a value.
    QString sourceFile(const QString& name)
    {
        const QString path = platform::joinPath(t.folder, name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(500, 'x'));
        return path;
    }
    // Puts the card in the state after a user has picked an evidence file. The date, kind and
    // extension end up in the stored name: with these values and the default bank and account it
    // ends in _004_1234567890_20260105_3.pdf. A test that needs another name changes the date
    // after this call.
    void choose(CardForm& c, const QString& path)
    {
        c.evidenceCaption = u"선택함"_s;
        c.form.evidenceChosen = true;
        c.form.evidencePath = path;
        c.form.evidenceDate = QDate(2026, 1, 5);
        c.form.evidenceKind = 3;
        c.form.evidenceExt = u"pdf"_s;
    }

    test::TestDatabase t;
    FakeStore fake;
    // Declared last so that it is destroyed first: it was built on t.ctx, and its link factory
    // reaches fake through this.
    std::unique_ptr<shared::EvidenceStore> store;
};

// Each case starts from a card that passes, changes as little as possible, and states the message
// and focus expected from checkCard. Cases that should pass can also look at how the boxes were
// rewritten.
TEST_F(CardSaveTest, ChecksRefuseWithTheirMessageAndFocusAndLeaveTheBoxesTidied)
{
    // For a giro member (settle_accounts 3) the account_name column holds the giro number. 000777
    // is stored and 0777 is typed in the case below; they are expected to clash, so leading zeros
    // do not make numbers different.
    const qint64 active = addMember({{u"settle_accounts"_s, u"3"_s}, {u"account_name"_s, u"000777"_s}});
    // The value 4 in the remove column marks a deleted member, whose number may be used again.
    const qint64 deleted =
        addMember({{u"settle_accounts"_s, u"3"_s}, {u"account_name"_s, u"888"_s}, {u"`remove`"_s, u"4"_s}});
    // Without these two rows the giro cases would have nothing to clash with or to ignore, so the
    // test stops here if an insert gave no key.
    ASSERT_GT(active, 0);
    ASSERT_GT(deleted, 0);
    struct Case
    {
        const char* name;
        std::function<void(CardForm&)> change;
        QString message; // empty: the checks pass
        // A Field for a box, kComboField plus a Combo for a list, or kNoField when no control is
        // to be focused.
        int focus;
        // Looks at the card after the checks, since checkCard edits it in place. It may be left
        // empty.
        std::function<void(const CardForm&)> tidied;
    };
    const auto giro = [](CardForm& c, const QString& number) {
        c.form.combo(Combo::CollectionMethod) = {u"지로"_s, u"3"_s, 1};
        c.form.giroNo = number;
    };
    // U+AC00 is a Hangul syllable, and the receipt name counts two bytes for each. Fifteen
    // syllables make 30 bytes, which is the limit; sixteen make 32 and are refused.
    const QString receipt16 = QString(16, QChar(0xAC00));
    const QList<Case> cases = {
        {"empty name first",
         [](CardForm& c) {
             // Two boxes are wrong at once, which pins the order of the checks: the missing name
             // has to be reported before the bad receivable.
             c.form.box(Field::CustomerName).clear();
             c.form.box(Field::Unpaid) = u"x"_s;
         },
         u"고객명은 필수 입력 사항입니다."_s,
         Field::CompanyName,
         {}},
        {"receivable not a number",
         [](CardForm& c) { c.form.box(Field::Unpaid) = u"x"_s; },
         u"초기미수금이 잘못 되었습니다."_s,
         Field::Unpaid,
         {}},
        {"business number with a letter",
         [](CardForm& c) { c.form.box(Field::CompanyNumber) = u"123-45+6"_s; },
         u"사업자번호는 숫자와 '-' 만 사용가능합니다."_s,
         Field::CompanyNumber,
         {}},
        {"receivable with separators",
         [](CardForm& c) { c.form.box(Field::Unpaid) = u"1,000"_s; },
         {},
         kNoField,
         [](const CardForm& c) {
             // The tidied value is written back to the box. MonthlyAmount, which this case never
             // touched, loses its separator as well.
             EXPECT_EQ(c.form.box(Field::Unpaid), u"1000"_s);
             EXPECT_EQ(c.form.box(Field::MonthlyAmount), u"15000"_s);
         }},
        {"scheduled -5",
         [](CardForm& c) { c.form.box(Field::MonthlyAmount) = u"-5"_s; },
         u"매출예정액이 잘못 되었습니다.\r\n\r\n0원 이하 금액은 등록할 수 없습니다."_s,
         Field::MonthlyAmount,
         {}},
        {"scheduled 1000.5 floors",
         [](CardForm& c) {
             // The fraction is dropped rather than refused, so 1000.5 becomes 1000.
             c.form.box(Field::MonthlyAmount) = u"1000.5"_s;
             // The default item of 15,000 would not agree with an amount of 1000, so it is removed
             // to leave the rounding as the one thing tested.
             c.form.items.clear();
         },
         {},
         kNoField,
         [](const CardForm& c) { EXPECT_EQ(c.form.box(Field::MonthlyAmount), u"1000"_s); }},
        {"scheduled empty with items",
         [](CardForm& c) { c.form.box(Field::MonthlyAmount).clear(); },
         u"품목을 추가하시고 매출예정액을 0원으로 변경 하십시오."_s,
         Field::MonthlyAmount,
         {}},
        {"expiry month 13",
         [](CardForm& c) {
             // Must come before the next line, because makeCardMember sets the expiry to a valid
             // 2812 and would overwrite the bad one.
             makeCardMember(c);
             // Year 26, month 13: one past the last month. The next case takes the other end,
             // month 00.
             c.form.box(Field::HolderNumber) = u"2613"_s;
         },
         u"유효년월은 년월(YYMM) 순서로 입력해야 합니다."_s,
         Field::HolderNumber,
         {}},
        {"expiry month 00",
         [](CardForm& c) {
             makeCardMember(c);
             c.form.box(Field::HolderNumber) = u"2600"_s;
         },
         u"유효년월은 년월(YYMM) 순서로 입력해야 합니다."_s,
         Field::HolderNumber,
         {}},
        {"expiry of 3 digits",
         [](CardForm& c) {
             makeCardMember(c);
             // Too short to hold both a year and a month.
             c.form.box(Field::HolderNumber) = u"261"_s;
         },
         u"유효년월은 년월(YYMM) 순서로 입력해야 합니다."_s,
         Field::HolderNumber,
         {}},
        {"card phone tidied",
         [](CardForm& c) { makeCardMember(c); },
         {},
         kNoField,
         [](const CardForm& c) { EXPECT_EQ(c.form.box(Field::HolderMobile), u"01012345678"_s); }},
        {"receipt name of 15 syllables",
         [](CardForm& c) {
             // Kind 2 uses the CashReceiptInfo box for a product name instead of a receipt number.
             // The e-mail is filled in so that the length of the name is what decides the case.
             makeCardMember(c);
             c.form.combo(Combo::ReceiptKind) = {u"영수증"_s, u"2"_s, 1};
             c.form.box(Field::Email) = u"a@b.kr"_s;
             c.form.box(Field::CashReceiptInfo) = QString(15, QChar(0xAC00));
         },
         {},
         kNoField,
         {}},
        {"receipt name of 16 syllables",
         [receipt16](CardForm& c) {
             makeCardMember(c);
             c.form.combo(Combo::ReceiptKind) = {u"영수증"_s, u"2"_s, 1};
             c.form.box(Field::Email) = u"a@b.kr"_s;
             c.form.box(Field::CashReceiptInfo) = receipt16;
         },
         u"영수증상품명 자릿수 오류입니다.\r\n\r\n영수증상품명은 최대 30Byte(영문 30자리, 한글 15자리) 까지\r\n"
         u"입력할 수 있습니다."_s,
         132 - 100,
         {}},
        {"new member at a merged bank",
         [](CardForm& c) {
             // Status 0 is a member not yet registered, for whom the old code of a merged bank is
             // refused and the representative code is asked for.
             c.tags[Field::CmsStatus] = u"0"_s;
             c.form.combo(Combo::Bank) = {u"신한"_s, u"26"_s, 5};
         },
         u"은행대표코드로 등록해주시기 바랍니다.\r\n\r\n이용가능 은행(은행대표코드) : 통합신한(088)"_s,
         kComboField + Combo::Bank,
         {}},
        {"registered member at a merged bank",
         [](CardForm& c) {
             // The same bank as in the case before, but the card keeps its loaded status of 3. A
             // member already registered under the old code can still be saved.
             c.form.combo(Combo::Bank) = {u"신한"_s, u"26"_s, 5};
         },
         {},
         kNoField,
         {}},
        // The group rule holds until the registration has gone to KFTC, in the card's words.
        {"new member at the NH bank with a co-op's account",
         [](CardForm& c) {
             c.tags[Field::CmsStatus] = u"0"_s;
             c.form.combo(Combo::Bank) = {u"농협은행"_s, u"11"_s, 4};
             // Box and loaded value are set together, so the account does not look like an edit.
             // The 14 digits are what point to the co-op here, while the chosen code 11 is the
             // bank.
             c.form.box(Field::AccountNumber) = c.tags[Field::AccountNumber] = u"12345678901234"_s;
         },
         u"입력하신 계좌는 거래은행을 [농협중앙회]로 등록하셔야 합니다."_s,
         kComboField + Combo::Bank,
         {}},
        {"refused member at a co-op with the NH bank's account",
         [](CardForm& c) {
             // The mirror image of the case before: 11 digits point to the bank while the co-op's
             // code 12 is chosen. Status 2 shows that a refused registration is still held to the
             // rule.
             c.tags[Field::CmsStatus] = u"2"_s;
             c.form.combo(Combo::Bank) = {u"농협중앙회"_s, u"12"_s, 4};
             c.form.box(Field::AccountNumber) = c.tags[Field::AccountNumber] = u"12345678901"_s;
         },
         u"입력하신 계좌는 거래은행을 [농협은행]로 등록하셔야 합니다."_s,
         kComboField + Combo::Bank,
         {}},
        {"member in a withdrawal at the NH bank with a co-op's account",
         [](CardForm& c) {
             // The same bank and 14-digit account as in the new member's case, yet it passes,
             // because status 6 is past the point where the rule applies.
             c.tags[Field::CmsStatus] = u"6"_s;
             c.form.combo(Combo::Bank) = {u"농협은행"_s, u"11"_s, 4};
             c.form.box(Field::AccountNumber) = c.tags[Field::AccountNumber] = u"12345678901234"_s;
         },
         {},
         kNoField,
         {}},
        {"giro used by an active member",
         [giro](CardForm& c) { giro(c, u"0777"_s); },
         u"이미 사용중인 고객조회번호 입니다. "_s,
         kNoField,
         {}},
        {"giro of a deleted member",
         [giro](CardForm& c) { giro(c, u"00888"_s); },
         {},
         kNoField,
         [](const CardForm& c) { EXPECT_EQ(c.form.giroNo, u"888"_s); }},
        {"instalment of 999",
         [](CardForm& c) {
             // 999 is one below the smallest instalment total of 1000.
             c.form.combo(Combo::SalesKind) = {u"할부"_s, u"3"_s, 2};
             c.form.box(Field::Agreement) = u"999"_s;
         },
         u"수납구분이 할부매출인경우 할부매출금액은 1000원 이상이어야 합니다."_s,
         Field::Agreement,
         {}},
        {"period of 12 months",
         [](CardForm& c) {
             // For this sales kind the Agreement box holds a number of months, so 12 is accepted
             // although an instalment total of 12 would be refused.
             c.form.combo(Combo::SalesKind) = {u"기간"_s, u"4"_s, 3};
             c.form.box(Field::Agreement) = u"12"_s;
         },
         {},
         kNoField,
         {}},
        {"month limit not a number",
         [](CardForm& c) { c.form.monthLimit = u"abc"_s; },
         u"월청구제한이 잘못 되었습니다."_s,
         kNoField,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, so an empty lastText() below proves that a passing card showed no
        // message.
        t.messages.clear();
        // Each case adds its own member, and so leaves the two giro rows above untouched.
        CardForm card = cmsCard(addMember());
        c.change(card);
        const CardChecked checked = checkCard(t.ctx, card);
        EXPECT_EQ(checked.passed, c.message.isEmpty());
        EXPECT_EQ(t.messages.lastText(), c.message);
        EXPECT_EQ(checked.focus, c.focus);
        if (c.tidied)
            c.tidied(card);
        // The end of the period is checked for this one case, found by its name; if the case is
        // renamed, the check silently stops running.
        if (QString(QLatin1StringView(c.name)) == u"period of 12 months"_s) {
            // The first month counts: twelve months from 2026-01 end in 2026-12.
            EXPECT_EQ(checked.periodEnd, u"26-12"_s);
        }
    }
}

// Runs decideState on its own. No member row is inserted, so the outcome has to follow from the
// card, the session's transfer mode and the answer to the question.
TEST_F(CardSaveTest, StateDecisionsFollowTheTransitionTable)
{
    struct Case
    {
        // The member state and CMS status as loaded, the session's TransferMode, and the member
        // state chosen on the card.
        QString loaded, status, mode, chosen;
        bool bankCancelled;
        int answer; // -1 no question, 0 No, 1 Yes
        // The expected member state and CMS status after the decision.
        QString remove, cms;
        bool reissue;
        int loadedMethod = kMethodCms;
    };
    // Cancelling an active member (1 to 2) gives status 11 for CMS and 13 for phone, and leaves
    // giro at 3. Taking a cancellation back while the status is 11 restores 3. From status 13,
    // mode 2 asks before the member leaves the cancelled state, while mode 1 asks when a bank
    // cancellation date is shown and the member becomes active. Yes leads to a reissue; No puts
    // back 2 and 13. In mode 1 without that date the member simply returns to status 0.
    const QList<Case> cases = {
        {u"1"_s, u"3"_s, u"1"_s, u"2"_s, false, -1, u"2"_s, u"11"_s, false},
        {u"1"_s, u"3"_s, u"1"_s, u"2"_s, false, -1, u"2"_s, u"13"_s, false, kMethodPhone},
        {u"1"_s, u"3"_s, u"1"_s, u"2"_s, false, -1, u"2"_s, u"3"_s, false, kMethodGiro},
        {u"1"_s, u"3"_s, u"1"_s, u"3"_s, false, -1, u"3"_s, u"3"_s, false},
        {u"2"_s, u"11"_s, u"2"_s, u"1"_s, false, -1, u"1"_s, u"3"_s, false},
        {u"2"_s, u"11"_s, u"1"_s, u"3"_s, false, -1, u"3"_s, u"11"_s, false},
        {u"2"_s, u"13"_s, u"2"_s, u"3"_s, false, 1, u"3"_s, u"13"_s, true},
        {u"2"_s, u"13"_s, u"2"_s, u"1"_s, false, 0, u"2"_s, u"13"_s, false},
        {u"2"_s, u"13"_s, u"1"_s, u"1"_s, true, 1, u"1"_s, u"0"_s, true},
        {u"2"_s, u"13"_s, u"1"_s, u"1"_s, true, 0, u"2"_s, u"13"_s, false},
        {u"2"_s, u"13"_s, u"1"_s, u"1"_s, false, -1, u"1"_s, u"0"_s, false},
        {u"2"_s, u"13"_s, u"1"_s, u"3"_s, false, -1, u"3"_s, u"13"_s, false},
        {u"3"_s, u"0"_s, u"1"_s, u"1"_s, false, -1, u"1"_s, u"0"_s, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString(c.loaded + u'/' + c.status + u'/' + c.mode + u"->"_s + c.chosen).toStdString());
        t.messages.clear();
        t.session.TransferMode = c.mode;
        CardForm card = cmsCard(1);
        card.comboTags[Combo::MemberState] = c.loaded;
        card.tags[Field::CmsStatus] = c.status;
        card.comboTags[Combo::CollectionMethod] = QString::number(c.loadedMethod);
        // Loaded and chosen method are kept equal, so the table covers state changes alone. A
        // change of method is tried after the loop.
        card.form.combo(Combo::CollectionMethod).code = QString::number(c.loadedMethod);
        card.form.combo(Combo::MemberState).code = c.chosen;
        // The bank's cancellation is known from the text of this box, so the case supplies a text
        // that contains the cancellation date.
        card.form.box(Field::SignDate) =
            c.bankCancelled ? u"등록일자 : 2025-01-01, 은행해지일자 : 2025-06-01"_s : QString();
        // The answer has to be queued before the call, because the question is asked inside
        // decideState.
        if (c.answer >= 0)
            t.messages.answer(c.answer ? platform::Answer::Yes : platform::Answer::No);
        const CardDecision d = decideState(t.ctx, card);
        EXPECT_EQ(d.newRemove, c.remove);
        EXPECT_EQ(d.newCmsStatus, c.cms);
        EXPECT_EQ(d.reissue, c.reissue);
        // Nothing may be left in the script, which proves that the question was really asked in
        // the rows that supply an answer.
        EXPECT_EQ(t.messages.unansweredScript(), 0);
    }
    // A card member moved to CMS and cancelled in the same save: new again.
    CardForm moved = cmsCard(1);
    // Loaded as card (5) while the form says CMS (1). A plain CMS member being cancelled gets 11,
    // as in the first row of the table; here there is no CMS registration to cancel, so 0 is
    // expected.
    moved.comboTags[Combo::CollectionMethod] = u"5"_s;
    moved.form.combo(Combo::MemberState).code = u"2"_s;
    const CardDecision d = decideState(t.ctx, moved);
    EXPECT_EQ(d.newRemove, u"2"_s);
    EXPECT_EQ(d.newCmsStatus, u"0"_s);
}

// The status loaded into the card is compared with the row at the time of saving. If they differ,
// the whole save is refused, including edits that have nothing to do with the status.
TEST_F(CardSaveTest, AChangeElsewhereSinceTheLoadRefusesTheSaveAndWritesNothing)
{
    const qint64 inx = addMember();
    t.db.ExecuteSql(u"INSERT INTO "_s + table(u"user_item"_s) + u" (ui_perinx, ui_name) VALUES (?, '관리비')"_s, {inx});
    CardForm card = cmsCard(inx);
    // An edit that would show in the row if any part of the save went through.
    card.form.combo(Combo::WithdrawalDay).text = u"5"_s;
    // Runs after the card was built, so the card still holds status 3 while the row says 11, just
    // as when someone else changes the member during editing.
    t.db.ExecuteSql(u"UPDATE "_s + table(u"member_user"_s) + u" SET cms_status = '11' WHERE member_inx = ?"_s, {inx});
    const CardSaveOutcome out = saveCard(t.ctx, *store, card, false);
    EXPECT_FALSE(out.saved);
    EXPECT_EQ(t.messages.lastText(),
              u"본사 또는 지사에서 편집중인 회원의 CMS상태를 변경하였습니다. 재조회후 변경하십시오."_s);
    // addMember does not set this column, so 0 is its untouched value; a write would have left 5.
    EXPECT_EQ(member(u"inday"_s, inx), u"0"_s);
    EXPECT_EQ(column(u"SELECT ui_name FROM "_s + table(u"user_item"_s) + u" WHERE ui_perinx = ?"_s, {inx}).size(), 1);
    EXPECT_TRUE(logLines().isEmpty());
}

// Follows one save through everything it writes: the member row, the item rows, the state history
// and the log. A second save then shows what is not logged.
TEST_F(CardSaveTest, TheSaveWritesTheRowItemsHistoryAndLogLine)
{
    const qint64 inx = addMember();
    CardForm card = cmsCard(inx);
    card.form.combo(Combo::MemberState) = {u"보류"_s, u"3"_s, 2};
    // The text alone is changed and the code stays 25, yet 5 is expected in the row: for this list
    // the text is what gets saved.
    card.form.combo(Combo::WithdrawalDay).text = u"5"_s;
    card.form.box(Field::MonthlyAmount) = u"30,000"_s;
    card.form.box(Field::Address) = u"서울시"_s;
    // The empty row in the middle must not be stored. The two real items add up to the new monthly
    // amount, 20,000 + 10,000 = 30,000.
    card.form.items = {ItemRow{u"관리비"_s, u"A"_s, u"20,000"_s, u"1"_s, u"20,000"_s}, ItemRow{},
                       ItemRow{u"수도"_s, {}, u"10,000"_s, u"1"_s, u"10,000"_s}};
    const CardSaveOutcome out = saveCard(t.ctx, *store, card, false);
    ASSERT_TRUE(out.saved);
    EXPECT_EQ(t.messages.lastText(), u"정상 저장하였습니다. "_s);
    EXPECT_EQ(member(u"`remove`"_s, inx), u"3"_s);
    EXPECT_EQ(member(u"inday"_s, inx), u"5"_s);
    EXPECT_EQ(member(u"pay_monthdefault"_s, inx), u"30000"_s);
    EXPECT_EQ(member(u"address"_s, inx), u"서울시"_s);
    EXPECT_EQ(member(u"bank_code"_s, inx), u"0040000"_s);
    EXPECT_EQ(member(u"start_date"_s, inx), u"2026-01"_s);
    EXPECT_EQ(member(u"certificate_kind"_s, inx), QString());
    // Ordered by key to show that the items are inserted in the order of the card, with their
    // separators removed.
    EXPECT_EQ(column(u"SELECT CONCAT(ui_name, ':', ui_pay) FROM "_s + table(u"user_item"_s)
                         + u" WHERE ui_perinx = ? ORDER BY ui_inx"_s,
                     {inx}),
              (QStringList{u"관리비:20000"_s, u"수도:10000"_s}));
    // The columns are joined without a separator, so the expected text runs together. It names the
    // states by their labels and ends with the fixture's clock.
    EXPECT_EQ(column(u"SELECT CONCAT(ilstat, ilcombo, ilsang, ildate) FROM "_s + table(u"iltable"_s)
                         + u" WHERE illinkinx = ?"_s,
                     {inx}),
              (QStringList{u"3회원상태변경[정상]->[보류] 변경2026-03-14 09:30"_s}));
    // One line collects all the important changes, each followed by a comma and a space, the last
    // one too. The old amount is the loaded text, 15,000, while the new one comes from the tidied
    // box, 30000. The address changed as well but does not appear.
    EXPECT_EQ(logLines(),
              (QStringList{u"가나상사 ("_s + QString::number(inx).rightJustified(10, u'0')
                           + u") 중요정보변경 회원상태(1>3), 이체예정일(25>5), 월납입액(15,000>30000), "_s}));

    // Saved again unchanged: the same items under new keys, no history, no line.
    CardForm again = cmsCard(inx);
    // This and the following lines move the loaded values to what the first save wrote, as a
    // reload would. Otherwise the state, the day and the amount would count as changed again.
    again.comboTags[Combo::MemberState] = u"3"_s;
    again.form.combo(Combo::MemberState) = {u"보류"_s, u"3"_s, 2};
    again.comboTags[Combo::WithdrawalDay] = u"5"_s;
    again.form.combo(Combo::WithdrawalDay).text = u"5"_s;
    again.tags[Field::MonthlyAmount] = u"30,000"_s;
    again.form.box(Field::MonthlyAmount) = u"30,000"_s;
    // The one difference on this card. It must reach the row without adding a log line, so the
    // count below stays at 1.
    again.form.box(Field::Address) = u"부산시"_s;
    ASSERT_TRUE(saveCard(t.ctx, *store, again, true).saved);
    EXPECT_EQ(logLines().size(), 1);
    EXPECT_EQ(member(u"address"_s, inx), u"부산시"_s);
}

// The saved instalment total depends on what the row holds and not just on the card, so each case
// starts from the same amounts: receivable 30,000, total 60,000 and collected 500.
TEST_F(CardSaveTest, TheInstalmentRuleWorksInsideTheStatement)
{
    struct Case
    {
        QString loaded, chosen, total, agreement, collected;
    };
    // Leaving instalments (3 to 1) clears the total and the collected amount. Entering them (1 to
    // 3) adds the receivable to the typed total: 120,000 + 30,000 = 150,000. Staying on
    // instalments stores the typed total as it is, 90,000, without adding the receivable a second
    // time. With no instalments before or after, the collected 500 is left alone.
    const QList<Case> cases = {
        {u"3"_s, u"1"_s, u"0"_s, u"0"_s, u"0"_s},
        {u"1"_s, u"3"_s, u"120000"_s, u"150000"_s, u"500"_s},
        {u"3"_s, u"3"_s, u"90000"_s, u"90000"_s, u"500"_s},
        {u"1"_s, u"1"_s, u"0"_s, u"0"_s, u"500"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QString(c.loaded + u"->"_s + c.chosen).toStdString());
        const qint64 inx = addMember({{u"pay_nonpayment"_s, 30000},
                                      {u"pay_agreement"_s, 60000},
                                      {u"pay_prossagreement"_s, 500},
                                      {u"account_divide"_s, c.loaded}});
        CardForm card = cmsCard(inx);
        card.comboTags[Combo::SalesKind] = c.loaded;
        // A total was on the card at loading only if the member was already on instalments, so the
        // loaded value follows the loaded kind.
        card.tags[Field::Agreement] = c.loaded == u"3"_s ? u"60,000"_s : u"0"_s;
        card.form.combo(Combo::SalesKind) = {{}, c.chosen, c.chosen.toInt() - 1};
        card.form.box(Field::Agreement) = c.total;
        card.form.box(Field::Unpaid) = u"30,000"_s;
        card.form.box(Field::InstalmentPaid) = u"500"_s;
        card.form.items = {ItemRow{u"관리비"_s, {}, u"15,000"_s, u"1"_s, u"15,000"_s}};
        ASSERT_TRUE(saveCard(t.ctx, *store, card, true).saved) << t.messages.lastText().toStdString();
        EXPECT_EQ(member(u"pay_agreement"_s, inx), c.agreement);
        EXPECT_EQ(member(u"pay_prossagreement"_s, inx), c.collected);
    }
}

// Identifiers are digit strings, whatever their size, and amounts are held to
// their columns: each value is saved and read back exactly, or refused with
// the field named and the row left as it was.
TEST_F(CardSaveTest, IdentifiersAndAmountsAtTheirLimits)
{
    t.session.CashReceiptUse = u"1"_s;
    struct Saved
    {
        const char* name;
        std::function<void(CardForm&)> change;
        // The column to read back, and the exact text it must contain.
        QString column, stored;
    };
    const QList<Saved> saved = {
        // A 9xxx card member can be saved again, for an address change too.
        {"card number from 9",
         [](CardForm& c) {
             makeCardMember(c);
             // This number is above 2^53 (9007199254740992), beyond which a double can no longer
             // hold every whole number, so it has to stay text all the way. It is set as the
             // loaded value too, which makes the address the only edit.
             c.form.box(Field::AccountNumber) = c.tags[Field::AccountNumber] = u"9410123412341234"_s;
             c.form.box(Field::Address) = u"서울시 새주소"_s;
         },
         u"account_no"_s, u"9410123412341234"_s},
        {"cash receipt from 9",
         [](CardForm& c) {
             c.form.combo(Combo::ReceiptKind) = {u"현금영수증"_s, u"1"_s, 1};
             c.form.box(Field::CashReceiptInfo) = u"9000000000000000"_s;
         },
         u"cash_receipt_info"_s, u"9000000000000000"_s},
        {"giro of 20 digits",
         [](CardForm& c) {
             c.form.combo(Combo::CollectionMethod) = {u"지로"_s, u"3"_s, 1};
             // Twenty digits do not fit a signed 64-bit integer, whose largest value is
             // 9223372036854775807, so the number cannot be handled as one.
             c.form.giroNo = u"12345678901234567890"_s;
         },
         u"account_name"_s, u"12345678901234567890"_s},
        {"scheduled at the column's maximum",
         [](CardForm& c) {
             // 2,147,483,647 is the largest value of a signed 32-bit INT column. The item is
             // raised to the same amount so that both agree.
             c.form.box(Field::MonthlyAmount) = u"2,147,483,647"_s;
             c.form.items = {ItemRow{u"관리비"_s, {}, u"2,147,483,647"_s, u"1"_s, u"2,147,483,647"_s}};
         },
         u"pay_monthdefault"_s, u"2147483647"_s},
    };
    for (const Saved& c : saved) {
        SCOPED_TRACE(c.name);
        t.messages.clear();
        // A new member for each case, because these saves succeed and would change the row for the
        // next one.
        const qint64 inx = addMember();
        CardForm card = cmsCard(inx);
        c.change(card);
        EXPECT_TRUE(saveCard(t.ctx, *store, card, true).saved) << t.messages.lastText().toStdString();
        EXPECT_EQ(member(c.column, inx), c.stored);
    }

    struct Refused
    {
        const char* name;
        std::function<void(CardForm&)> change;
        QString message;
        int focus;
    };
    // Each value here is past a limit, and the refusal has to come before anything is written.
    // 3,000,000,000 is more than the 2,147,483,647 an INT column can hold.
    const QList<Refused> refused = {
        {"scheduled past INT", [](CardForm& c) { c.form.box(Field::MonthlyAmount) = u"3,000,000,000"_s; },
         u"매출예정액이 잘못 되었습니다."_s, Field::MonthlyAmount},
        {"instalment total past INT",
         [](CardForm& c) {
             c.form.combo(Combo::SalesKind) = {u"할부"_s, u"3"_s, 2};
             c.form.box(Field::Agreement) = u"3,000,000,000"_s;
         },
         u"할부매출액/기간이 잘못 되었습니다."_s, Field::Agreement},
        {"receivable plus instalment total past INT",
         [](CardForm& c) {
             c.form.combo(Combo::SalesKind) = {u"할부"_s, u"3"_s, 2};
             c.form.box(Field::Unpaid) = u"1,500,000,000"_s;
             // Either amount fits by itself, but entering instalments stores their sum, and
             // 1,500,000,000 + 1,600,000,000 = 3,100,000,000 does not fit. The check therefore has
             // to look at the sum.
             c.form.box(Field::Agreement) = u"1,600,000,000"_s;
         },
         u"할부매출액/기간이 잘못 되었습니다."_s, Field::Agreement},
        {"item quantity past INT",
         [](CardForm& c) {
             c.form.items = {ItemRow{u"관리비"_s, {}, u"15,000"_s, u"3000000000"_s, u"15,000"_s}};
         },
         u"수량이 잘못되었습니다."_s, Field::CustomerName},
        {"giro 1.5",
         [](CardForm& c) {
             c.form.combo(Combo::CollectionMethod) = {u"지로"_s, u"3"_s, 1};
             // A number, but not a string of digits, so it cannot be a giro number.
             c.form.giroNo = u"1.5"_s;
         },
         u"잘못된 OCR지로 고객조회번호 입니다."_s, kGiroNoField},
    };
    // One member serves all the cases, since none of them may change it. Its receivable equals the
    // one typed in the case that tests the sum.
    const qint64 inx = addMember({{u"pay_nonpayment"_s, 1500000000}});
    for (const Refused& c : refused) {
        SCOPED_TRACE(c.name);
        t.messages.clear();
        CardForm card = cmsCard(inx);
        c.change(card);
        EXPECT_FALSE(saveCard(t.ctx, *store, card, true).saved);
        EXPECT_EQ(t.messages.lastText(), c.message);
        // These are the values addMember stored. Reading them after each refusal shows that
        // neither the amount nor the sales kind was partly saved.
        EXPECT_EQ(member(u"pay_monthdefault"_s, inx), u"15000"_s);
        EXPECT_EQ(member(u"account_divide"_s, inx), u"1"_s);
    }
}

// Consent evidence belongs to one account. When the account changes, or a new member is put on
// hold, the agreement state goes back to 0 and the member's files are removed from the store and
// from the local folder.
TEST_F(CardSaveTest, AnAccountChangeOrAHeldNewMemberEndsTheEvidence)
{
    t.session.AgreementFilesEnabled = true;
    const qint64 inx = addMember();
    const QString prefix = QString::number(inx) + u'_';
    fake.files.insert(prefix + u"004_1234567890_20260105_3.pdf"_s, 10);
    // Belongs to another member whose number merely ends in the same digits: for key 42 this is
    // 942_. It has to survive, so the number must be matched from the start of the name.
    fake.files.insert(u"9"_s + prefix + u"004_1_20260105_3.pdf"_s, 10);
    // The local copy has a different extension from the one in the store, and it must be deleted
    // all the same.
    putLocal(prefix + u"004_1234567890_20260105_3.jpg"_s);
    // Starts with the member's number but does not have the form of an evidence name, so it must
    // be left in place.
    putLocal(prefix + u"note.png"_s);
    CardForm card = cmsCard(inx);
    // The loaded value stays 1234567890, which is what makes this a change of account.
    card.form.box(Field::AccountNumber) = u"9999999999"_s;
    const CardSaveOutcome out = saveCard(t.ctx, *store, card, true);
    ASSERT_TRUE(out.saved);
    EXPECT_TRUE(out.labelReset);
    EXPECT_EQ(member(u"cms_agree_status"_s, inx), u"0"_s);
    EXPECT_EQ(fake.files.keys(), (QStringList{u"9"_s + prefix + u"004_1_20260105_3.pdf"_s}));
    EXPECT_EQ(QDir(localFolder()).entryList(QDir::Files), (QStringList{prefix + u"note.png"_s}));

    // Only the address changed: the state stays.
    t.db.ExecuteSql(u"UPDATE "_s + table(u"member_user"_s) + u" SET cms_agree_status = '1' WHERE member_inx = ?"_s,
                    {inx});
    CardForm address = cmsCard(inx);
    // The first save already stored this account, so it is now the loaded value as well; otherwise
    // the save would see another change and clear the state again.
    address.tags[Field::AccountNumber] = address.form.box(Field::AccountNumber) = u"9999999999"_s;
    address.form.box(Field::Address) = u"서울시"_s;
    ASSERT_TRUE(saveCard(t.ctx, *store, address, true).saved);
    EXPECT_EQ(member(u"cms_agree_status"_s, inx), u"1"_s);

    // A new member put on hold.
    const qint64 fresh = addMember({{u"cms_status"_s, u"0"_s}});
    fake.files.insert(QString::number(fresh) + u"_004_1_20260105_3.pdf"_s, 10);
    CardForm held = cmsCard(fresh);
    held.tags[Field::CmsStatus] = u"0"_s;
    // Status 0 together with the hold state 3 is what ends the evidence here; the account itself
    // is unchanged.
    held.form.combo(Combo::MemberState) = {u"보류"_s, u"3"_s, 2};
    ASSERT_TRUE(saveCard(t.ctx, *store, held, true).saved);
    EXPECT_EQ(member(u"cms_agree_status"_s, fresh), u"0"_s);
    // What remains is the other member's file from the start of the test.
    EXPECT_EQ(fake.files.size(), 1);
}

// Takes one member through a first upload, a replacement and a failed replacement, and a second
// member through a failed first upload. The steps build on each other: each one expects the files
// left by the one before.
TEST_F(CardSaveTest, EvidenceFirstReplacedAndFailed)
{
    t.session.AgreementFilesEnabled = true;
    const qint64 inx = addMember({{u"cms_agree_status"_s, u"0"_s}});
    // Member key, three-digit bank code, account, date and kind, in the form set up by choose().
    // The source is called scan.PDF, so its own name must not show in the stored one.
    const QString name = QString::number(inx) + u"_004_1234567890_20260105_3.pdf"_s;

    // First evidence: stored under its exact name, state 1, log line.
    CardForm first = cmsCard(inx);
    first.evidenceCaption = u"미설정"_s;
    choose(first, sourceFile(u"scan.PDF"_s));
    CardSaveOutcome out = saveCard(t.ctx, *store, first, true);
    ASSERT_TRUE(out.saved);
    EXPECT_EQ(fake.files.keys(), (QStringList{name}));
    EXPECT_TRUE(QFile::exists(platform::joinPath(localFolder(), name)));
    EXPECT_EQ(member(u"cms_agree_status"_s, inx), u"1"_s);
    EXPECT_TRUE(logLines().last().endsWith(u") 동의자료설정"_s));
    EXPECT_TRUE(out.selectionCleared);

    // Replaced after Yes: an older store file and the old local copy go, the new one stays.
    fake.files.insert(QString::number(inx) + u"_004_1234567890_20250101_1.jpg"_s, 10);
    CardForm again = cmsCard(inx);
    choose(again, sourceFile(u"other.pdf"_s));
    // A different date gives the new file a name of its own, so the checks below can tell it from
    // the one it replaces.
    again.form.evidenceDate = QDate(2026, 2, 1);
    const QString second = QString::number(inx) + u"_004_1234567890_20260201_3.pdf"_s;
    // Queued before the save, because evidence already exists and the save asks before replacing
    // it.
    t.messages.answerYes();
    ASSERT_TRUE(saveCard(t.ctx, *store, again, true).saved);
    EXPECT_EQ(fake.files.keys(), (QStringList{second}));
    EXPECT_EQ(QDir(localFolder()).entryList(QDir::Files), (QStringList{second}));
    // One local copy was deleted, the first PDF, and two files in the store: that PDF and the
    // older JPG inserted above.
    EXPECT_EQ(t.messages.lastText(), u"송신대기중이던 기존 출금동의자료 파일 1(서버:2)건 삭제후\r\n"
                                     u"새로운 출금동의자료 파일로 설정되었습니다."_s);

    // A failing replacement keeps the old evidence and its state.
    fake.uploads = false;
    CardForm failing = cmsCard(inx);
    choose(failing, sourceFile(u"third.pdf"_s));
    failing.form.evidenceDate = QDate(2026, 3, 1);
    t.messages.answerYes();
    // The card itself is still saved when the upload fails. The old files may therefore be deleted
    // only after the new one has arrived.
    ASSERT_TRUE(saveCard(t.ctx, *store, failing, true).saved);
    EXPECT_EQ(fake.files.keys(), (QStringList{second}));
    EXPECT_EQ(QDir(localFolder()).entryList(QDir::Files), (QStringList{second}));
    EXPECT_EQ(member(u"cms_agree_status"_s, inx), u"1"_s);

    // A first evidence that fails: state 0, no local copy, label reset.
    const qint64 other = addMember({{u"cms_agree_status"_s, u"0"_s}});
    CardForm lost = cmsCard(other);
    choose(lost, sourceFile(u"fourth.pdf"_s));
    // No answer is queued, as this member has no earlier evidence to replace. Uploads are still
    // switched off from the step before.
    out = saveCard(t.ctx, *store, lost, true);
    ASSERT_TRUE(out.saved);
    EXPECT_TRUE(out.labelReset);
    EXPECT_EQ(out.evidenceCaption, u"미설정"_s);
    EXPECT_EQ(member(u"cms_agree_status"_s, other), u"0"_s);
    EXPECT_TRUE(QDir(localFolder()).entryList({QString::number(other) + u"_*"_s}, QDir::Files).isEmpty());
    // Searches all the messages, because the save may show others besides this one.
    EXPECT_TRUE(t.messages.texts().contains(u"동의자료 업로드에 실패하였습니다.\r\n다시한번 설정해주시기 바랍니다."_s));
}

// Reactivating a cancelled member whose CMS registration has ended creates a new member row. The
// old row stays behind as deleted, and the rows that point to it are moved to the new number.
TEST_F(CardSaveTest, AReissueMovesTheMemberAndItsRowsToANewNumber)
{
    // Mode 2 with status 13 is the combination in which decideState asks about a reissue.
    t.session.TransferMode = u"2"_s;
    t.session.AgreementFilesEnabled = true;
    // Thirty characters leave room for just two more in a column of 32, so the note added to the
    // retired name can fit only if the name is cut.
    const QString longName = QString(30, QChar(0xAC00));
    const qint64 old = addMember({{u"`remove`"_s, u"2"_s},
                                  {u"cms_status"_s, u"13"_s},
                                  {u"client_company"_s, longName},
                                  {u"account_name"_s, QString(30, u'a')},
                                  {u"pay_nonpayment"_s, 4000}});
    const QString client = t.session.clientDatabase();
    // From here one row is added to each table that refers to the member by number, so that a
    // table the reissue forgets shows up as a row left under the old number.
    t.db.ExecuteSql(u"INSERT INTO "_s + client + u".iltable (illinkinx, ilsang) VALUES (?, 'x')"_s, {old});
    t.db.ExecuteSql(u"INSERT INTO "_s + client + u".iltable_ext (extkey, extlinkinx) VALUES (2, ?)"_s, {old});
    t.db.ExecuteSql(u"INSERT INTO "_s + client + u".pay_pross (userlink_inx, input_pay) VALUES (?, 4000)"_s, {old});
    t.db.ExecuteSql(u"INSERT INTO "_s + client + u".payadd (add_usrnum) VALUES (?)"_s, {old});
    t.db.ExecuteSql(u"INSERT INTO "_s + client + u".paymus (add_usrnum) VALUES (?)"_s, {old});
    t.db.ExecuteSql(u"INSERT INTO "_s + client + u".user_item (ui_perinx, ui_name) VALUES (?, 'a')"_s, {old});
    t.db.ExecuteSql(
        u"INSERT INTO virk.virinfo (vir_bank, vir_account, user_dbname, user_key) VALUES ('농협', ?, ?, ?)"_s,
        {u"79%1"_s.arg(old), t.session.ClientNumber, old});
    // Another client's account held by the same member number; the stock table
    // is shared by every test run, so that client's name is this run's own.
    const QString otherClient = u"x"_s + t.session.ClientNumber;
    // Removes what an earlier run may have left under this name, since the shared table outlives a
    // single test database.
    t.db.ExecuteSql(u"DELETE FROM virk.virinfo WHERE user_dbname = ?"_s, {otherClient});
    t.db.ExecuteSql(
        u"INSERT INTO virk.virinfo (vir_bank, vir_account, user_dbname, user_key) VALUES ('농협', ?, ?, ?)"_s,
        {u"78%1"_s.arg(old), otherClient, old});
    fake.files.insert(QString::number(old) + u"_004_1_20260105_3.pdf"_s, 10);

    CardForm card = cmsCard(old);
    // Loaded as cancelled (2), while the form keeps the active state 1 from cmsCard; this
    // difference is what starts the reissue.
    card.comboTags[Combo::MemberState] = u"2"_s;
    card.tags[Field::CmsStatus] = u"13"_s;
    // The card must show the same long names as the row, so that they do not count as edits.
    card.form.box(Field::CompanyName) = longName;
    card.form.box(Field::HolderName) = QString(30, u'a');
    card.form.box(Field::HolderMobile) = u"해당없음"_s;
    card.tags[Field::HolderMobile] = u"해당없음"_s;
    // Yes to the reissue question. With No, decideState keeps the member cancelled under its old
    // number.
    t.messages.answerYes();
    const CardSaveOutcome out = saveCard(t.ctx, *store, card, true);
    ASSERT_TRUE(out.saved);
    // The save hands back the key of the new row, which the caller needs to go on working with the
    // member.
    const qint64 fresh = out.memberKey.toLongLong();
    ASSERT_GT(fresh, old);
    // Reads as remove 1, CMS status 0, then an empty kind and an empty number between the slashes,
    // and certificate status 0: the new row starts unregistered. IFNULL is needed because CONCAT
    // returns NULL if any part is NULL.
    EXPECT_EQ(member(u"CONCAT(`remove`, cms_status, IFNULL(certificate_kind, ''), '/', certificate_number, '/', "
                     u"certificate_status)"_s,
                     fresh),
              u"10//0"_s);
    EXPECT_EQ(member(u"pay_nonpayment"_s, fresh), u"4000"_s);
    EXPECT_EQ(member(u"`remove`"_s, old), u"4"_s);
    const QString retired = member(u"client_company"_s, old);
    // The note must survive whole, so the name gives way. Going from 41 to 42 it would be "(41->42
    // 변경)", 11 characters, leaving at most 21 of the 30 in the name.
    EXPECT_LE(retired.size(), 32);
    EXPECT_TRUE(retired.endsWith(u"("_s + QString::number(old) + u"->"_s + QString::number(fresh) + u" 변경)"_s));
    EXPECT_EQ(member(u"account_name"_s, old).size(), 32);
    // For each table, no row may remain under the old number and exactly one must be under the new
    // one. iltable is checked separately, because the reissue also adds a row to it.
    for (const auto& [tableName, key] : {std::pair{u"iltable_ext"_s, u"extlinkinx"_s},
                                         {u"pay_pross"_s, u"userlink_inx"_s},
                                         {u"payadd"_s, u"add_usrnum"_s},
                                         {u"paymus"_s, u"add_usrnum"_s},
                                         {u"user_item"_s, u"ui_perinx"_s}}) {
        SCOPED_TRACE(tableName.toStdString());
        EXPECT_EQ(
            column(u"SELECT COUNT(*) FROM "_s + client + u'.' + tableName + u" WHERE "_s + key + u" = ?"_s, {old}),
            QStringList{u"0"_s});
        EXPECT_EQ(
            column(u"SELECT COUNT(*) FROM "_s + client + u'.' + tableName + u" WHERE "_s + key + u" = ?"_s, {fresh}),
            QStringList{u"1"_s});
    }
    // virk.virinfo is shared: only this client's row moves, another client's row keeps the number.
    EXPECT_EQ(column(u"SELECT COUNT(*) FROM virk.virinfo WHERE user_key = ? AND user_dbname = ?"_s,
                     {fresh, t.session.ClientNumber}),
              QStringList{u"1"_s});
    EXPECT_EQ(column(u"SELECT COUNT(*) FROM virk.virinfo WHERE user_key = ? AND user_dbname = ?"_s, {old, otherClient}),
              QStringList{u"1"_s});
    // The old history moves along, and a new row recording the change of number and state follows
    // it; ordering by ilkey keeps the two in sequence.
    EXPECT_EQ(column(u"SELECT ilsang FROM "_s + client + u".iltable WHERE illinkinx = ? ORDER BY ilkey"_s, {fresh}),
              (QStringList{u"x"_s, u"납부자번호 : ["_s + QString::number(old).rightJustified(10, u'0') + u"]->["_s
                                       + QString::number(fresh).rightJustified(10, u'0')
                                       + u"], 회원상태 : [해지]->[정상] 으로 변경"_s}));
    // The old member's evidence is deleted and not renamed to the new number.
    EXPECT_TRUE(fake.files.isEmpty());
}

} // namespace
