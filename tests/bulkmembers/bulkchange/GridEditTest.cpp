/*
 * Tests the member grid editor from cursor moves and cell texts through staging to the write-back
 * on the server. The plain functions run against tables of cases. The database tests seed members,
 * read them with readEditorRows, turn the cells into typed rows with stageEditorRows and pass
 * those to applyEditorRows. Staging takes all rows or none, so applying follows only when
 * refused() is false.
 */
#include "bulkmembers/bulkchange/GridEdit.h"

#include "core/Recordset.h"
#include "support/NumberValues.h"
#include "../../members/search/MemberSeed.h"
#include "bulkmembers/bulkchange/MemberSelection.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace velto;
using namespace velto::bulkmembers;

namespace {

// Enter follows the chosen direction and wraps, while the Up and Down keys ignore that choice and
// stop at the edges. With rows = 6 the data rows are 1 to 5. Enter moving right from {5, 18}
// returns to {5, 1} in the same row, but Enter moving down from {5, 4} wraps to {1, 4}.
TEST(GridEditTest, TheEditorMovesAsItsKeyAndChoiceSay)
{
    using K = EditorKey;
    using M = EnterMove;
    // rows and cols as the grid counts them: header row 0, key column 0.
    const struct
    {
        const char* what;
        K key;
        M move;
        GridCell from;
        int rows;
        GridCell to;
    } cases[] = {
        {"우측: next column", K::Enter, M::Right, {3, 4}, 6, {3, 5}},
        {"우측: last column to the next row's first", K::Enter, M::Right, {3, 18}, 6, {4, 1}},
        {"우측: last cell back to its row's first", K::Enter, M::Right, {5, 18}, 6, {5, 1}},
        {"아래: next row", K::Enter, M::Down, {3, 4}, 6, {4, 4}},
        {"아래: last row to row 1", K::Enter, M::Down, {5, 4}, 6, {1, 4}},
        {"아래 with a single row stays", K::Enter, M::Down, {1, 4}, 2, {1, 4}},
        {"Up", K::Up, M::Right, {3, 4}, 6, {2, 4}},
        {"Up on the first row stays", K::Up, M::Right, {1, 4}, 6, {1, 4}},
        {"Down", K::Down, M::Down, {3, 4}, 6, {4, 4}},
        {"Down on the last row stays", K::Down, M::Right, {5, 4}, 6, {5, 4}},
        {"another key", K::Other, M::Right, {3, 4}, 6, {3, 4}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(nextEditorCell(c.key, c.move, c.from, c.rows, kEditorColumns), c.to) << c.what;
}

TEST(GridEditTest, DayCheckAndEditorTexts)
{
    // This check is not the same as the one in staging. Here an empty text gets a message and
    // "31.5" gets none, whereas stageEditorRows takes an empty day as 0 and refuses "1.5".
    const std::pair<QString, QString> days[] = {
        {u"abc"_s, u"매출/이체예정일자는 숫자만 입력하십시오."_s},
        {u""_s, u"매출/이체예정일자는 숫자만 입력하십시오."_s},
        {u"-1"_s, u"0이상의 값을 입력하십시오."_s},
        {u"32"_s, u"잘못된 매출/이체 일자 입니다."_s},
        {u"0"_s, u""_s},
        {u"31"_s, u""_s},
        {u"31.5"_s, u""_s},
    };
    for (const auto& [text, message] : days)
        EXPECT_EQ(dayCheckMessage(text), message) << text.toStdString();
    EXPECT_TRUE(isDayTitle(u"매출예정일"_s));
    EXPECT_FALSE(isDayTitle(u"상호"_s));
    EXPECT_EQ(editorText(2, u"가,나"_s), u"가,나"_s) << "상호 keeps its comma";
    EXPECT_EQ(editorText(16, u"a,b"_s), u"a,b"_s) << "비고";
    // Columns outside the free texts lose their commas, so a typed "1,000" becomes "1000" before
    // it is read as a number.
    EXPECT_EQ(editorText(kEditorInstallmentColumn, u"1,000"_s), u"1000"_s);
    EXPECT_EQ(editorText(4, u"1,5"_s), u"15"_s);
}

// Builds a row that staging accepts, with day 5 in column 4 and an empty day in column 5. It is
// padded to kEditorColumns, so a test can spoil one cell and know that this cell caused the
// refusal.
QStringList row(const QString& key)
{
    QStringList cells;
    cells << key << u"X"_s << u"가,나"_s << u"이름"_s << u"5"_s << u""_s;
    for (int i = 6; i < kEditorColumns; ++i)
        cells << QString();
    return cells;
}

TEST(GridEditTest, StagingRefusesTheFirstRowThatDoesNotFit)
{
    QStringList titles;
    for (int i = 0; i < kEditorColumns; ++i)
        titles << u"T"_s + QString::number(i);
    // Refusal messages quote the column's title, so the columns spoiled below with an exact
    // message need real ones.
    titles[3] = u"고객명"_s;
    titles[5] = u"이체예정일"_s;
    titles[13] = u"전화"_s;
    const StagedRows ok = stageEditorRows({row(u"0000000012"_s)}, titles);
    ASSERT_FALSE(ok.refused());
    ASSERT_EQ(ok.rows.size(), 1);
    ASSERT_EQ(ok.rows[0].size(), 18);
    // The key is staged as a number, so the leading zeros of "0000000012" are gone. A refusal
    // message still shows the padded form.
    EXPECT_EQ(ok.rows[0][0].toLongLong(), 12);
    EXPECT_EQ(ok.rows[0][2].toString(), u"가,나"_s);
    EXPECT_EQ(ok.rows[0][5].toInt(), 0) << "an empty day is staged as 0";

    const auto refusal = [&](int r, int col, const QString& text) {
        QList<QStringList> rows{row(u"0000000001"_s), row(u"0000000002"_s), row(u"0000000003"_s)};
        rows[r][col] = text;
        const StagedRows s = stageEditorRows(rows, titles);
        EXPECT_EQ(s.rows.isEmpty(), s.refused()) << "all rows or none";
        return s.message;
    };
    EXPECT_EQ(
        refusal(1, 5, u"abc"_s),
        u"2번째 줄(납부자번호 0000000002)의 이체예정일 값이 잘못되었습니다. (0 ~ 31 사이의 숫자만 입력하십시오.)"_s);
    EXPECT_TRUE(refusal(2, 5, u"32"_s).startsWith(u"3번째 줄(납부자번호 0000000003)의 이체예정일"_s));
    EXPECT_FALSE(refusal(2, 5, u"1.5"_s).isEmpty());
    // A blank before the day is tolerated, while a fraction is refused.
    EXPECT_TRUE(refusal(2, 5, u" 31"_s).isEmpty());
    // The limit counts characters, not bytes: 32 Hangul syllables pass and the 33rd is refused.
    EXPECT_EQ(refusal(0, 3, QString(33, u'가')),
              u"1번째 줄(납부자번호 0000000001)의 고객명 내용이 너무 깁니다. (32자 이내로 입력하십시오.)"_s);
    EXPECT_TRUE(refusal(0, 3, QString(32, u'가')).isEmpty());
    EXPECT_EQ(refusal(1, 13, u"010-1234-56789"_s), QString()) << "14 characters fit";
    EXPECT_FALSE(refusal(1, 13, u"010-1234-567890"_s).isEmpty());
}

// The apply on the server: 120 rows in three batches, one joined update, the
// work table gone; rows without edits keep their values.
TEST(GridEditTest, ApplyStagesInBatchesAndWritesBackTheListedMembers)
{
    test::TestDatabase t;
    ASSERT_TRUE(t.connected());
    test::MemberSeed seed(t);
    // k % 28 gives days from 0 to 27 (member 28 gets 0, member 30 gets 2), so each seeded day
    // passes the 0 to 31 check in staging.
    for (int k = 1; k <= 120; ++k)
        seed.addMember({{u"member_inx"_s, k},
                        {u"client_company"_s, QString(u"회사"_s + QString::number(k))},
                        {u"payday"_s, k % 28},
                        {u"userdate"_s, u"20240101"_s},
                        {u"pay_monthdefault"_s, k}});
    seed.addMember({{u"member_inx"_s, 500}, {u"client_company"_s, u"밖"_s}});
    shared::SearchFilters f;
    f.memberState = shared::AllStates;
    MemberSelection sel = buildMemberSelection(t.session, f).selection;
    // Leaves out member 500, so the count of 120 below also shows that the selection's condition
    // is applied.
    sel.where.add(u"member_inx <= 120"_s);

    core::Recordset rs;
    readEditorRows(t.db, sel, rs);
    ASSERT_EQ(rs.RecordCount(), 120);
    ASSERT_EQ(rs.fieldCount(), kEditorColumns);
    // Rows arrive with the highest key first, so grid[0] is member 120. The edit below and the
    // later query for member 120 depend on that order.
    EXPECT_EQ(rs.text(0), u"0000000120"_s);
    QList<QStringList> grid;
    for (; !rs.EOF_(); rs.MoveNext()) {
        QStringList cells;
        for (int c = 0; c < kEditorColumns; ++c)
            cells << rs.text(c);
        grid.append(cells);
    }
    // The only edited cell. Its comma must come through staging and the update as part of the
    // text.
    grid[0][2] = u"가,나"_s;
    QStringList titles(kEditorColumns, u"T"_s);
    const StagedRows staged = stageEditorRows(grid, titles);
    ASSERT_FALSE(staged.refused()) << staged.message.toStdString();

    QStringList progress;
    // Counting is switched on only around the apply, so seeding and reading don't use up the limit
    // checked below.
    t.db.setStatementCounting(true);
    const EditorApply applied =
        applyEditorRows(t.db, staged.rows, [&](int done, int total) { progress << editorProgressText(done, total); });
    const int64_t statements = t.db.statementsSent();
    t.db.setStatementCounting(false);
    EXPECT_TRUE(applied.error.isEmpty());
    EXPECT_EQ(applied.staged, 120);
    // Progress is reported after each batch of 50, and the last batch holds the remaining 20.
    EXPECT_EQ(progress,
              (QStringList{u" (50 / 120 건 진행) "_s, u" (100 / 120 건 진행) "_s, u" (120 / 120 건 진행) "_s}));
    EXPECT_LE(statements, 3 + 1 + 6) << "three inserts, one update, the work table's own few";
    EXPECT_EQ(seed.keys(u"SELECT COUNT(*) FROM "_s + seed.clientDb
                        + u".member_user WHERE client_company = '가,나' AND member_inx = 120"_s),
              QList<qlonglong>{1});
    // The others keep their values, and the fields outside the seventeen stay.
    const auto kept = [&](const QString& condition) {
        // Stops at 119 because member 120 was edited. If the query returns no row, value(0) yields
        // 0 and the comparison with 119 fails.
        return seed
            .keys(u"SELECT COUNT(*) FROM "_s + seed.clientDb + u".member_user WHERE member_inx <= 119 AND "_s
                  + condition)
            .value(0);
    };
    // The cast drops the key's zero padding, so member 7 is compared with "회사7", as it was seeded.
    EXPECT_EQ(kept(u"client_company = CONCAT('회사', CAST(member_inx AS UNSIGNED))"_s), 119);
    EXPECT_EQ(kept(u"payday = member_inx % 28"_s), 119);
    EXPECT_EQ(kept(u"userdate = '20240101'"_s), 119);
    EXPECT_EQ(kept(u"pay_monthdefault = member_inx"_s), 119);
    ASSERT_TRUE(applied.workTable.startsWith(u"dornsystem.back_"_s));
    // mid(11) cuts off "dornsystem.", because information_schema keeps the schema and the table
    // name in separate columns.
    EXPECT_EQ(seed.keys(u"SELECT COUNT(*) FROM information_schema.tables WHERE table_schema = 'dornsystem' "
                        u"AND table_name = ?"_s,
                        {applied.workTable.mid(11)}),
              QList<qlonglong>{0})
        << "the work table is dropped";
}

// The number walk through the editor's day and telephone columns: each value
// is written back to the member and reads back as the editor stages it (a day
// without blanks around, an empty day as 0; a number as typed), or the staging
// is refused naming the row and the column, and nothing is written. Never a
// program end.
TEST(GridEditTest, NumberWalkOfTheDayAndNumberColumns)
{
    test::TestDatabase t;
    ASSERT_TRUE(t.connected());
    test::MemberSeed seed(t);
    seed.addMember({{u"member_inx"_s, 12}, {u"client_company"_s, u"회사"_s}, {u"payday"_s, 5}, {u"inday"_s, 5}});
    shared::SearchFilters f;
    f.memberState = shared::AllStates;
    const MemberSelection sel = buildMemberSelection(t.session, f).selection;
    QStringList titles(kEditorColumns, u"T"_s);
    // Each walked column gets its own title, so the refusal check can tell that the message names
    // the right one.
    titles[4] = u"매출예정일"_s, titles[5] = u"이체예정일"_s;
    titles[13] = u"전화"_s, titles[14] = u"팩스"_s, titles[15] = u"휴대폰"_s;
    const struct
    {
        int col;
        QString column;
        bool day;
    } boxes[] = {{4, u"payday"_s, true},
                 {5, u"inday"_s, true},
                 {13, u"tel"_s, false},
                 {14, u"fax"_s, false},
                 {15, u"private_tel"_s, false}};
    int readBack = 0;
    int refused = 0;
    for (const auto& box : boxes) {
        for (const test::NumberValue& v : test::numberValues()) {
            SCOPED_TRACE(titles[box.col].toStdString() + " " + v.name);
            core::Recordset rs;
            // Read afresh for each value, because an accepted value from the previous round is now
            // stored in the member. The other cells then hold what the database has.
            readEditorRows(t.db, sel, rs);
            ASSERT_EQ(rs.RecordCount(), 1);
            QStringList cells;
            for (int c = 0; c < kEditorColumns; ++c)
                cells << editorText(c, rs.text(c));
            const QString column =
                u"SELECT "_s + box.column + u" FROM "_s + seed.clientDb + u".member_user WHERE member_inx = 12"_s;
            // Taken before staging, so a refusal can be shown to have left the stored value alone.
            const QString before = t.db.QueryValue(column).toString();
            cells[box.col] = v.text;
            const StagedRows staged = stageEditorRows({cells}, titles);
            if (staged.refused()) {
                ++refused;
                EXPECT_TRUE(staged.message.contains(u"1번째 줄(납부자번호 0000000012)의 "_s + titles[box.col]))
                    << staged.message.toStdString();
                EXPECT_EQ(t.db.QueryValue(column).toString(), before);
                continue;
            }
            ++readBack;
            const EditorApply applied = applyEditorRows(t.db, staged.rows);
            EXPECT_TRUE(applied.error.isEmpty()) << applied.error.toStdString();
            // toLongLong() gives 0 for an empty text, which matches an empty day being staged as
            // 0, and " 31" is expected back as "31". Telephone columns must return exactly what
            // was typed.
            const QString expected = box.day ? QString::number(v.text.trimmed().toLongLong()) : v.text;
            EXPECT_EQ(t.db.QueryValue(column).toString(), expected);
        }
    }
    std::fprintf(stderr, "grid editor number walk: %d read back, %d refused\n", readBack, refused);
}

} // namespace
