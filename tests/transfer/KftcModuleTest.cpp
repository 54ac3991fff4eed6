/*
 * Checks how raw module output becomes text, records, dates and names, then how a session opens,
 * reports a failure and logs out. The first four tests call the helpers directly with literal
 * input. The fixture's tests fill a test context with login data and use a scripted module that
 * records each routine with its input bytes, so credentials and call order can be compared
 * exactly.
 */
#include "transfer/KftcModule.h"

#include "platform/Cp949.h"
#include "support/ScriptedKftcModule.h"
#include "support/TestContext.h"
#include "support/TestSecrets.h"
#include "transfer/KftcSession.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace velto::transfer {
namespace {

TEST(KftcText, CutsAtTheFirstNulAndTrimsAlsoAFullBufferWithoutNul)
{
    // The eight bytes kept are two spaces and "abcdef", so reading has to stop at the buffer's
    // size.
    KftcBuffer<8> full;
    full.assign("  abcdefghij"); // cut to the buffer: no NUL anywhere
    EXPECT_EQ(kftcText(full), u"abcdef"_s);

    KftcBuffer<32> cut;
    // The explicit length 5 keeps the leading NUL and the bytes behind it; taken as a C string,
    // the literal would end at once.
    cut.assign(QByteArray("  ") + platform::Cp949::encode(u" 완료 "_s) + QByteArray("\0junk", 5));
    EXPECT_EQ(kftcText(cut), u"완료"_s);
}

TEST(SplitKftcRecords, CountAboveTheFieldsFailsTheCall)
{
    struct Case
    {
        QString text;
        int count;
        int width;
        bool ok;
        qsizetype fields;
    };
    // A call needs count times width fields: 2 x 3 = 6 accepts six or seven fields but not five. A
    // negative count fails, while 0 succeeds with an empty list.
    const Case cases[] = {
        {u"a|b|c|d|e|f"_s, 2, 3, true, 6},
        {u"a|b|c|d|e|f|"_s, 2, 3, true, 7}, // a trailing "|" leaves one empty field over
        {u"a|b|c|d|e"_s, 2, 3, false, 0},   // would read past the end
        {u"a|b|c"_s, 3, 3, false, 0},
        {u""_s, 0, 10, true, 0},
        {u"a|b"_s, -1, 2, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString() + " count " + std::to_string(c.count));
        // The stale entry shows that the output list is replaced even when the split fails.
        QStringList fields{u"stale"_s};
        EXPECT_EQ(splitKftcRecords(c.text, c.count, c.width, fields), c.ok);
        EXPECT_EQ(fields.size(), c.fields);
    }
}

TEST(FmtKftcDate, DatesTimesAndAnythingElse)
{
    EXPECT_EQ(fmtKftcDate(u"20240105"_s), u"2024-01-05"_s);
    EXPECT_EQ(fmtKftcDate(u" 20240105093000 "_s), u"2024-01-05 09:30:00"_s);
    EXPECT_EQ(fmtKftcDate(u"2024"_s), QString());
}

TEST(KftcNames, WorkFileNamesAndPartnerIds)
{
    EXPECT_TRUE(isKftcWorkFileName("EB220105"));
    EXPECT_FALSE(isKftcWorkFileName("EB22010"));
    EXPECT_FALSE(isKftcWorkFileName("../EB2201"));
    EXPECT_FALSE(isKftcWorkFileName("eb220105"));
    EXPECT_FALSE(isKftcWorkFileName("EB140101\n")) << "anchored at the true end";
    EXPECT_FALSE(isKftcPartnerId(u"DORN000001\n"_s));
    EXPECT_TRUE(isKftcPartnerId(u"DORN000001"_s));
    // This has the ten characters of a valid id, but a digit in place of the fourth letter.
    EXPECT_FALSE(isKftcPartnerId(u"DOR0000001"_s));
    EXPECT_FALSE(isKftcPartnerId(u"DORN00001"_s));
}

class KftcSessionTest : public ::testing::Test
{
protected:
    KftcSessionTest()
    {
        m_t.session.OrgCode = u"9912345678"_s;
        m_t.session.OrgPassword = test::kTestOrgPassword;
        m_t.session.LoginId = u"kimcms"_s;
        m_t.install.kftcPartnerId = u"DORN000001"_s;
    }
    test::TestContext m_t;
    test::ScriptedKftcModule m_module;
};

TEST_F(KftcSessionTest, OpensWithTheLoginsCredentialsAndLogsOutOnce)
{
    {
        KftcSession session(m_t.ctx, m_module);
        ASSERT_TRUE(session.open());
        session.logout();
        session.logout();
    }
    // Neither the second logout() nor the end of the scope adds a call.
    ASSERT_EQ(m_module.routines(), (QStringList{u"CP_CMSInit"_s, u"CP_CMSLogout"_s}));
    const KftcCall& init = m_module.calls.first();
    ASSERT_EQ(init.inputs.size(), 6);
    EXPECT_TRUE(init.inputs[0].endsWith("morvacms/kimcms"));
    EXPECT_EQ(init.inputs[1], "9912345678");
    EXPECT_EQ(init.inputs[2], test::kTestOrgPassword.toUtf8());
    EXPECT_EQ(init.inputs[3], "");
    EXPECT_EQ(init.inputs[4], "DORN000001");
    EXPECT_EQ(init.inputs[5], "30000");
}

TEST_F(KftcSessionTest, ErrorBoxNamesTheWorkCodeAndModuleText)
{
    m_module.fail(u"CP_CMSInit"_s, 12, u"이용기관 비밀번호 오류"_s);
    KftcSession session(m_t.ctx, m_module);
    EXPECT_FALSE(session.open());
    session.showKftcError(kKftcInitWork);
    EXPECT_EQ(session.errText, u"이용기관 비밀번호 오류"_s);
    EXPECT_EQ(m_t.messages.lastText(),
              u"에러가 발생하였습니다.\n\n작업명 : 금결원 송수신 초기화\n에러코드 : 12\n"_s
              u"에러메세지 : 이용기관 비밀번호 오류\n\n금결원 파일 송수신 프로그램을 종료합니다.\n\n"_s
              u"※ 같은 에러가 여러번 발생할 경우\n에러코드와 에러메세지를 확인하신 후\n"_s
              u"도른CMS(1600-0000)로 문의주시기 바랍니다."_s);
    // The password is among the init inputs, so it must not surface in the box for a failed init.
    EXPECT_FALSE(m_t.messages.lastText().contains(test::kTestOrgPassword));
}

} // namespace
} // namespace velto::transfer
