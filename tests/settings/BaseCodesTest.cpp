/*
 * Exercises adding, deleting and publishing the collection-method and receipt-kind codes kept in
 * comboload, against a client database created for each test. The rows are read first and passed
 * on to addCode or checkDeletable, whose answer is either success or the message for the operator.
 * Adding also has to respect the table as it is now and a named lock, since another computer may
 * add a code in between. The session receives the results of a rebuild or a close: SQL fragments
 * and the cash-receipt code.
 */
#include "settings/BaseCodes.h"

#include "core/Database.h"
#include "core/Recordset.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace velto;
using namespace velto::settings;

namespace {

class BaseCodesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        n = t.createClientDatabase();
        t.session.Connection = &t.db;
        client = u"kelt_"_s + n;
        // Each list gets four rows, and later tests count on their positions, such as row 3 being
        // code 11; another seed row could shift them.
        t.runScript(u"INSERT INTO "_s + client
                    + u".comboload (combodivide, combotext, combodata) VALUES "
                      u"('settleacnt', 'CMS출금', '1'), ('settleacnt', '신용카드결제', '5'), "
                      u"('settleacnt', '현금', '10'), ('settleacnt', '방문', '11'), "
                      u"('tallysheet', '미발행', '0'), ('tallysheet', '영수증', '998'), "
                      u"('tallysheet', '현금영수증', '3'), ('tallysheet', '세금계산서', '7');"_s);
    }
    QList<CodeRow> rows(CodeKind kind) { return readCodeRows(t.db, kind).valueOr({}); }
    QString add(CodeKind kind, const QString& code, const QString& name)
    {
        const auto r = addCode(t.db, kind, code, name, rows(kind));
        return r ? u"ok"_s : r.error();
    }
    void addMember(const QString& settle, const QString& tax, const QString& remove)
    {
        t.db.ExecuteSql(u"INSERT INTO "_s + client
                            + u".member_user (settle_accounts, p_tax, `remove`) VALUES (?, ?, ?)"_s,
                        {settle, tax, remove});
    }
    // Gives the position in the list because checkDeletable takes a row number, not a code; -1
    // means the code is absent.
    int rowOf(CodeKind kind, const QString& code)
    {
        const QList<CodeRow> list = rows(kind);
        for (int i = 0; i < list.size(); ++i) {
            if (list[i].code == code)
                return i;
        }
        return -1;
    }
    QString deletable(CodeKind kind, const QString& code)
    {
        const auto r = checkDeletable(t.db, kind, rows(kind), rowOf(kind, code));
        return r ? u"ok"_s : r.error();
    }

    test::TestDatabase t;
    QString n;
    QString client;
};

TEST_F(BaseCodesTest, NewCodesFollowTheRulesOfTheirList)
{
    const auto method = CodeKind::CollectionMethod;
    const auto receipt = CodeKind::ReceiptKind;
    struct Case
    {
        CodeKind kind;
        QString code;
        QString name;
        QString answer;
    };
    // The cases run in order against one table, and each accepted code stays for those after it.
    // Duplicates are judged by number: 010 and 10.7 both count as the seeded 10. The code is
    // checked before the name, so abc with an empty name gets the message about the code. The
    // range of 10 to 99 holds for collection methods; receipt kinds take -3 and 1000.
    const Case cases[] = {
        {method, u"9"_s, u"아홉"_s, u"수금코드는 10번이상을 입력 하십시요."_s},
        {method, u"100"_s, u"백"_s, u"수금코드는 99번 까지만 사용 가능합니다."_s},
        {method, u"abc"_s, u""_s, u"추가할 수금코드 입력하십시오."_s},
        {method, u""_s, u"이름"_s, u"추가할 수금코드 입력하십시오."_s},
        {method, u"12"_s, u"   "_s, u"추가할 수금방식명을 입력 하십시오."_s},
        {method, u"010"_s, u"또현금"_s, u"중복된 수금코드 입니다."_s},
        {method, u"99"_s, u"구십구"_s, u"ok"_s},
        {method, u"10.7"_s, u"또현금"_s, u"중복된 수금코드 입니다."_s},
        {method, u"12.7"_s, u"십이"_s, u"ok"_s},
        {receipt, u"x"_s, u"가"_s, u"추가할 영수처리코드 입력하십시오."_s},
        {receipt, u"20"_s, u" "_s, u"추가할 영수처리명을 입력 하십시오."_s},
        {receipt, u"998"_s, u"또영수증"_s, u"중복된 영수처리코드 입니다."_s},
        {receipt, u"-3"_s, u"음수"_s, u"ok"_s},
        {receipt, u"1000"_s, u"천"_s, u"ok"_s},
    };
    for (const Case& c : cases)
        EXPECT_EQ(add(c.kind, c.code, c.name), c.answer) << c.code.toStdString();
    // Rows 0 to 3 are seeded, 99 was added next and 12 after it, so the list follows the order of
    // adding, not the numbers.
    EXPECT_EQ(rowOf(method, u"12"_s), 5) << "10.7 and 12.7 are stored by their whole part";
    EXPECT_EQ(rowOf(method, u"99"_s), 4);
}

TEST_F(BaseCodesTest, TheTwentiethReceiptKindIsTheLast)
{
    // Starting from four rows, codes 100 to 114 bring the list to 19, and 500 makes it 20. The
    // last call has a bad code and no name, yet gets the limit message, so the count is checked
    // first.
    for (int code = 100; rows(CodeKind::ReceiptKind).size() < 19; ++code)
        ASSERT_EQ(add(CodeKind::ReceiptKind, QString::number(code), u"종류"_s), u"ok"_s);
    EXPECT_EQ(add(CodeKind::ReceiptKind, u"500"_s, u"스무번째"_s), u"ok"_s);
    EXPECT_EQ(add(CodeKind::ReceiptKind, u"x"_s, u""_s), u"20개항목 이상 추가 할 수 없습니다."_s);
}

TEST_F(BaseCodesTest, ACodeAnotherPcAddedMeanwhileIsADuplicate)
{
    // Read before the other insert, so this list lacks code 20 and only a look at the table can
    // find the duplicate.
    const QList<CodeRow> shown = rows(CodeKind::CollectionMethod);
    t.db.ExecuteSql(u"INSERT INTO "_s + client
                    + u".comboload (combodivide, combotext, combodata) VALUES ('settleacnt', '다른PC', '20')"_s);
    const auto r = addCode(t.db, CodeKind::CollectionMethod, u"20"_s, u"이쪽"_s, shown);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error(), u"중복된 수금코드 입니다."_s);
    EXPECT_EQ(t.db.QueryValue(u"SELECT COUNT(*) FROM "_s + client
                              + u".comboload WHERE combodivide = 'settleacnt' AND combodata = '20'"_s)
                  .toInt(),
              1);
}

TEST_F(BaseCodesTest, AnAddWaitsForAnotherPcsAddAndRefusesWhenItDoesNotEnd)
{
    const QList<CodeRow> shown = rows(CodeKind::CollectionMethod);
    velto::test::TestDatabase other;
    {
        // The lock has to be held from another connection, because MySQL lets the connection that
        // holds a named lock take it again. Its name uses the first session's client number, so
        // both sides compete for the same lock until the closing brace releases it.
        core::NamedLock theirs(other.db, core::NamedLock::forTable(t.session.ClientNumber, u"comboload"_s));
        ASSERT_TRUE(theirs.acquired());
        const auto r = addCode(t.db, CodeKind::CollectionMethod, u"21"_s, u"이쪽"_s, shown);
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.error(), u"다른 컴퓨터에서 코드를 추가하고 있습니다. 잠시 후 다시 하십시오."_s);
    }
    const QString count =
        u"SELECT COUNT(*) FROM "_s + client + u".comboload WHERE combodivide = 'settleacnt' AND combodata = '21'"_s;
    EXPECT_EQ(t.db.QueryValue(count).toInt(), 0);
    EXPECT_TRUE(addCode(t.db, CodeKind::CollectionMethod, u"21"_s, u"이쪽"_s, shown).ok()) << "free again";
    EXPECT_EQ(t.db.QueryValue(count).toInt(), 1);
}

TEST_F(BaseCodesTest, BuiltInAndUsedCodesStay)
{
    const auto method = CodeKind::CollectionMethod;
    const auto receipt = CodeKind::ReceiptKind;
    addMember(u"11"_s, u"7"_s, u"4"_s); // a deleted member
    addMember(u"10"_s, u"0"_s, u"1"_s);
    EXPECT_EQ(deletable(method, u"5"_s), u"신용카드결제 항목은 삭제 할 수 없는 항목 입니다."_s);
    EXPECT_EQ(deletable(method, u"10"_s), u"현금 항목은 사용중입니다.(삭제불가)."_s);
    EXPECT_EQ(deletable(method, u"11"_s), u"ok"_s) << "only a deleted member uses it";
    // The live member has receipt kind 0, yet the built-in message comes back, so that check goes
    // before the one for use.
    EXPECT_EQ(deletable(receipt, u"0"_s), u"미발행 항목은 삭제 할 수 없는 항목 입니다."_s);
    EXPECT_EQ(deletable(receipt, u"998"_s), u"영수증 항목은 삭제 할 수 없는 항목 입니다."_s);
    // Only the deleted member has receipt kind 7, and it still blocks the deletion; for collection
    // methods a deleted member does not count.
    EXPECT_EQ(deletable(receipt, u"7"_s), u"세금계산서 항목은 사용중입니다.(삭제불가)."_s);
    EXPECT_EQ(deletable(receipt, u"3"_s), u"ok"_s);

    const QList<CodeRow> list = rows(method);
    EXPECT_EQ(deleteQuestion(list[3]), u"방문 항목을 삭제 하시겠습니까?"_s);
    deleteCode(t.db, list[3]);
    EXPECT_EQ(rowOf(method, u"11"_s), -1);
}

TEST_F(BaseCodesTest, FragmentsCarryQuotedNamesAndCloseSettlesTheCashReceipt)
{
    ASSERT_EQ(add(CodeKind::CollectionMethod, u"30"_s, u"O'Neil \\ 방문"_s), u"ok"_s);
    t.session.CashReceiptCode = u"x"_s;
    ASSERT_TRUE(rebuildCodeFragments(t.db).ok());
    EXPECT_EQ(t.session.CashReceiptCode, u"x"_s) << "an edit leaves the cash-receipt code";
    // The fragment runs in a query and names the code as typed.
    const QString name = t.db.QueryValue(u"SELECT "_s + t.session.CodeCaseSql[2] + u" FROM (SELECT '30' AS "_s
                                         + u"settle_accounts) AS m"_s)
                             .toString();
    EXPECT_EQ(name, u"O'Neil \\ 방문"_s);

    ASSERT_TRUE(settleCodesOnClose(t.db).ok());
    EXPECT_EQ(t.session.CashReceiptCode, u"3"_s);
    // Moving the row from code 3 to 12 gives 999 at the next close, not 12.
    t.db.ExecuteSql(u"UPDATE "_s + client + u".comboload SET combodata = '12' WHERE combotext = '현금영수증'"_s);
    ASSERT_TRUE(settleCodesOnClose(t.db).ok());
    EXPECT_EQ(t.session.CashReceiptCode, u"999"_s);
}

} // namespace
