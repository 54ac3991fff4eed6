#include "kftcfiles/eb13/RegistrationTargets.h"

#include "../RegistrationFixture.h"
#include "kftcfiles/eb13/Eb13List.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace velto;
using test::RegistrationFixture;

namespace {

// One member table, listed or marked per road and agreement switch.
void addMembers(RegistrationFixture& f)
{
    RegistrationFixture::Member m;
    // 1: a new member with a valid mobile number and an 8-character account.
    m.inx = 1;
    m.account = u"12345678"_s;
    m.certKind = u"1"_s;
    m.certNumber = u"01012345678"_s;
    m.inday = 25;
    m.payday = 10;
    f.addMember(m);
    // 2: a 7-character account (written agreement).
    m = {};
    m.inx = 2;
    m.account = u"1234567"_s;
    f.addMember(m);
    // 3: a mobile number with a wrong prefix and a wrong bank code.
    m = {};
    m.inx = 3;
    m.certKind = u"1"_s;
    m.certNumber = u"0201234567"_s;
    m.bankCode = u"004001"_s;
    f.addMember(m);
    // 4: a cancelled member to cancel, authenticated by a wrong mobile number.
    m = {};
    m.inx = 4;
    m.remove = u"2"_s;
    m.cmsStatus = u"11"_s;
    m.certKind = u"1"_s;
    m.certNumber = u"123"_s;
    f.addMember(m);
    // 5: evidence set, in no EI13 file yet.
    m = {};
    m.inx = 5;
    m.agree = u"1"_s;
    f.addMember(m);
    // 6: a wrong bank code only.
    m = {};
    m.inx = 6;
    m.bankCode = u"004"_s;
    f.addMember(m);
    // 7: a normal member to cancel, with line breaks and a tab in its texts.
    m = {};
    m.inx = 7;
    m.cmsStatus = u"11"_s;
    m.name = u"홍\r\n길\t동"_s;
    m.account = u"1234\t5678"_s;
    f.addMember(m);
    // 8: a holder number of 7 characters.
    m = {};
    m.inx = 8;
    m.jumin = u"8001011"_s;
    f.addMember(m);
}

TEST(RegistrationTargets, ListedAndMarkedPerRoadAndAgreement)
{
    struct Case
    {
        QString mode;
        bool agreement;
        QString listed; // payer numbers in list order
        QList<QPair<int, QString>> marked;
    };
    const QString phone = u"계좌주휴대폰오류"_s;
    const QString bank = u"은행코드오류"_s;
    const QString digits = u"계좌자릿수오류 또는 예금주번호오류"_s;
    const Case cases[] = {
        {u"1"_s, false, u"1,2,5,7,8,4"_s, {{3, bank}, {6, bank}}},
        {u"1"_s, true, u"1,2,7,8,4"_s, {{3, bank}, {6, bank}}},
        {u"2"_s, false, u"1,5,7,4"_s, {{3, phone}, {6, bank}, {8, digits}}},
        {u"2"_s, true, u"1,7,4"_s, {{3, phone}, {6, bank}, {8, digits}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode.toStdString() + (c.agreement ? " with agreement files" : ""));
        RegistrationFixture f;
        f.t.session.TransferMode = c.mode;
        f.t.session.AgreementFilesEnabled = c.agreement;
        addMembers(f);
        const kftcfiles::RegistrationTargetList list = kftcfiles::loadRegistrationTargets(f.t.db);
        QStringList listed;
        for (const kftcfiles::RegistrationTarget& t : list.targets)
            listed << QString::number(t.payerNo.toLongLong());
        EXPECT_EQ(listed.join(u','), c.listed);
        for (const auto& [inx, error] : c.marked) {
            EXPECT_EQ(f.memberField(inx, u"cms_status"_s), u"2"_s) << inx;
            EXPECT_EQ(f.memberField(inx, u"cms_error"_s), error) << inx;
        }
        EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM @C.member_user WHERE cms_status = '2'"_s), c.marked.size());

        // The grid: the withdrawal day, not the transfer day; "신규" before "해지"; the road's columns.
        const bool relay = c.mode == u"2";
        ASSERT_FALSE(list.cells.isEmpty());
        EXPECT_EQ(list.cells.first().value(2), u"25"_s);
        EXPECT_EQ(list.cells.first().value(8), u"0000000001"_s);
        EXPECT_EQ(list.cells.last().value(7), u"해지"_s);
        EXPECT_EQ(list.columns.size(), relay ? 16 : 13);
        EXPECT_EQ(list.cells.first().size(), list.columns.size());
        EXPECT_EQ(list.columns.value(9).title, relay ? u"회원인증방법"_s : u"CMS에러"_s);
        if (relay) {
            EXPECT_EQ(list.cells.first().value(10), u"01012345678"_s);
        }
        // Member 7 (to cancel while normal) is listed as a new registration, its texts cleaned.
        EXPECT_EQ(f.memberField(7, u"username"_s), u"홍길동"_s);
        EXPECT_EQ(f.memberField(7, u"account_no"_s), u"12345678"_s);
        for (const kftcfiles::RegistrationTarget& t : list.targets) {
            if (t.payerNo == u"0000000007") {
                EXPECT_TRUE(t.isNew());
            }
        }
    }
}

// A deleted member is cancelled at KFTC while its registration stands there:
// on the KFTC road in the registered, withdrawn, failed and superseded states
// (and, for the request screen, one already marked to cancel); the relay
// keeps only the superseded rows. The screen's awaiting count leaves the one
// marked to cancel out.
TEST(RegistrationTargets, DeletedMembersAreCancelledWhileTheirRegistrationStands)
{
    struct Case
    {
        QString mode;
        QString listed; // payer numbers in list order
        qint64 awaiting;
    };
    const Case cases[] = {
        {u"1"_s, u"103,107,108,111,115"_s, 4},
        {u"2"_s, u"115"_s, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode.toStdString());
        RegistrationFixture f;
        f.t.session.TransferMode = c.mode;
        for (const QString& state : {u"0"_s, u"3"_s, u"7"_s, u"8"_s, u"11"_s, u"13"_s, u"15"_s}) {
            RegistrationFixture::Member m;
            m.inx = 100 + state.toInt();
            m.remove = u"4"_s;
            m.cmsStatus = state;
            f.addMember(m);
        }
        const kftcfiles::RegistrationTargetList list = kftcfiles::loadRegistrationTargets(f.t.db);
        QStringList listed;
        for (const kftcfiles::RegistrationTarget& t : list.targets) {
            listed << QString::number(t.payerNo.toLongLong());
            EXPECT_FALSE(t.isNew()) << t.payerNo.toStdString();
        }
        EXPECT_EQ(listed.join(u','), c.listed);
        EXPECT_EQ(kftcfiles::awaitingMembers(f.t.db), c.awaiting);
    }
}

} // namespace
