/*
 * Loads member cards through loadCard and checks the resulting CardModel: box texts and tags, list
 * choices, captions and which controls are open. The fixture tests seed member rows, load them by
 * key and compare the model, so no window is needed. The fixture also supplies the surrounding
 * inputs, among them a fixed date and a cancellation date callback that records each number it is
 * asked for. Case tables cover the combinations of member state, CMS state and payment method. The
 * two plain tests at the end check small rules without a database.
 */
#include "members/card/CardLoad.h"

#include "support/TestDatabase.h"
#include "CardSeed.h"
#include "members/card/CardSearch.h"

#include <QStringList>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace velto;
using namespace velto::members;

namespace {

class CardLoadTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(t.connected()); }

    // Builds the inputs for one key. The bank list gives the positions 0 to 2, so 신한 is 2, and the
    // fixed date keeps expected values from moving with the clock.
    CardLoadInputs inputs(const QString& key)
    {
        CardLoadInputs in;
        in.key = key;
        in.settleList = shared::ReadClientCodeList(t.db, u"settleacnt"_s).valueOr({});
        in.receiptList = shared::ReadClientCodeList(t.db, u"tallysheet"_s).valueOr({});
        in.virtualBankEntries = {u"은행선택"_s, u"농협"_s, u"신한"_s};
        in.today = QDate(2026, 12, 17);
        // Gives the same text for every number and notes the number, so a test can tell whether
        // the lookup was made and where its text ends up. It captures this, so the inputs must not
        // be used after the fixture is gone.
        in.cancelDate = [this](const QString& number) {
            cancelAsked.append(number);
            return u", 은행해지일자 : 2025-03-04"_s;
        };
        return in;
    }
    // Uses EXPECT because ASSERT needs a void function. On failure the caller gets an empty model
    // and goes on to its own checks, instead of reading a result that has no value.
    CardModel load(const QString& key)
    {
        const core::Result<CardModel> m = loadCard(t.db, inputs(key));
        EXPECT_TRUE(m.ok()) << key.toStdString() << ' ' << m.error().toStdString();
        return m.ok() ? *m : CardModel{};
    }

    test::TestDatabase t;
    // Takes t, so it has to be declared after it: members are constructed in the order of
    // declaration.
    test::CardSeed seed{t};
    QStringList cancelAsked;
};

// Returns the optional itself: a control whose state was not set equals neither true nor false, so
// it cannot pass as disabled.
std::optional<bool> enabled(const CardModel& m, const QString& name)
{
    return m.lookOf(name).enabled;
}

QStringList stateTexts(const CardModel& m)
{
    QStringList out;
    for (const auto& [text, code] : m.stateEntries)
        out << text;
    return out;
}

// One table of members: what the card shows for each state and method.
TEST_F(CardLoadTest, StatesAndMethodsGiveTheirTextsTagsAndLocks)
{
    struct Case
    {
        int key;
        QVariantMap row;
        QStringList states;
        bool stateEnabled;
        bool deleteEnabled;
        bool settleEnabled;
        bool accountEnabled; // the bank list, the account and holder-number boxes
    };
    // Cases 1 and 5 differ only in the method: CMS state 6 locks all four controls under method 1
    // and none under method 10. Case 3 is locked throughout with member state 4. Case 6, a card
    // member in CMS state 3, may change the member state but has the other three closed.
    const QList<Case> cases = {
        {1,
         {{u"settle_accounts"_s, u"1"_s}, {u"remove"_s, u"1"_s}, {u"cms_status"_s, u"6"_s}},
         {u"정상"_s, u"해지"_s, u"보류"_s},
         false,
         false,
         false,
         false},
        {2,
         {{u"settle_accounts"_s, u"1"_s}, {u"remove"_s, u"2"_s}, {u"cms_status"_s, u"13"_s}},
         {u"정상"_s, u"해지"_s},
         true,
         true,
         true,
         false},
        {3,
         {{u"settle_accounts"_s, u"1"_s}, {u"remove"_s, u"4"_s}, {u"cms_status"_s, u"3"_s}},
         {u"정상"_s, u"해지"_s, u"보류"_s},
         false,
         false,
         false,
         false},
        {4,
         {{u"settle_accounts"_s, u"1"_s}, {u"remove"_s, u"1"_s}, {u"cms_status"_s, u"0"_s}},
         {u"정상"_s, u"보류"_s},
         true,
         true,
         true,
         true},
        {5,
         {{u"settle_accounts"_s, u"10"_s}, {u"remove"_s, u"1"_s}, {u"cms_status"_s, u"6"_s}},
         {u"정상"_s, u"해지"_s, u"보류"_s},
         true,
         true,
         true,
         true},
        {6,
         {{u"settle_accounts"_s, u"5"_s}, {u"remove"_s, u"1"_s}, {u"cms_status"_s, u"3"_s}},
         {u"정상"_s, u"해지"_s, u"보류"_s},
         true,
         false,
         false,
         false},
    };
    for (const Case& c : cases) {
        QVariantMap row = c.row;
        row[u"member_inx"_s] = c.key;
        row[u"username"_s] = QString(u"회원"_s + QString::number(c.key));
        seed.addMember(row);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // The list belongs to the fixture and grows with each load, so it is emptied to hold this
        // card's requests only.
        cancelAsked.clear();
        const CardModel m = load(QString::number(c.key));
        EXPECT_EQ(stateTexts(m), c.states);
        EXPECT_EQ(m.stateEnabled, c.stateEnabled);
        EXPECT_EQ(m.choice(Combo::MemberState).value, c.row[u"remove"_s].toString());
        EXPECT_EQ(enabled(m, u"scrBTN_0"_s), c.deleteEnabled);
        EXPECT_EQ(enabled(m, u"cbo1_4"_s), c.settleEnabled);
        for (const QString& name : {u"cbo1_6"_s, u"indata_23"_s, u"indata_24"_s})
            EXPECT_EQ(enabled(m, name), c.accountEnabled) << name.toStdString();
        EXPECT_EQ(m.box(Field::CmsStatus).tag, c.row[u"cms_status"_s].toString());
        // Only a cancelled member asks for its cancellation date, by its ten-digit number.
        const bool cancelled = c.row[u"cms_status"_s].toString() == u"13"_s;
        // Key 2 must be asked for as 0000000002, and just once; for the other cases the list has
        // to stay empty.
        EXPECT_EQ(cancelAsked,
                  cancelled ? QStringList{QString::number(c.key).rightJustified(10, u'0')} : QStringList{});
        EXPECT_EQ(m.box(Field::SignDate).text.endsWith(u", 은행해지일자 : 2025-03-04"_s), cancelled);
        EXPECT_TRUE(m.box(Field::SignDate).text.startsWith(u"등록일자 : "_s));
    }
    EXPECT_EQ(load(u"2"_s).box(Field::CmsStatus).text, u"해지완료"_s);
    // A card member: the card layout, the mobile box at its card place, the passbook left alone.
    const CardModel card = load(u"6"_s);
    EXPECT_EQ(card.phonePlace, PhoneBoxPlace::CardPlace);
    EXPECT_EQ(card.lookOf(u"indata_31"_s).visible, true);
    EXPECT_EQ(card.lookOf(u"indata_31"_s).enabled, false); // stored state 3
    EXPECT_EQ(card.choice(Combo::StatementText).kind, CardChoice::Kind::Untouched);
    EXPECT_EQ(card.lookOf(u"Label4_25"_s).caption, u"카 드 번 호"_s);
    EXPECT_EQ(card.lookOf(u"scrBTN_6"_s).caption, u"카드변경"_s);
    EXPECT_EQ(card.lookOf(u"indata_17"_s).width, 1185);
}

TEST_F(CardLoadTest, ValuesTurnIntoTextsAndTags)
{
    // This row gathers the conversions. A phone number of -- counts as empty, bank code 088123
    // selects 88 from its leading 088, start 2024-01 splits into year and month, end 24-12 gets
    // its century, and sign date 0 leaves the label without a date.
    seed.addMember({{u"member_inx"_s, 12},
                    {u"username"_s, u"기간회원"_s},
                    {u"ext_key"_s, u"EXT-9"_s},
                    {u"tel"_s, u"--"_s},
                    {u"account_divide"_s, u"4"_s},
                    {u"start_date"_s, u"2024-01"_s},
                    {u"p_seday"_s, u"24-12"_s},
                    {u"pay_agreement"_s, 1200000},
                    {u"pay_nonpayment"_s, 1234567},
                    {u"bank_code"_s, u"088123"_s},
                    {u"cms_printkey"_s, u"1"_s},
                    {u"signdate"_s, 0}});
    seed.addMember({{u"member_inx"_s, 13},
                    {u"username"_s, u"전화회원"_s},
                    {u"settle_accounts"_s, u"4"_s},
                    {u"bank_code"_s, u"000000"_s},
                    {u"tel"_s, QVariant()},
                    {u"cms_printkey"_s, u"9"_s}});
    // The holder name 000789 loses its zeros and becomes the lookup number 789. The account fields
    // are stored too, yet their ordinary boxes have to stay empty for this method.
    seed.addMember({{u"member_inx"_s, 14},
                    {u"username"_s, u"지로회원"_s},
                    {u"settle_accounts"_s, u"3"_s},
                    {u"bank_code"_s, u"0040000"_s},
                    {u"account_no"_s, u"123456"_s},
                    {u"account_jumin"_s, u"800101"_s},
                    {u"account_name"_s, u"000789"_s}});
    // The key may be padded: 0000000012 finds member 12, and the card shows the same ten digits as
    // payer number.
    const CardModel m = load(u"0000000012"_s);
    EXPECT_EQ(m.memberSetinx, u"0000000012"_s);
    EXPECT_EQ(m.box(Field::PayerNumber).text, u"0000000012"_s);
    EXPECT_EQ(m.box(Field::Phone).text, QString());
    EXPECT_EQ(m.box(Field::Phone).tag, QString());
    EXPECT_EQ(m.box(Field::Unpaid).text, u"1,234,567"_s);
    EXPECT_EQ(m.box(Field::Agreement).text, u"12"_s);
    EXPECT_EQ(m.box(Field::Agreement).tag, u"12"_s);
    EXPECT_EQ(m.box(Field::InstalmentBalance).text, u"0"_s);
    EXPECT_EQ(m.periodEnd, u"2024년 12월 까지"_s);
    EXPECT_EQ(m.box(Field::SignDate).text, u"등록일자 : "_s);
    EXPECT_EQ(m.choice(Combo::Bank).kind, CardChoice::Kind::ByCode);
    EXPECT_EQ(m.choice(Combo::Bank).value, u"88"_s);
    EXPECT_EQ(m.choice(Combo::StatementText).kind, CardChoice::Kind::AtPosition);
    EXPECT_EQ(m.choice(Combo::StatementText).position, 1);
    EXPECT_EQ(m.choice(Combo::StartYear).value, u"2024"_s);
    EXPECT_EQ(m.choice(Combo::StartMonth).value, u"01"_s);
    // The list from 2022 to 2031 covers both the stored start year 2024 and 2026, the year of the
    // fixed date.
    EXPECT_EQ(m.startYears.first(), 2022);
    EXPECT_EQ(m.startYears.last(), 2031);
    EXPECT_EQ(m.workLogCaption, u"◆ 고객명 : 기간회원, 납부자번호 : 0000000012 (EXT-9)"_s);

    const CardModel phone = load(u"13"_s);
    EXPECT_EQ(phone.choice(Combo::Bank).kind, CardChoice::Kind::First);
    EXPECT_EQ(phone.choice(Combo::Bank).tag, u"0"_s);
    EXPECT_EQ(phone.box(Field::Phone).text, QString()); // NULL reads as empty
    EXPECT_EQ(phone.lookOf(u"Label4_26"_s).caption, u"결제 통신사"_s);
    EXPECT_EQ(phone.lookOf(u"Shape1_56"_s).background, u"#FFFFC0"_s);

    // A giro member shows its lookup number (stored as the holder name) in the giro panel.
    const CardModel giro = load(u"14"_s);
    EXPECT_EQ(giro.giroNo.text, u"789"_s);
    EXPECT_EQ(giro.giroNo.tag, u"789"_s);
    for (int n : {Field::AccountNumber, Field::HolderNumber, Field::HolderName})
        EXPECT_EQ(giro.box(n).text, QString()) << n;
    EXPECT_EQ(giro.choice(Combo::Bank).kind, CardChoice::Kind::First);
    EXPECT_EQ(giro.lookOf(u"dataextPIC_1"_s).visible, true);
    EXPECT_EQ(giro.lookOf(u"dataextPIC_0"_s).visible, false);
}

TEST_F(CardLoadTest, EvidenceCaptionAndColourFollowItsStateAndTheCmsState)
{
    struct Case
    {
        QString agree;
        QString cms;
        QString caption;
        QString colour;
        bool buttonEnabled;
    };
    // The evidence state gives the caption, but the CMS state can still change colour and button:
    // state 1 is black and open at CMS state 3, and at 13 it keeps its caption, takes the border
    // colour and closes. Evidence state 3 is closed even at CMS state 3.
    const QList<Case> cases = {
        {u"1"_s, u"3"_s, u"설정함"_s, u"#000000"_s, true},    {u"0"_s, u"3"_s, u"미설정"_s, u"#FF0000"_s, true},
        {u"3"_s, u"3"_s, u"전송함"_s, kBorderColour, false},  {u"P"_s, u"0"_s, u"해당무"_s, kBorderColour, false},
        {u"1"_s, u"13"_s, u"설정함"_s, kBorderColour, false},
    };
    int key = 100;
    for (const Case& c : cases) {
        seed.addMember({{u"member_inx"_s, ++key}, {u"cms_agree_status"_s, c.agree}, {u"cms_status"_s, c.cms}});
        const CardModel m = load(QString::number(key));
        EXPECT_EQ(m.evidenceCaption, c.caption);
        EXPECT_EQ(m.lookOf(u"Lbl_EIstatus"_s).color, c.colour) << c.caption.toStdString();
        EXPECT_EQ(m.lookOf(u"scrBTN_7"_s).enabled, c.buttonEnabled) << c.caption.toStdString();
    }
}

TEST_F(CardLoadTest, VirtualAccountAndPayerCode)
{
    seed.addMember({{u"member_inx"_s, 21},
                    {u"virtual_bank"_s, u"신한"_s},
                    {u"virtual_no"_s, u"56200012345678"_s},
                    {u"cms_status"_s, u"3"_s}});
    seed.addAccount(u"신한"_s, u"56200012345678"_s, 21, u"벨토수취"_s, u"1"_s);
    seed.addMember({{u"member_inx"_s, 22}, {u"virtual_bank"_s, u"국민"_s}, {u"virtual_no"_s, u"11112222333"_s}});
    seed.addMember({{u"member_inx"_s, 23}, {u"virtual_bank"_s, u"우리"_s}, {u"virtual_no"_s, u"99998888777"_s}});
    t.db.ExecuteSql(u"INSERT INTO "_s + seed.clientDb + u".cmsinx_list (cl_meminx, cl_cmsinx) VALUES (21, 'A1234')"_s);

    // The stock row carries the member's bank and number, so the card selects position 2, shows
    // the account grouped as 5620-0012-345678 and labels the button 수취정보 instead of 계좌등록.
    const CardModel held = load(u"21"_s);
    EXPECT_EQ(held.virtualPosition, 2);
    EXPECT_EQ(held.virtualAccount, u"5620-0012-345678"_s);
    EXPECT_EQ(held.lookOf(u"scrBTN_5"_s).enabled, true);
    EXPECT_EQ(held.lookOf(u"scrBTN_3"_s).caption, u"수취정보"_s);
    // "N-10": the code stays unread and its button hidden.
    EXPECT_EQ(held.lookOf(u"scrBTN_9"_s).visible, false);
    EXPECT_EQ(held.box(Field::PayerCode).text, QString());

    // A bank outside the three, and one of the three the list does not hold: no account shown.
    for (const QString& key : {u"22"_s, u"23"_s}) {
        const CardModel none = load(key);
        EXPECT_EQ(none.virtualPosition, 0);
        EXPECT_EQ(none.virtualAccount, QString());
        EXPECT_EQ(none.lookOf(u"scrBTN_5"_s).enabled, false);
        EXPECT_EQ(none.lookOf(u"scrBTN_3"_s).caption, u"계좌등록"_s);
    }

    // Changing the session is enough: the same member now loads with its code from cmsinx_list and
    // with the button shown.
    t.session.PayerNumberStyle = u"A-5"_s;
    const CardModel mapped = load(u"21"_s);
    EXPECT_EQ(mapped.box(Field::PayerCode).text, u"A1234"_s);
    EXPECT_EQ(mapped.lookOf(u"scrBTN_9"_s).visible, true);
    EXPECT_EQ(mapped.lookOf(u"scrBTN_10"_s).enabled, false); // shown, not changeable (state 3)
}

TEST_F(CardLoadTest, KeysOutsideTheLoginOrWithoutARowLoadNothing)
{
    seed.addMember({{u"member_inx"_s, 31}, {u"branch_inx"_s, 1}, {u"username"_s, u"서울회원"_s}});
    seed.addMember({{u"member_inx"_s, 32}, {u"branch_inx"_s, 2}, {u"username"_s, u"부산회원"_s}});
    // With branch 1 logged in, 31 loads. Member 32 exists but belongs to branch 2, 999 has no row
    // and 12a is not a number; these three get the same message, so it does not reveal that 32
    // exists.
    t.session.BranchIndex = 1;
    EXPECT_EQ(load(u"31"_s).memberName, u"서울회원"_s);
    for (const QString& key : {u"32"_s, u"999"_s, u"12a"_s}) {
        const core::Result<CardModel> m = loadCard(t.db, inputs(key));
        EXPECT_FALSE(m.ok()) << key.toStdString();
        EXPECT_EQ(m.error(), u"조회결과가 없습니다. 다시 입력하십시오."_s);
    }
}

TEST_F(CardLoadTest, NullsInRequiredColumnsReadAsEmpty)
{
    seed.addMember({{u"member_inx"_s, 41},
                    {u"username"_s, QVariant()},
                    {u"cms_status"_s, QVariant()},
                    {u"remove"_s, QVariant()},
                    {u"settle_accounts"_s, QVariant()},
                    {u"start_date"_s, QVariant()},
                    {u"card_cancel_status"_s, u"9"_s},
                    {u"month_max"_s, QVariant()}});
    const CardModel m = load(u"41"_s);
    EXPECT_EQ(m.memberName, QString());
    // Status 9 has no text to show, so the box stays empty while its tag keeps the stored 9.
    EXPECT_EQ(m.box(Field::CardCancelStatus).text, QString());
    EXPECT_EQ(m.box(Field::CardCancelStatus).tag, u"9"_s);
    EXPECT_EQ(m.mppMax.text, QString());
    EXPECT_TRUE(m.startYears.isEmpty());
    EXPECT_EQ(m.choice(Combo::MemberState).value, QString()); // the first state entry
}

// Every pair of member state and CMS state a CMS member can stand in: the
// states the list offers, whether it may change and whether delete is open.
TEST_F(CardLoadTest, EachStatePairOpensItsOwnStatesAndDelete)
{
    const QStringList all{u"정상"_s, u"해지"_s, u"보류"_s};
    const QStringList toNormal{u"정상"_s, u"해지"_s};
    const QStringList normalOrHeld{u"정상"_s, u"보류"_s};
    struct Case
    {
        QString remove;
        QString cms;
        QStringList states;
        bool stateEnabled;
        bool deleteEnabled;
    };
    // In each pair with a locked list all three states are offered and delete is closed as well.
    // An open list depends on the pair: 1/0 offers normal and held, 2/13 normal and cancelled, 1/3
    // all three. Delete is open for 1/0, 1/2, 2/13 and 2/14; no pair with member state 3 has it.
    const QList<Case> cases = {
        {u"1"_s, u"0"_s, normalOrHeld, true, true},  {u"1"_s, u"1"_s, all, false, false},
        {u"1"_s, u"2"_s, normalOrHeld, true, true},  {u"1"_s, u"3"_s, all, true, false},
        {u"1"_s, u"6"_s, all, false, false},         {u"1"_s, u"7"_s, all, true, false},
        {u"1"_s, u"8"_s, all, true, false},          {u"1"_s, u"12"_s, all, false, false},
        {u"2"_s, u"11"_s, toNormal, true, false},    {u"2"_s, u"12"_s, all, false, false},
        {u"2"_s, u"13"_s, toNormal, true, true},     {u"2"_s, u"14"_s, toNormal, true, true},
        {u"2"_s, u"3"_s, all, false, false},         {u"3"_s, u"0"_s, normalOrHeld, true, false},
        {u"3"_s, u"1"_s, all, false, false},         {u"3"_s, u"2"_s, normalOrHeld, true, false},
        {u"3"_s, u"3"_s, normalOrHeld, true, false}, {u"3"_s, u"7"_s, normalOrHeld, true, false},
        {u"3"_s, u"8"_s, normalOrHeld, true, false}, {u"3"_s, u"6"_s, all, false, false},
    };
    int key = 100;
    for (const Case& c : cases) {
        seed.addMember({{u"member_inx"_s, ++key},
                        {u"username"_s, QString(u"회원"_s + QString::number(key))},
                        {u"settle_accounts"_s, u"1"_s},
                        {u"remove"_s, c.remove},
                        {u"cms_status"_s, c.cms}});
    }
    // Back to the start value, so that the second loop counts along with the first and each case
    // meets the member seeded for it, 101 for the first.
    key = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.remove.toStdString() + '/' + c.cms.toStdString());
        const CardModel m = load(QString::number(++key));
        EXPECT_EQ(stateTexts(m), c.states);
        EXPECT_EQ(m.stateEnabled, c.stateEnabled);
        EXPECT_EQ(enabled(m, u"scrBTN_0"_s), c.deleteEnabled);
    }
}

// Completing a cancellation by hand: support staff of a relay client, on a CMS
// member with no request under way and no newer row.
TEST(CardCancellation, CompletionIsOpenOnlyWhereNothingIsUnderWay)
{
    // The method has a space before it and the CMS state one after it; neither may change the
    // answer.
    for (const QString& cms : {u"0"_s, u"2"_s, u"3"_s, u"7"_s, u"8"_s, u"11"_s, u"13"_s, u"14"_s})
        EXPECT_TRUE(cancellationCompletionAllowed(true, u"2"_s, u" 1"_s, cms + u' ')) << cms.toStdString();
    for (const QString& cms : {u"1"_s, u"6"_s, u"12"_s, u"15"_s})
        EXPECT_FALSE(cancellationCompletionAllowed(true, u"2"_s, u"1"_s, cms)) << cms.toStdString();
    // Starting from an allowed call with CMS state 3, each of these changes one argument: no
    // support staff, transfer mode 1, or method 5. One miss is enough to refuse.
    EXPECT_FALSE(cancellationCompletionAllowed(false, u"2"_s, u"1"_s, u"3"_s));
    EXPECT_FALSE(cancellationCompletionAllowed(true, u"1"_s, u"1"_s, u"3"_s));
    EXPECT_FALSE(cancellationCompletionAllowed(true, u"2"_s, u"5"_s, u"3"_s));
}

TEST(CardPeriod, MonthsCountBothEnds)
{
    // Both end months count: 2024-01 to 24-12 is 11 months apart plus one, 2024-11 to 2025-02 is 3
    // plus one. The end may have a two-digit year, with or without the hyphen, and one that cannot
    // be read gives nullopt, not 0.
    EXPECT_EQ(periodMonths(u"2024-01"_s, u"24-12"_s), 12);
    EXPECT_EQ(periodMonths(u"2024-11"_s, u"2025-02"_s), 4);
    EXPECT_EQ(periodMonths(u"2024-03"_s, u"2403"_s), 1);
    EXPECT_EQ(periodMonths(u"2024-03"_s, u"xx"_s), std::nullopt);
    // Member state 2 and CMS state 14 combine into the one number 214, whatever spaces surround
    // them.
    EXPECT_EQ(cardStateKey(u" 2"_s, u"14 "_s), 214);
}

} // namespace
