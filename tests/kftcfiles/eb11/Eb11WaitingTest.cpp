#include "Eb11Fixture.h"
#include "kftcfiles/eb11/Eb11Apply.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace velto;

namespace {

TEST(Eb11WaitingTest, WaitingRowsAreJudgedAgain)
{
    test::Eb11Fixture f;
    const QString wait = u"~신청중인 회원입니다.(처리대기중)"_s;
    // A pair whose member was settled meanwhile, one still in progress, one
    // deleted, one gone, one whose account changed by hand.
    f.addMember(51, u"0880000"_s, u"111"_s, u"1"_s, u"3"_s);
    f.addMember(52, u"0880000"_s, u"111"_s, u"1"_s, u"6"_s);
    f.addMember(53, u"0880000"_s, u"111"_s, u"4"_s, u"3"_s);
    f.addMember(55, u"0880000"_s, u"999"_s, u"3"_s, u"3"_s);
    const auto row = [&](const QString& kind, const QString& user, const QString& bank, const QString& account) {
        f.t.db.ExecuteSql(u"INSERT INTO "_s + f.client
                              + u".file_ea11 (reg_date, reg_kind, user_no, bank_code, account_no, id_no, result) "
                                u"VALUES ('20260301', ?, ?, ?, ?, '700101', ?)"_s,
                          {kind, user, bank, account, wait});
    };
    row(u"1"_s, u"0000000051"_s, u"0040000"_s, u"444"_s);
    row(u"3"_s, u"0000000051"_s, u"0880000"_s, u"111"_s);
    row(u"3"_s, u"0000000052"_s, u"0880000"_s, u"111"_s);
    row(u"3"_s, u"0000000053"_s, u"0880000"_s, u"111"_s);
    row(u"3"_s, u"0000000054"_s, u"0880000"_s, u"111"_s);
    row(u"3"_s, u"0000000055"_s, u"0880000"_s, u"111"_s);
    kftcfiles::recheckWaitingEb11(f.t.db);
    const QList<QStringList> expected = {
        {u"신규처리(은행/계좌/예금주번호) 완료"_s, {}, {}},
        {u"해지 처리 완료"_s, {}, {}},
        {wait, {}, {}},
        {u"삭제된 회원입니다."_s, u"N"_s, u"A017"_s},
        {u"미등록된 회원입니다.(처리불가)"_s, u"N"_s, u"A013"_s},
        {u"해지 처리 완료"_s, {}, {}},
    };
    EXPECT_EQ(f.outcomes(u"20260301"_s), expected);
    // The registration took the removal state read at the payer's first row ("1").
    EXPECT_EQ(f.member(51), (QStringList{u"0040000"_s, u"444"_s, u"700101"_s, u"1"_s, u"3"_s, u"P"_s}));
    EXPECT_EQ(f.member(55).mid(3, 2), (QStringList{u"2"_s, u"13"_s}));
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM @C.iltable"_s), 3);
    // Nothing waits any more but the member in progress; a second run changes nothing else.
    kftcfiles::recheckWaitingEb11(f.t.db);
    EXPECT_EQ(f.outcomes(u"20260301"_s), expected);
    EXPECT_EQ(f.count(u"SELECT COUNT(*) FROM @C.iltable"_s), 3);
}

} // namespace
