/*
 * Checks loading, validating and saving the profile of a branch or agency login, whose row is
 * picked by the session's CompanyIndex, BranchIndex and AgencyIndex. LoadBranchInfo yields
 * optional box texts and a masked registration number, and SaveBranchInfo takes the edited texts
 * back together with that same mask. Filling the mail address, checking the boxes and judging a
 * password work on texts alone and are tested without a saved row.
 */
#include "settings/BranchProfile.h"

#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace velto;
using namespace velto::settings;

namespace {

class BranchProfileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        t.loadSchemaFile(u"dornsystem.sql"_s);
        n = QString::number(test::TestDatabase::uniqueClientNumber());
        other = QString::number(test::TestDatabase::uniqueClientNumber());
        t.session.CompanyIndex = n.toInt();
        // The same branch and agency numbers under another client come first.
        for (const QString& owner : {other, n}) {
            // brinx is 4 for both owners and only perinx tells them apart, so a lookup by branch
            // number alone would also match the other client's row.
            t.db.ExecuteSql(u"INSERT INTO dornsystem.company_branch (brinx, perinx, id, pw, company, zipcode, address, "
                            u"addressdetail, company_acntno) VALUES (4, ?, ?, 'pass1', ?, '06236', '서울 강남구', "
                            u"'10층', '1101110123456')"_s,
                            {owner, QString(u"pfb"_s + owner), QString(u"지사"_s + owner)});
            t.db.ExecuteSql(u"INSERT INTO dornsystem.company_agency (aginx, rootinx, rootbrinx, id, pw, company) "
                            u"VALUES (4, ?, 4, ?, 'agpass', ?)"_s,
                            {owner, QString(u"pfa"_s + owner), QString(u"대리점"_s + owner)});
        }
    }
    // The rows live in the fixed dornsystem schema, so they are removed by their own ids; TearDown
    // runs even after a failed ASSERT.
    void TearDown() override
    {
        for (const QString& owner : {n, other}) {
            t.db.ExecuteSql(u"DELETE FROM dornsystem.company_branch WHERE id = ?"_s, {QString(u"pfb"_s + owner)});
            t.db.ExecuteSql(u"DELETE FROM dornsystem.company_agency WHERE id = ?"_s, {QString(u"pfa"_s + owner)});
        }
    }
    QString branchColumn(const QString& column, const QString& owner)
    {
        // IFNULL returns the word NULL, so a test can tell an unset column from an empty one. The
        // column name is joined into the SQL text and must be a plain identifier.
        return t.db
            .QueryValue(u"SELECT IFNULL("_s + column + u", 'NULL') FROM dornsystem.company_branch WHERE perinx = ?"_s,
                        {owner})
            .toString();
    }
    ProfileTexts texts(const LoadedProfile& p)
    {
        ProfileTexts out;
        for (int i = 0; i < kProfileBoxes; ++i)
            out[i] = p.boxes[i].value_or(QString());
        return out;
    }

    test::TestDatabase t;
    QString n;
    QString other;
};

TEST_F(BranchProfileTest, TheLoginsOwnRowIsLoadedAndSaved)
{
    t.session.BranchIndex = 4;
    t.session.AgencyIndex = 4;
    auto agency = LoadBranchInfo(t.db);
    ASSERT_TRUE(agency);
    EXPECT_EQ(agency->boxes[ProfileBox::Company].value(), u"대리점"_s + n) << "the agency row wins";
    EXPECT_EQ(agency->boxes[ProfileBox::RegistrationNumber].value(), u"*******"_s) << "NULL number";
    EXPECT_FALSE(agency->boxes[ProfileBox::Zipcode]) << "a NULL column leaves its box";

    t.session.AgencyIndex = 0;
    auto branch = LoadBranchInfo(t.db);
    ASSERT_TRUE(branch);
    EXPECT_EQ(branch->boxes[ProfileBox::Company].value(), u"지사"_s + n);
    // The mask is the first seven characters plus seven asterisks, whatever the length: the 13
    // digits show as 14 characters, and a NULL number as asterisks alone.
    EXPECT_EQ(branch->boxes[ProfileBox::RegistrationNumber].value(), u"1101110*******"_s);
    // The NULL mail block shows the business address, and saving stores it there.
    EXPECT_EQ(branch->boxes[ProfileBox::MailAddress].value(), u"서울 강남구"_s);
    ProfileTexts boxes = texts(*branch);
    boxes[ProfileBox::Company] = u"새 지사"_s;
    // The registration box still equals the mask passed alongside it, so the stored number is
    // kept; the save further down sends a different text, and that one is written.
    SaveBranchInfo(t.db, boxes, branch->maskedRegistration);
    EXPECT_EQ(branchColumn(u"company"_s, n), u"새 지사"_s);
    EXPECT_EQ(branchColumn(u"accept_address"_s, n), u"서울 강남구"_s);
    EXPECT_EQ(branchColumn(u"company_acntno"_s, n), u"1101110123456"_s) << "the mask is not a number";
    EXPECT_EQ(branchColumn(u"company"_s, other), u"지사"_s + other) << "another client's branch 4";
    EXPECT_EQ(branchColumn(u"accept_address"_s, other), u"NULL"_s);

    boxes[ProfileBox::RegistrationNumber] = u"2202220123456"_s;
    SaveBranchInfo(t.db, boxes, branch->maskedRegistration);
    EXPECT_EQ(branchColumn(u"company_acntno"_s, n), u"2202220123456"_s);

    t.session.BranchIndex = 0;
    EXPECT_FALSE(LoadBranchInfo(t.db)) << "a head office has no row here";
}

TEST_F(BranchProfileTest, EmptyMailBoxesTakeTheBusinessAddress)
{
    ProfileTexts boxes;
    boxes[ProfileBox::Zipcode] = u" 06236 "_s;
    boxes[ProfileBox::Address] = u"주소"_s;
    boxes[ProfileBox::AddressDetail] = u"상세"_s;
    boxes[ProfileBox::MailZipcode] = u"  "_s;
    // Taking over trims: " 06236 " arrives without its blanks, and a mail box holding only blanks
    // counts as empty.
    fillMailFromBusiness(boxes);
    EXPECT_EQ(boxes[ProfileBox::MailZipcode], u"06236"_s);
    EXPECT_EQ(boxes[ProfileBox::MailAddressDetail], u"상세"_s);
    boxes[ProfileBox::MailAddress] = u"다른 곳"_s;
    boxes[ProfileBox::MailZipcode].clear();
    fillMailFromBusiness(boxes);
    EXPECT_TRUE(boxes[ProfileBox::MailZipcode].isEmpty()) << "one box filled: nothing is taken";
}

TEST_F(BranchProfileTest, PhonesAndMailsAreChecked)
{
    struct Case
    {
        int box;
        QString text;
        int refusedBox;
        QString message;
    };
    // Each case fills one box of an otherwise empty profile, so empty boxes have to pass too, and
    // -1 means accepted. Only the characters of a phone number are checked, which is why "---"
    // passes. The length case uses 31 characters, one more than the limit.
    const Case cases[] = {
        {11, u"02-555-0101"_s, -1, {}},
        {11, u"---"_s, -1, {}},
        {11, u"(02)555"_s, 11, u"대표전화번호는 숫자와 '-' 만 사용가능합니다."_s},
        {12, u"02 555"_s, 12, u"대표팩스번호는 숫자와 '-' 만 사용가능합니다."_s},
        {13, u"010.1234"_s, 13, u"대표휴대전화는 숫자와 '-' 만 사용가능합니다."_s},
        {6, u"06-2a"_s, 6, u"우편번호는 숫자와 '-' 만 사용가능합니다."_s},
        {14, u"x"_s, 14, u"우편물수령지 우편번호는 숫자와 '-' 만 사용가능합니다."_s},
        {19, u"010/1"_s, 19, u"담당자휴대전화는 숫자와 - 만 사용가능합니다."_s},
        {17, u"a@bcom"_s, 17, u"잘못된 이메일 형식 입니다."_s},
        {20, u"cms@velto.example"_s, -1, {}},
        {3, QString(31, u'가'), 3, u"대표자은(는) 30자까지 입력할 수 있습니다."_s},
    };
    for (const Case& c : cases) {
        ProfileTexts boxes;
        boxes[c.box] = c.text;
        const ProfileRefusal r = checkProfile(t.ctx.messages(), boxes);
        EXPECT_EQ(r.box, c.refusedBox) << c.text.toStdString();
        EXPECT_EQ(r.message, c.message) << c.text.toStdString();
    }
    // A special character asks first; No ends the save without a message of its own.
    ProfileTexts boxes;
    boxes[17] = u"a_b@velto.example"_s;
    t.messages.answerNo();
    const ProfileRefusal declined = checkProfile(t.ctx.messages(), boxes);
    EXPECT_EQ(declined.box, 17);
    EXPECT_TRUE(declined.message.isEmpty());
    // The recorder was not cleared after the cases above, so a single entry also shows that their
    // refusals were returned without being shown.
    EXPECT_EQ(t.messages.entries().size(), 1);
}

TEST_F(BranchProfileTest, PasswordRulesAndTheStoredForm)
{
    // There are three kinds of answer: a text to show, an empty text when the password is
    // unchanged, and nullopt when the new one can be stored. Blanks alone count as no password.
    EXPECT_EQ(passwordRefusal(u"  "_s, u"pass1"_s), u"비밀번호를 입력하십시오."_s);
    EXPECT_EQ(passwordRefusal(u"pass한"_s, u"pass1"_s), u"비밀번호는 숫자,영문자만 사용 가능합니다."_s);
    EXPECT_EQ(passwordRefusal(u"pa_ss"_s, u"pass1"_s), u"비밀번호는 숫자,영문자만 사용 가능합니다."_s);
    EXPECT_EQ(passwordRefusal(u"pass1"_s, u"pass1"_s), QString()) << "unchanged: nothing to do";
    EXPECT_EQ(passwordRefusal(u"p2"_s, u"pass1"_s), std::nullopt) << "no minimum length";

    t.session.BranchIndex = 4;
    // Only BranchIndex is set here, not AgencyIndex, so the branch row is the one written; the
    // surrounding blanks are dropped before storing.
    changeProfilePassword(t.db, u" newpass9 "_s);
    EXPECT_EQ(branchColumn(u"pw"_s, n), u"newpass9"_s);
    EXPECT_EQ(branchColumn(u"pw"_s, other), u"pass1"_s);
}

} // namespace
