/*
 * Checks what is handed to the workbooks before they open: the keys written into an ini section,
 * and the member list with its two heading lines. The first test builds the keys from twelve lists
 * and the session, then writes them over an ini file that already holds another section. The
 * second seeds a client database, builds the member list under several logins and writes an empty
 * list to disk. Both compare order as well as content, because the keys and lines are expected in
 * a fixed sequence.
 */
#include "bulkmembers/bulkfile/WorkbookHandOver.h"

#include "platform/Cp949.h"
#include "platform/Paths.h"
#include "core/Database.h"
#include "core/LoginIni.h"
#include "support/TestDatabase.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace velto;
using namespace velto::bulkmembers;

namespace {

// A file that can't be opened reads as "<missing>", so a comparison with it fails visibly and
// isn't confused with an empty file.
QByteArray bytesOf(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

} // namespace

TEST(WorkbookHandOver, SettingIniKeysInOrderAndOtherSectionsKept)
{
    test::TestContext t;
    t.session.TransferMode = u"2"_s;
    t.session.AccountPhoneUse = false;
    t.session.CashReceiptUse = u"0"_s;
    // Slots 5 to 10 become 관리(A) to 관리(F): i = 5 gives 'A' + 0 and i = 10 gives 'A' + 5. They come
    // back joined by commas under 추가정보.
    for (int i = 5; i <= 10; ++i)
        t.session.MemberColumnTitles[static_cast<size_t>(i)] = u"관리(%1)"_s.arg(QChar(u'A' + i - 5));
    // Twelve lists; the receipt kinds hold the cash receipt with code 3 beside a kind of code 30.
    const QStringList lists{u"본사,서울"_s,
                            u"0,5"_s,
                            u"국민,신한"_s,
                            u"004,088"_s,
                            u"CMS,무통장"_s,
                            u"1,2"_s,
                            u"월매출,수시매출,할부매출,기간매출"_s,
                            u"1,2,3,4"_s,
                            u"미발행,현금영수증,세금계산서"_s,
                            u"0,3,30"_s,
                            u"없음"_s,
                            u"0"_s};
    // The second argument is the collection kind. Kind 1 drops the cash receipt from the receipt
    // lists, while kind 3, checked further down, keeps it.
    const auto keys = importSettingKeys(lists, 1, t.session, u"농협,우리"_s);
    QStringList names;
    for (const auto& [k, v] : keys)
        names.append(k);
    EXPECT_EQ(names,
              (QStringList{u"지사"_s, u"지사코드"_s, u"대리점"_s, u"대리점코드"_s, u"은행명"_s, u"은행코드"_s,
                           u"수금방식"_s, u"수금방식코드"_s, u"매출구분"_s, u"매출구분코드"_s, u"영수처리"_s,
                           u"영수처리코드"_s, u"가상계좌은행"_s, u"추가정보"_s, u"인증방법"_s, u"인증방법코드"_s}));
    // Name and code leave their lists together. Codes are matched as whole items: "0,3,30" loses 3
    // but keeps 30, so a plain text replacement of "3" would fail here.
    EXPECT_EQ(keys[10].second, u"미발행,세금계산서"_s);
    EXPECT_EQ(keys[11].second, u"0,30"_s);
    EXPECT_EQ(keys[14].second, u"휴대번호,0"_s);
    EXPECT_EQ(keys[15].second, u"1,0"_s);
    // A giro registration keeps the cash receipt.
    EXPECT_EQ(importSettingKeys(lists, 3, t.session, {})[11].second, u"0,3,30"_s);

    const QString ini = platform::joinPath(t.folder, u"expexcel"_s, u"setting.ini"_s);
    QDir().mkpath(platform::joinPath(t.folder, u"expexcel"_s));
    QFile f(ini);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The file holds a foreign section, in CP949, before the settings are written, so the checks
    // below show that the writer adds to it and does not replace it.
    f.write(platform::Cp949::encode(u"[other]\r\nkeep=1\r\n"_s));
    // Closing flushes the buffered text to disk, where the writer has to find it.
    f.close();
    writeImportSettings(t.ctx.loginIni(), keys);
    const QString text = platform::Cp949::decode(bytesOf(ini));
    EXPECT_TRUE(text.contains(u"[other]"_s) && text.contains(u"keep=1"_s)) << text.toStdString();
    EXPECT_TRUE(text.contains(u"[privatecode]"_s));
    EXPECT_TRUE(text.contains(u"추가정보=관리(A),관리(B),관리(C),관리(D),관리(E),관리(F)"_s)) << text.toStdString();
    EXPECT_LT(text.indexOf(u"지사="_s), text.indexOf(u"인증방법코드="_s));
}

TEST(WorkbookHandOver, MemberListOfOneItemMembersInTheLoginsScope)
{
    test::TestDatabase t;
    ASSERT_TRUE(t.connected());
    const QString clientDb = u"kelt_"_s + t.createClientDatabase();
    // Members 1, 2, 3 and 7 have exactly one item and are listed. Member 4 has two items, 5 has
    // none and 6 has `remove` '4', so all three stay out. Member 2 shows that `remove` '3' is
    // still listed.
    t.runScript(u"INSERT INTO "_s + clientDb
                + u".member_user (member_inx, ext_key, username, client_company, `remove`, branch_inx) VALUES "
                  u"(1, 'B', '하나', '상사', '1', 0), (2, '', '둘', '', '3', 0), (3, 'A', '셋', '', '1', 0), "
                  u"(4, 'C', '두품목', '', '1', 0), (5, 'D', '없음', '', '1', 0), (6, 'E', '해지', '', '4', 0), "
                  u"(7, 'F', '지사', '', '1', 2)"_s);
    t.runScript(u"INSERT INTO "_s + clientDb
                + u".user_item (ui_perinx, ui_name, ui_stan, ui_pay, ui_cnt) VALUES (1, '회비', '', 10000, 1), "
                  u"(2, '회비', 'S', 5000, 2), (3, '관리비', '', 3000, 1), (4, 'x', '', 1, 1), (4, 'y', '', 1, 1), "
                  u"(6, '회비', '', 1, 1), (7, '회비', '', 1, 1)"_s);
    const MemberListFile byPayer = memberListFile(t.db, t.session, true);
    EXPECT_EQ(byPayer.lines,
              (QStringList{u"[privatecode]"_s, u"option=11"_s, u"1[S]B[S]하나[S]상사[S]회비[S][S]10000[S]1"_s,
                           u"2[S][S]둘[S][S]회비[S]S[S]5000[S]2"_s, u"3[S]A[S]셋[S][S]관리비[S][S]3000[S]1"_s,
                           u"7[S]F[S]지사[S][S]회비[S][S]1[S]1"_s}));
    // With false the list is ordered by ext_key and members without one are left out: A, B and F
    // remain, so member 3 comes first and member 2 is gone.
    const MemberListFile byKey = memberListFile(t.db, t.session, false);
    EXPECT_EQ(byKey.members, 3);
    EXPECT_TRUE(byKey.lines.at(2).startsWith(u"3[S]A[S]"_s));
    EXPECT_EQ(byKey.lines.at(1), u"option=01"_s);

    // A branch login lists its own members only; no member leaves the two first lines.
    t.session.BranchIndex = 2;
    EXPECT_EQ(memberListFile(t.db, t.session, true).members, 1);
    t.session.BranchIndex = 9;
    const MemberListFile none = memberListFile(t.db, t.session, true);
    EXPECT_EQ(none.members, 0);
    const QString path = QDir(test::tempFolder()).filePath(u"setting2.ini"_s);
    ASSERT_TRUE(writeMemberListFile(path, none.lines).ok());
    // An empty list still produces both heading lines, each ended by CR LF.
    EXPECT_EQ(bytesOf(path), QByteArray("[privatecode]\r\noption=11\r\n"));
}
