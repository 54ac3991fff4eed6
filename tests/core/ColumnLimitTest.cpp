#include "core/ColumnLimit.h"

#include "platform/ProgramEnd.h"
#include "core/Database.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace velto;
using core::ColumnLimit;

namespace {

// The limit counts as the server counts: each text fits the column by the
// count exactly when the strict server stores it whole, in a VARCHAR counted
// in characters and in a TEXT counted in the bytes of its character set. A
// text past the column is refused, or cut where only blanks fall off.
TEST(ColumnLimit, FitsExactlyWhatTheServerStores)
{
    test::TestDatabase t;
    ASSERT_TRUE(t.connected());
    const QString table = u"kelt_"_s + t.createClientDatabase() + u".column_limit"_s;
    t.db.ExecuteSql(u"CREATE TABLE "_s + table
                    + u" (k INT NOT NULL, v VARCHAR(4) NOT NULL DEFAULT '', x TEXT) DEFAULT CHARSET=utf8mb3"_s);
    const QString pair = u"\U0001F600"_s; // one character of two UTF-16 units
    struct Case
    {
        const char* name;
        const char* column;
        ColumnLimit limit;
        QString text;
    };
    const Case cases[] = {
        {"four Hangul", "v", ColumnLimit::characters(4), QString(4, u'가')},
        {"five Hangul", "v", ColumnLimit::characters(4), QString(5, u'가')},
        {"four Latin letters", "v", ColumnLimit::characters(4), u"abcd"_s},
        {"five Latin letters", "v", ColumnLimit::characters(4), u"abcde"_s},
        {"21,845 Hangul", "x", core::kTextColumn, QString(21845, u'가')},
        {"21,846 Hangul", "x", core::kTextColumn, QString(21846, u'가')},
        {"65,535 Latin letters", "x", core::kTextColumn, QString(65535, u'a')},
        {"65,536 Latin letters", "x", core::kTextColumn, QString(65536, u'a')},
        {"32,767 two-byte letters and one", "x", core::kTextColumn, QString(32767, u'é') + u'a'},
        {"32,768 two-byte letters", "x", core::kTextColumn, QString(32768, u'é')},
        {"21,844 Hangul and a line break of two", "x", core::kTextColumn, QString(21844, u'가') + u"\r\n"_s},
        // Past the column by a trailing line break, which the server cuts with a mere note.
        {"21,844 Hangul and four break characters", "x", core::kTextColumn, QString(21844, u'가') + u"\r\n\n\n"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString column = QString::fromLatin1(c.column);
        bool whole = false;
        try {
            t.db.ExecuteSql(u"INSERT INTO "_s + table + u" (k, "_s + column + u") VALUES (1, ?)"_s, {c.text});
            whole = t.db.QueryValue(u"SELECT "_s + column + u" FROM "_s + table).toString() == c.text;
        } catch (const platform::ProgramEnded&) {
            if (!t.db.IsOpen()) {
                ASSERT_TRUE(t.db.ConnectDatabase());
            }
        }
        EXPECT_EQ(core::fitsColumn(c.text, c.limit), whole) << core::columnSize(c.text, c.limit.unit);
        EXPECT_EQ(core::checkColumn(u"칸"_s, c.text, c.limit).ok(), whole);
        t.db.ExecuteSql(u"DELETE FROM "_s + table);
    }
    // A character beyond the Basic Multilingual Plane counts once, as the server counts characters.
    EXPECT_EQ(core::columnSize(QString(u"a"_s + pair + u"b"_s), ColumnLimit::Unit::Characters), 3);
    EXPECT_EQ(core::columnSize(pair, ColumnLimit::Unit::Bytes), 4);
}

TEST(ColumnLimit, TheRefusalNamesTheFieldAndTheLimit)
{
    EXPECT_EQ(core::columnLimitText(u"대표자"_s, ColumnLimit::characters(30)),
              u"대표자은(는) 30자까지 입력할 수 있습니다."_s);
    EXPECT_EQ(core::columnLimitText(u"상세내역"_s, core::kTextColumn),
              u"상세내역은(는) 65535Byte(한글 21845자, 영문 65535자)까지 입력할 수 있습니다."_s);
    EXPECT_EQ(core::checkColumn(u"상세내역"_s, QString(21846, u'가'), core::kTextColumn).error(),
              core::columnLimitText(u"상세내역"_s, core::kTextColumn));
    EXPECT_TRUE(core::checkColumn(u"상세내역"_s, QString(), core::kTextColumn).ok());
}

} // namespace
