/*
 * Exercises the work-log editor straight against a seeded test database, without any window. An
 * editor is built for one of two fronts, Card or Window, and the tests show where the two differ:
 * how a period is widened and which kinds and choices are offered. Entries go through insert,
 * list, update and delete, where the listed key cell is what identifies an entry for the later
 * calls. The checks for kind and detail are separate static calls that come before a write. Extra
 * fields are saved as one row per member, with their titles rewritten on each save.
 */
#include "worklog/WorkLogEditor.h"

#include "core/Database.h"
#include "support/NumberValues.h"
#include "support/TestDatabase.h"
#include "WorkLogSeed.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace velto;
using namespace velto::worklog;

namespace {

// Keeps duplicates and order, so a case fails on wrong sorting or a doubled row as well as on a
// missing one.
QStringList dates(const QList<EntryRow>& rows)
{
    QStringList d;
    for (const EntryRow& r : rows)
        d.append(r[0]);
    return d;
}

// State, kind and detail keep their defaults, which do not narrow the list.
ListFilter period(const QDate& from, const QDate& to)
{
    ListFilter f;
    f.from = from;
    f.to = to;
    return f;
}

TEST(WorkLogEditor, ListFiltersAndPeriodsOfBothFronts)
{
    test::TestDatabase t;
    ASSERT_TRUE(t.connected());
    test::WorkLogSeed seed(t);
    // The keys of three entries are kept: the two that share a minute test the order of equal
    // dates, the first one the padded key.
    const qlonglong early = seed.entry(1, u"2024-01-01 09:00"_s, u"2"_s, u"방문"_s, u"첫 방문"_s);
    seed.entry(1, u"2024-02-29 18:30"_s, u"1"_s, u"전화"_s, u"50% 할인 안내"_s);
    const qlonglong same1 = seed.entry(1, u"2024-03-09 10:00"_s, u"2"_s, u"방문"_s, u"재방문"_s);
    const qlonglong same2 = seed.entry(1, u"2024-03-09 10:00"_s, u"3"_s, u"회원상태변경"_s, u"정상->해지"_s);
    // 23:59 on the 20th and 00:00 on the 21st lie on either side of the window's last day: the
    // first is listed for a period to 03-20, the second is not.
    seed.entry(1, u"2024-03-20 23:59"_s, u"2"_s, u"방문"_s, u"마감"_s);
    seed.entry(1, u"2024-03-21 00:00"_s, u"2"_s, u"방문"_s, u"다음날"_s);
    // Another member's entry inside the same periods; it would surface if the list were not tied
    // to the member asked for.
    seed.entry(2, u"2024-03-10 10:00"_s, u"2"_s, u"방문"_s, u"다른 회원"_s);

    WorkLogEditor card(t.db, Front::Card);
    WorkLogEditor window(t.db, Front::Window);
    struct Case
    {
        const char* name;
        WorkLogEditor* editor;
        ListFilter filter;
        QStringList dates;
    };
    // Of the six entries of member 1 in this period, four have state 2 and kind 방문; the phone call
    // and the history entry of 03-09 drop out.
    ListFilter stateKind = period(QDate(2024, 1, 1), QDate(2024, 3, 31));
    stateKind.state = 2;
    stateKind.kind = u"방문"_s;
    // The same two conditions on the window, whose first day moves back to 03-09. That lets the
    // 10:00 visit in, while the history entry of the same minute fails on its state.
    ListFilter stateKindWindow = period(QDate(2024, 3, 10), QDate(2024, 3, 20));
    stateKindWindow.state = 2;
    stateKindWindow.kind = u"방문"_s;
    // No dates are set, because detail mode ignores the period. The blanks trim to an empty text
    // that matches any detail, so state 3 alone picks the history entry.
    ListFilter detailEmpty;
    detailEmpty.byDetail = true;
    detailEmpty.detail = u"   "_s;
    detailEmpty.state = 3;
    ListFilter detailLike;
    detailLike.byDetail = true;
    detailLike.detail = u" 50%"_s;
    const QList<Case> cases = {
        {"card months January to February: whole months",
         &card,
         period(QDate(2024, 1, 15), QDate(2024, 2, 3)),
         {u"2024-02-29 18:30"_s, u"2024-01-01 09:00"_s}},
        {"window 03-10 to 03-20 starts the day before",
         &window,
         period(QDate(2024, 3, 10), QDate(2024, 3, 20)),
         {u"2024-03-20 23:59"_s, u"2024-03-09 10:00"_s, u"2024-03-09 10:00"_s}},
        {"state, kind and period together",
         &card,
         stateKind,
         {u"2024-03-21 00:00"_s, u"2024-03-20 23:59"_s, u"2024-03-09 10:00"_s, u"2024-01-01 09:00"_s}},
        {"state, kind and period on the window",
         &window,
         stateKindWindow,
         {u"2024-03-20 23:59"_s, u"2024-03-09 10:00"_s}},
        {"detail mode with an empty text: no period, the state still applies",
         &card,
         detailEmpty,
         {u"2024-03-09 10:00"_s}},
        {"detail text: % keeps its LIKE meaning, trimmed", &window, detailLike, {u"2024-02-29 18:30"_s}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dates(c.editor->listEntries(u"1"_s, c.filter)), c.dates) << c.name;

    // Equal dates: the card puts the higher key first.
    const QList<EntryRow> rows = card.listEntries(u"1"_s, period(QDate(2024, 3, 1), QDate(2024, 3, 1)));
    // The card widens 03-01 to the whole of March, giving 03-21, 03-20 and then the two entries of
    // 03-09 10:00. The guard keeps the fixed indexes 2 and 3 inside the list.
    ASSERT_GE(rows.size(), 4);
    // Cell 4 is the entry's key padded with zeros to ten digits, so key 7 reads 0000000007.
    EXPECT_EQ(rows[2][4], QString::number(same2).rightJustified(10, u'0'));
    EXPECT_EQ(rows[3][4], QString::number(same1).rightJustified(10, u'0'));
    EXPECT_EQ(rows[2][1], u"처리완료"_s) << "history entries list like any other";
    EXPECT_EQ(card.listEntries(u"1"_s, period(QDate(2024, 1, 1), QDate(2024, 1, 1))).last()[4],
              QString::number(early).rightJustified(10, u'0'));
}

TEST(WorkLogEditor, WritesByModeAndKeepsTextsAsTyped)
{
    test::TestDatabase t;
    ASSERT_TRUE(t.connected());
    test::WorkLogSeed seed(t);
    WorkLogEditor editor(t.db, Front::Window);
    // A null kind and one made of blanks are both refused, so the check looks at the trimmed text.
    for (const QString& kind : {QString(), u"   "_s})
        EXPECT_EQ(WorkLogEditor::checkKind(kind).error(), u"작업구분을 입력하십시오."_s) << kind.toStdString();
    EXPECT_TRUE(WorkLogEditor::checkKind(u"방문"_s).ok());

    // The quotes and the line break would damage a statement put together from text; reading them
    // back unchanged shows they reach the table as data.
    editor.insertEntry(u"1"_s, {QDate(2024, 3, 5), QTime(14, 7), u"2"_s, u"고객's 방문"_s, u"O'Brien 님\n재방문"_s});
    // Detail mode without a text or a state lists the member's whole log, whatever the dates.
    ListFilter all;
    all.byDetail = true;
    QList<EntryRow> rows = editor.listEntries(u"1"_s, all);
    ASSERT_EQ(rows.size(), 1);
    // The database assigns the key, so the expectation borrows cell 4 from the row itself and
    // checks the other four cells.
    EXPECT_EQ(rows[0],
              (EntryRow{u"2024-03-05 14:07"_s, u"처리중"_s, u"고객's 방문"_s, u"O'Brien 님\n재방문"_s, rows[0][4]}));
    // The padded key from the list is passed back as it stands. State code 2 was listed as 처리중,
    // and 3 now reads 처리완료.
    editor.updateEntry(rows[0][4], {QDate(2024, 3, 6), QTime(8, 0), u"3"_s, u"전화"_s, u"완료"_s});
    rows = editor.listEntries(u"1"_s, all);
    EXPECT_EQ(rows[0].mid(0, 4), (QStringList{u"2024-03-06 08:00"_s, u"처리완료"_s, u"전화"_s, u"완료"_s}));
    // An insert without a member is dropped silently. The check at the end counts the whole table,
    // since a row stored under some other member would not show in member 1's list.
    editor.insertEntry(QString(), {QDate(2024, 3, 6), QTime(8, 0), u"1"_s, u"전화"_s, QString()});
    editor.deleteEntry(rows[0][4]);
    EXPECT_TRUE(editor.listEntries(u"1"_s, all).isEmpty());
    EXPECT_EQ(t.db.QueryValue(u"SELECT COUNT(*) FROM "_s + seed.client + u".iltable"_s).toInt(), 0)
        << "without a member nothing is written";
}

// The detail column is TEXT: it holds 65,535 bytes, 21,845 Hangul syllables of
// three bytes. A longer detail is refused with the field named before anything
// is written; one that fits is stored whole, on adding and on changing alike.
TEST(WorkLogEditor, ADetailPastItsColumnIsRefusedNamingTheField)
{
    test::TestDatabase t;
    ASSERT_TRUE(t.connected());
    test::WorkLogSeed seed(t);
    WorkLogEditor editor(t.db, Front::Card);
    const QString refusal = u"상세내역은(는) 65535Byte(한글 21845자, 영문 65535자)까지 입력할 수 있습니다."_s;
    const qlonglong key = seed.entry(1, u"2024-03-01 10:00"_s, u"1"_s, u"방문"_s, u"처음"_s);
    struct Case
    {
        const char* name;
        QString detail;
        bool fits;
    };
    // The limit counts bytes, not characters: 21,844 syllables take 65,532 bytes, so three Latin
    // letters reach exactly 65,535 and a fourth goes past it.
    const Case cases[] = {
        {"21,845 Hangul", QString(21845, u'가'), true},
        {"21,846 Hangul", QString(21846, u'가'), false},
        {"65,535 Latin letters", QString(65535, u'a'), true},
        {"65,536 Latin letters", QString(65536, u'a'), false},
        {"21,844 Hangul and three letters", QString(21844, u'가') + u"abc"_s, true},
        {"21,844 Hangul and four letters", QString(21844, u'가') + u"abcd"_s, false},
    };
    // Reads the column directly, because the list trims its texts and would hide a difference at
    // the ends.
    const auto stored = [&](qlonglong k) {
        return t.db.QueryValue(u"SELECT ilsang FROM "_s + seed.client + u".iltable WHERE ilkey = ?"_s, {k}).toString();
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const core::Result<void> checked = WorkLogEditor::checkDetail(c.detail);
        EXPECT_EQ(checked.ok(), c.fits);
        EXPECT_EQ(checked.error(), c.fits ? QString() : refusal);
        // The check stands in front of the writes: a detail that fails it is never handed to
        // updateEntry or insertEntry.
        if (!c.fits)
            continue;
        const EntryInput entry{QDate(2024, 3, 5), QTime(14, 7), u"2"_s, u"전화"_s, c.detail};
        editor.updateEntry(QString::number(key), entry);
        EXPECT_EQ(stored(key), c.detail);
        editor.insertEntry(u"1"_s, entry);
        // Keys grow with each insert, so the highest one belongs to the entry just added.
        EXPECT_EQ(stored(t.db.QueryValue(u"SELECT MAX(ilkey) FROM "_s + seed.client + u".iltable"_s).toLongLong()),
                  c.detail);
    }
}

TEST(WorkLogEditor, KindListsFollowTheFrontAndFastSearch)
{
    test::TestDatabase t;
    ASSERT_TRUE(t.connected());
    test::WorkLogSeed seed(t);
    // Member 1 has one kind and member 2 two others, so a list limited to one member differs from
    // the full one.
    seed.entry(1, u"2024-03-05 14:07"_s, u"1"_s, u"전화"_s);
    seed.entry(2, u"2024-03-05 14:07"_s, u"1"_s, u"방문"_s);
    seed.entry(2, u"2024-03-05 14:07"_s, u"1"_s, u"가입상담"_s);
    t.db.ExecuteSql(u"INSERT INTO "_s + seed.client
                    + u".iltable_ext (extlinkinx, extcbo1) VALUES (1, 'VIP'), (2, '일반'), (3, '')"_s);
    // Without fast search the window offers the kinds of both members, sorted, although it was
    // asked for member 1.
    EXPECT_EQ(WorkLogEditor(t.db, Front::Window).loadLists(u"1"_s).kinds,
              (QStringList{u"가입상담"_s, u"방문"_s, u"전화"_s}));
    // With fast search on, the card narrows kinds and choices to the shown member. The window's
    // choices still come from the three members, including the empty value stored for member 3.
    t.session.FastSearchUse = u"Y"_s;
    const EditorLists own = WorkLogEditor(t.db, Front::Card).loadLists(u"1"_s);
    EXPECT_EQ(own.kinds, QStringList{u"전화"_s});
    EXPECT_EQ(own.choices[0], QStringList{u"VIP"_s});
    EXPECT_TRUE(WorkLogEditor(t.db, Front::Card).loadLists(QString()).kinds.isEmpty())
        << "no member shown yet: the card's lists stay empty";
    const EditorLists window = WorkLogEditor(t.db, Front::Window).loadLists(u"1"_s);
    EXPECT_EQ(window.choices[0], (QStringList{QString(), u"VIP"_s, u"일반"_s}));
    // The titles come from the title row created with the tables, so sixteen captions exist before
    // anyone saves their own.
    EXPECT_EQ(window.titles[0], u"정보-1"_s);
    EXPECT_EQ(window.titles[15], u"정보-16"_s);
}

TEST(WorkLogEditor, ExtraFieldsInsertThenUpdateOneRowPerMember)
{
    test::TestDatabase t;
    ASSERT_TRUE(t.connected());
    test::WorkLogSeed seed(t);
    WorkLogEditor editor(t.db, Front::Card);
    // Counts rows rather than reading values, since a second row for the same member would not
    // show in extraRow.
    const auto rowsOf = [&](int member) {
        return t.db
            .QueryValue(u"SELECT COUNT(*) FROM "_s + seed.client + u".iltable_ext WHERE extlinkinx = ?"_s, {member})
            .toInt();
    };
    std::array<QString, kExtraFields> titles;
    ExtraValues values;
    for (int i = 0; i < kExtraFields; ++i) {
        titles[static_cast<size_t>(i)] = u"항목"_s + QString::number(i + 1);
        values[static_cast<size_t>(i)] = u"값"_s + QString::number(i + 1);
    }
    // Forty characters, so the save has to cut the title to 32 for the column instead of failing.
    titles[4] = QString(40, u'가');
    // A member without a row gives an empty optional, which is how a first save differs from a
    // later one.
    EXPECT_FALSE(editor.extraRow(u"1"_s).has_value());
    ASSERT_TRUE(editor.saveExtraFields(u"1"_s, titles, values).ok());
    EXPECT_EQ(rowsOf(1), 1);
    // Index 15 is the last of the sixteen fields, so this also shows that the update reaches the
    // end of the row.
    values[15] = u"바뀐 값"_s;
    ASSERT_TRUE(editor.saveExtraFields(u"1"_s, titles, values).ok());
    EXPECT_EQ(rowsOf(1), 1) << "the second save updates";
    EXPECT_EQ((*editor.extraRow(u"1"_s))[15], u"바뀐 값"_s);
    const EditorLists lists = editor.loadLists(u"1"_s);
    EXPECT_EQ(lists.titles[0], u"항목1"_s) << "every save rewrites the titles";
    EXPECT_EQ(lists.titles[4], QString(32, u'가')) << "a title keeps to its 32 characters";

    // Another PC inserted member 2's row after this screen listed it.
    core::Database otherPc(t.ctx);
    // A second connection writes behind the editor's back, as another user's program would.
    ASSERT_TRUE(otherPc.ConnectDatabase());
    otherPc.ExecuteSql(u"INSERT INTO "_s + seed.client + u".iltable_ext (extlinkinx, ext1) VALUES (2, '다른 PC')"_s);
    otherPc.Close();
    // The save must look for the row in the table at the time of writing; relying on an earlier
    // reading would insert a second one.
    ASSERT_TRUE(editor.saveExtraFields(u"2"_s, titles, values).ok());
    EXPECT_EQ(rowsOf(2), 1) << "still one row for the member";
    // Index 4 is the first text field, ext1, which the other connection had filled with '다른 PC';
    // the later save replaces it.
    EXPECT_EQ((*editor.extraRow(u"2"_s))[4], u"값5"_s);
}

// The number walk through the work log's boxes: each value, as its box holds
// it (the extra fields and the kind cut to their columns by the box), is
// saved and reads back the same, or a missing kind is refused naming it.
// Never a program end.
TEST(WorkLogEditor, NumberWalkOfTheEntryAndExtraFields)
{
    test::TestDatabase t;
    ASSERT_TRUE(t.connected());
    test::WorkLogSeed seed(t);
    WorkLogEditor editor(t.db, Front::Window);
    std::array<QString, kExtraFields> titles;
    ListFilter all;
    all.byDetail = true;
    int readBack = 0;
    int refused = 0;
    for (const test::NumberValue& v : test::numberValues()) {
        SCOPED_TRACE(v.name);
        ExtraValues values;
        // One value fills all sixteen fields, so each choice and text column has to carry it.
        values.fill(v.text.left(kExtraLength));
        ASSERT_TRUE(editor.saveExtraFields(u"1"_s, titles, values).ok());
        EXPECT_EQ(*editor.extraRow(u"1"_s), values);

        const QString kind = v.text.left(kKindLength);
        // A value that is empty or blank as a kind ends here. It is counted as refused, must name
        // the field, and is not inserted.
        if (const core::Result<void> checked = WorkLogEditor::checkKind(kind); !checked) {
            ++refused;
            EXPECT_TRUE(checked.error().contains(u"작업구분"_s)) << checked.error().toStdString();
            continue;
        }
        ++readBack;
        // Emptied on each round, so the list holds exactly one row and the query below, which has
        // no WHERE, can only read the new entry.
        t.db.ExecuteSql(u"DELETE FROM "_s + seed.client + u".iltable"_s);
        editor.insertEntry(u"1"_s, {QDate(2024, 3, 5), QTime(14, 7), u"1"_s, kind, v.text});
        const QList<EntryRow> rows = editor.listEntries(u"1"_s, all);
        ASSERT_EQ(rows.size(), 1);
        // Stored as typed; the list shows the texts without blanks around.
        EXPECT_EQ(rows[0].mid(2, 2), (QStringList{kind.trimmed(), v.text.trimmed()}));
        // Compares kind and detail untrimmed with what was passed in: leading and trailing blanks
        // are kept in the table even though the list leaves them out.
        EXPECT_EQ(
            t.db.QueryValue(u"SELECT CONCAT(ilcombo, '|', ilsang) FROM "_s + seed.client + u".iltable"_s).toString(),
            kind + u'|' + v.text);
    }
    // The totals are just reported on stderr; no check depends on how many values were refused.
    std::fprintf(stderr, "work log number walk: %d read back, %d refused\n", readBack, refused);
}

} // namespace
