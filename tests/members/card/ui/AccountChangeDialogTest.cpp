// popupFrm22 through the customer card: what each mode shows, the copies of
// the current values, a refusal that keeps the dialog, and a change that the
// card and the member list follow.

#include "members/card/ui/AccountChangeDialog.h"

#include "platform/ui/FlexGrid.h"
#include "shared/WorkTables.h"
#include "export/MemberColumns.h"
#include "support/Find.h"
#include "support/Grids.h"
#include "support/TestDatabase.h"
#include "../CardSeed.h"
#include "members/card/ui/CustomerCardWindow.h"
#include "members/registration/ui/MemberFieldSet.h"
#include "members/search/ui/MemberSearchWindow.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;
using namespace velto;
using namespace velto::members;
using test::entries;
using test::find;

namespace {

// Reads the labels in index order, so an expected list must follow it: name, company, payer
// number, external key, bank or mobile number, account or card number, holder, holder number or
// expiry.
QStringList captions(AccountChangeDialog* d)
{
    QStringList out;
    for (int n = 0; n < kUsrInfoLabels; ++n)
        out << d->usrInfo(n)->text();
    return out;
}

class AccountChangeDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(t.connected());
        ASSERT_TRUE(shared::EnsureScheduleTables(t.db).ok());
        t.session.LoginId = u"head01"_s;
        t.session.CompanyStatus = u"1"_s;
        // Bank code 0040000 is what the dialog turns into code 4, which CardSeed lists as 국민은행.
        seed.addMember({{u"member_inx"_s, 7},
                        {u"username"_s, u"홍길동"_s},
                        {u"client_company"_s, u"가나상사"_s},
                        {u"ext_key"_s, u"EXT-7"_s},
                        {u"settle_accounts"_s, u"1"_s},
                        {u"cms_status"_s, u"3"_s},
                        {u"bank_code"_s, u"0040000"_s},
                        {u"account_no"_s, u"1234567890"_s},
                        {u"account_name"_s, u"홍길동"_s},
                        {u"account_jumin"_s, u"800101"_s},
                        {u"start_date"_s, u"2026-01"_s}});
        // Payment method 5 is the seeded card entry. For such a member certificate_number supplies
        // the mobile number shown and account_jumin the expiry, here 2812. No ext_key is set, so
        // that caption is expected to be empty.
        seed.addMember({{u"member_inx"_s, 8},
                        {u"username"_s, u"이카드"_s},
                        {u"client_company"_s, u"카드상사"_s},
                        {u"settle_accounts"_s, u"5"_s},
                        {u"cms_status"_s, u"7"_s},
                        {u"account_no"_s, u"1234567812345678"_s},
                        {u"account_name"_s, u"이카드"_s},
                        {u"account_jumin"_s, u"2812"_s},
                        {u"certificate_number"_s, u"01011112222"_s},
                        {u"start_date"_s, u"2026-01"_s}});
    }

    // Runs check on the dialog once the card's button has opened it modally;
    // check must close it.
    void onDialog(CustomerCardWindow& card, std::function<void(AccountChangeDialog*)> check)
    {
        // The timer has to be queued before the click: click() does not return while the modal
        // dialog is open, and the dialog's own event loop is what fires the timer.
        bool seen = false;
        QTimer::singleShot(0, &card, [&seen, check] {
            for (QWidget* window : QApplication::topLevelWidgets()) {
                if (auto* d = qobject_cast<AccountChangeDialog*>(window); d && d->isVisible()) {
                    seen = true;
                    check(d);
                    return;
                }
            }
        });
        card.scrBTN(6)->click();
        // Without this, a dialog that never opened would skip every expectation inside check and
        // the test would still pass.
        EXPECT_TRUE(seen);
    }

    // The order of these two matters: seed uses t in its constructor and again in its destructor,
    // so t must be built first and destroyed last.
    test::TestDatabase t;
    test::CardSeed seed{t};
};

TEST_F(AccountChangeDialogTest, EachModeShowsItsCaptionsBoxesAndCopies)
{
    CustomerCardWindow w(t.ctx);
    w.loadMember(u"7"_s);
    ASSERT_TRUE(w.scrBTN(6)->isEnabled());
    onDialog(w, [](AccountChangeDialog* d) {
        EXPECT_EQ(d->objectName(), u"popupFrm22"_s);
        auto* title = find<QLabel>(d, u"Label2"_s);
        EXPECT_EQ(title->text(), u"CMS 계좌변경"_s);
        EXPECT_EQ(title->property("Tag").toString(), u"CMS"_s);
        EXPECT_EQ(find<QLabel>(d, u"Label5"_s)->text(),
                  u"※ 주의 : CMS계좌정보를 변경하시면 납부자번호를 재 발급합니다."_s);
        // Each number is the suffix of a Label4_ object name, not a position on screen, and it is
        // printed on failure to show which label differs.
        const std::pair<int, QString> labels[] = {
            {0, u"고  객  명"_s},    {2, u"상       호"_s},     {1, u"납부자 번호"_s},  {3, u"외부 참조키"_s},
            {8, u"현재 계좌정보"_s}, {9, u"변경할 계좌정보"_s}, {4, u"거 래 은 행"_s},  {7, u"예금주 번호"_s},
            {26, u"거 래 은 행"_s},  {25, u"계 좌 번 호"_s},    {29, u"예 금 주 명"_s}, {24, u"예금주 번호"_s}};
        for (const auto& [n, caption] : labels)
            EXPECT_EQ(find<QLabel>(d, u"Label4_"_s + QString::number(n))->text(), caption) << n;
        EXPECT_EQ(find<QLabel>(d, u"Label4_24"_s)->toolTip(),
                  u"개인계좌인 경우 [생년월일] 6자리\r\n법인 또는 사업용 계좌인 경우 [사업자번호]"_s);
        // The payer number is the member key padded with zeros to ten digits, so key 7 reads
        // 0000000007.
        EXPECT_EQ(captions(d), (QStringList{u"홍길동"_s, u"가나상사"_s, u"0000000007"_s, u"EXT-7"_s, u"국민은행"_s,
                                            u"1234567890"_s, u"홍길동"_s, u"800101"_s}));
        EXPECT_EQ(d->usrInfo(UsrInfo::StateTag)->property("Tag").toString(), u"1"_s);
        EXPECT_EQ(d->usrInfo(UsrInfo::CmsStatusTag)->property("Tag").toString(), u"3"_s);
        EXPECT_EQ(d->usrInfo(UsrInfo::BankCodeTag)->property("Tag").toString(), u"4"_s);
        EXPECT_TRUE(d->cbo1()->isVisibleTo(d));
        // A prompt comes first, so the seeded banks start at index 1 and index 0 means nothing is
        // chosen.
        EXPECT_EQ(entries(d->cbo1()), (QStringList{u"선택"_s, u"국민은행"_s, u"농협은행"_s, u"신한은행"_s}));
        EXPECT_EQ(d->cbo1()->currentIndex(), 0);
        EXPECT_FALSE(d->indata(ChangeBox::CardMobile)->isVisibleTo(d));
        EXPECT_FALSE(find<QWidget>(d, u"Shape1_18"_s)->isVisibleTo(d));
        for (int n = 0; n < kChangeBoxes; ++n)
            EXPECT_TRUE(d->indata(n)->text().isEmpty()) << n;

        // Double-clicks: the account, holder and number go across; the bank name and the rest do nothing.
        for (int n : {0, 2, 4, 5, 6, 7})
            QTest::mouseDClick(d->usrInfo(n), Qt::LeftButton);
        EXPECT_EQ(d->indata(ChangeBox::Number)->text(), u"1234567890"_s);
        EXPECT_EQ(d->indata(ChangeBox::HolderName)->text(), u"홍길동"_s);
        EXPECT_EQ(d->indata(ChangeBox::HolderNumber)->text(), u"800101"_s);
        EXPECT_TRUE(d->indata(ChangeBox::CardMobile)->text().isEmpty());
        find<QPushButton>(d, u"scrBTN_1"_s)->click();
    });
    // The seed never sets this column, so 1 is its default, and finding it unchanged shows that
    // closing with scrBTN_1 did not retire the member.
    EXPECT_EQ(seed.member(7, u"`remove`"_s), u"1"_s);

    // The card member of a relay client that does not require the mobile number.
    t.session.TransferMode = u"2"_s;
    // Both settings are in place before the member is loaded and the dialog opened. The same card
    // window is reused, so this also covers moving from a bank member to a card member.
    t.session.AccountPhoneUse = false;
    w.loadMember(u"8"_s);
    ASSERT_TRUE(w.scrBTN(6)->isEnabled());
    onDialog(w, [](AccountChangeDialog* d) {
        auto* title = find<QLabel>(d, u"Label2"_s);
        EXPECT_EQ(title->text(), u"신용카드 변경"_s);
        EXPECT_EQ(title->property("Tag").toString(), u"신용카드"_s);
        EXPECT_EQ(find<QLabel>(d, u"Label5"_s)->text(),
                  u"※ 주의 : 신용카드정보를 변경하시면 납부자번호를 재 발급합니다."_s);
        const std::pair<int, QString> labels[] = {{8, u"현재 신용카드정보"_s}, {9, u"변경할 신용카드정보"_s},
                                                  {4, u"카드주휴대폰"_s},      {5, u"카 드 번 호"_s},
                                                  {26, u"카드주휴대폰"_s},     {29, u"카 드 주 명"_s},
                                                  {24, u"유 효 년 월"_s},      {10, u"계좌주휴대폰"_s}};
        for (const auto& [n, caption] : labels)
            EXPECT_EQ(find<QLabel>(d, u"Label4_"_s + QString::number(n))->text(), caption) << n;
        EXPECT_EQ(find<QLabel>(d, u"Label4_24"_s)->toolTip(),
                  u"입력방식(YYMM), Y:년,M:월 [예시) 카드 07/19 > 유효년월 1907 기입]"_s);
        EXPECT_EQ(captions(d), (QStringList{u"이카드"_s, u"카드상사"_s, u"0000000008"_s, QString(), u"01011112222"_s,
                                            u"1234567812345678"_s, u"이카드"_s, u"2812"_s}));
        EXPECT_FALSE(d->cbo1()->isVisibleTo(d));
        EXPECT_TRUE(d->indata(ChangeBox::CardMobile)->isVisibleTo(d));
        EXPECT_TRUE(find<QWidget>(d, u"Shape1_18"_s)->isVisibleTo(d));
        EXPECT_TRUE(find<QWidget>(d, u"Shape1_19"_s)->styleSheet().contains(u"239, 243, 247"_s));
        EXPECT_TRUE(find<QLabel>(d, u"Label4_10"_s)->styleSheet().contains(u"64, 64, 64"_s));
        // The same label that copied nothing in CMS mode holds the mobile number here, and a
        // double-click carries it to the mobile box.
        QTest::mouseDClick(d->usrInfo(UsrInfo::Bank), Qt::LeftButton);
        EXPECT_EQ(d->indata(ChangeBox::CardMobile)->text(), u"01011112222"_s);
        find<QToolButton>(d, u"img2"_s)->click();
    });
    EXPECT_EQ(seed.member(8, u"`remove`"_s), u"1"_s);
}

// Three attempts run in one dialog: no bank chosen, a letter in the holder number, then valid
// input. The change does not edit row 7 but retires it and stores a new member, which the card
// then shows.
TEST_F(AccountChangeDialogTest, AChangeShowsTheNewMemberOnTheCardAndTheListHidesTheOldRow)
{
    CustomerCardWindow w(t.ctx);
    w.loadMember(u"7"_s);
    onDialog(w, [this](AccountChangeDialog* d) {
        // A refusal keeps the dialog and the focus goes to the bank list.
        d->indata(ChangeBox::Number)->setText(u"111-222-333333"_s);
        // The bank is checked before the account number is cleaned up, so after this refusal the
        // number still has its hyphens.
        find<QPushButton>(d, u"scrBTN_0"_s)->click();
        EXPECT_EQ(t.messages.lastText(), u"출금은행을 선택 하십시오."_s);
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(d->focusWidget(), d->cbo1());
        EXPECT_EQ(d->indata(ChangeBox::Number)->text(), u"111-222-333333"_s);

        d->cbo1()->setCurrentIndex(1);
        d->indata(ChangeBox::HolderName)->setText(u"김철수"_s);
        d->indata(ChangeBox::HolderNumber)->setText(u"x750505"_s);
        find<QPushButton>(d, u"scrBTN_0"_s)->click();
        EXPECT_EQ(t.messages.lastText(), u"예금주번호는 숫자만 사용가능합니다."_s);
        // This time the hyphens are gone although the change was refused again: the number is
        // cleaned before the holder number is checked.
        EXPECT_EQ(d->indata(ChangeBox::Number)->text(), u"111222333333"_s);
        EXPECT_EQ(d->focusWidget(), d->indata(ChangeBox::HolderNumber));

        // A hyphen is tolerated where the letter x was not, so this attempt goes through.
        d->indata(ChangeBox::HolderNumber)->setText(u"750-505"_s);
        find<QPushButton>(d, u"scrBTN_0"_s)->click();
        // If the change was refused after all, the dialog must still be closed, or click() would
        // never return and the test would hang instead of failing.
        if (d->isVisible())
            d->reject();
    });
    const qint64 fresh = w.memberSetinx().toLongLong();
    // Keys 7 and 8 are taken by the seed, so a larger key proves that a new row was added. The
    // checks below depend on it, hence ASSERT.
    ASSERT_GT(fresh, 8);
    EXPECT_EQ(w.fields()->indata(Field::PayerNumber)->text(), QString::number(fresh).rightJustified(10, u'0'));
    EXPECT_EQ(w.fields()->indata(Field::AccountNumber)->text(), u"111222333333"_s);
    EXPECT_EQ(w.fields()->indata(Field::HolderName)->text(), u"김철수"_s);
    EXPECT_EQ(w.fields()->cbo1(Combo::Bank)->currentText(), u"국민은행"_s);
    // The old row stays in the table, marked by remove 4 and cms_status 15.
    EXPECT_EQ(seed.member(7, u"CONCAT(`remove`, '/', cms_status)"_s), u"4/15"_s);

    // The member list shows the new row and no longer the retired one.
    core::SessionState& s = t.session;
    // The list's columns are built from these session values, so they are set before
    // BuildMemberColumns and the search. Each case expression becomes an empty SQL literal, which
    // also replaces the one CardSeed stored at index 3.
    s.RecentMonths = {u"26-12"_s, u"26-11"_s, u"26-10"_s};
    s.CodeCaseSql = {u"''"_s, u"''"_s, u"''"_s, u"''"_s, u"''"_s, u"''"_s, u"''"_s};
    ASSERT_TRUE(exporting::BuildMemberColumns(s, {}).ok());
    MemberSearchWindow list(t.ctx);
    list.search();
    auto* grid = find<platform::FlexGrid>(list, u"MSH1"_s);
    QList<qint64> keys;
    // Row 0 is skipped as the heading, and the member key is read from the last column.
    for (int r = 1; r < grid->Rows(); ++r)
        keys << grid->TextMatrix(r, grid->Cols() - 1).toLongLong();
    EXPECT_TRUE(keys.contains(fresh));
    EXPECT_FALSE(keys.contains(7));
}

} // namespace

// The stored status moves from 7 to 3 while the dialog is open, so it no longer matches what the
// card loaded. Unlike a refused input, this closes the dialog, and nothing is saved.
TEST_F(AccountChangeDialogTest, AMemberChangedElsewhereClosesTheDialogAndTheCardKeepsIt)
{
    CustomerCardWindow w(t.ctx);
    w.loadMember(u"8"_s);
    onDialog(w, [this](AccountChangeDialog* d) {
        t.db.ExecuteSql(u"UPDATE "_s + seed.clientDb + u".member_user SET cms_status = '3' WHERE member_inx = 8"_s);
        d->indata(ChangeBox::CardMobile)->setText(u"01099990000"_s);
        d->indata(ChangeBox::Number)->setText(u"9999888877776666"_s);
        d->indata(ChangeBox::HolderName)->setText(u"이카드"_s);
        d->indata(ChangeBox::HolderNumber)->setText(u"3001"_s);
        find<QPushButton>(d, u"scrBTN_0"_s)->click();
        EXPECT_EQ(t.messages.lastText(),
                  u"본사 또는 지사에서 편집중인 회원의 CMS상태를 변경하였습니다. 재조회후 변경하십시오."_s);
        // The dialog is expected to have closed itself; the reject below only keeps a failing run
        // from blocking in the modal loop.
        EXPECT_FALSE(d->isVisible());
        if (d->isVisible())
            d->reject();
    });
    EXPECT_EQ(w.memberSetinx(), u"8"_s);
    EXPECT_EQ(seed.member(8, u"CONCAT(`remove`, '/', account_no)"_s), u"1/1234567812345678"_s);
    // Still just the two seeded members, so no replacement row was inserted before the refusal.
    EXPECT_EQ(t.db.QueryValue(u"SELECT COUNT(*) FROM "_s + seed.clientDb + u".member_user"_s).toInt(), 2);
}
