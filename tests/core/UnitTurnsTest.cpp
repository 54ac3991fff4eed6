#include "platform/EventTurns.h"
#include "platform/ProgramEnd.h"
#include "core/Database.h"
#include "support/TestDatabase.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>

using namespace Qt::StringLiterals;
using namespace velto;

namespace {

// Counts the repaints asked of it (a window's pending paint is a posted UpdateRequest).
class PaintTarget final : public QObject
{
public:
    int paints = 0;

protected:
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::UpdateRequest) {
            ++paints;
            return true;
        }
        return QObject::event(event);
    }
};

class UnitTurnsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(t.connected());
        t.createClientDatabase();
        table = t.session.clientDatabase() + u".turns"_s;
        t.runScript(u"CREATE TABLE "_s + table + u" (id INT PRIMARY KEY) ENGINE=InnoDB"_s);
    }
    qlonglong rows() { return t.db.QueryValue(u"SELECT COUNT(*) FROM "_s + table).toLongLong(); }
    void insert(int id) { t.db.ExecuteSql(u"INSERT INTO "_s + table + u" (id) VALUES (?)"_s, {id}); }

    test::TestDatabase t;
    QString table;
};

// A long step's turn inside its unit only repaints: the timer and the posted
// work (another screen's, a menu's) wait until the unit is closed, and then run.
TEST_F(UnitTurnsTest, ATurnInsideAUnitOnlyRepaints)
{
    PaintTarget window;
    bool timerRan = false;
    bool postedRan = false;
    {
        core::Transaction unit(t.db);
        insert(1);
        QTimer::singleShot(0, &window, [&] {
            timerRan = true;
            insert(2);
        });
        QMetaObject::invokeMethod(
            &window, [&] { postedRan = true; }, Qt::QueuedConnection);
        QCoreApplication::postEvent(&window, new QEvent(QEvent::UpdateRequest), Qt::LowEventPriority);
        EXPECT_TRUE(platform::eventturns::unitOpen());
        for (int i = 0; i < 3; ++i)
            platform::eventturns::take();
        EXPECT_EQ(window.paints, 1) << "the progress is painted";
        EXPECT_FALSE(timerRan);
        EXPECT_FALSE(postedRan);
        unit.commit();
    }
    EXPECT_FALSE(platform::eventturns::unitOpen());
    for (int i = 0; i < 20 && !(timerRan && postedRan); ++i)
        platform::eventturns::take();
    EXPECT_TRUE(timerRan);
    EXPECT_TRUE(postedRan);
    EXPECT_EQ(rows(), 2) << "the timer's statement ran on its own, after the unit";
}

// A statement from a nested event loop (a box or a dialog opened inside a unit,
// whose loop lets a timer of another screen run) is refused: the query core
// fails it, so it never joins the open unit. Outside a unit it runs.
TEST_F(UnitTurnsTest, AStatementFromANestedLoopIntoAnOpenUnitIsRefused)
{
    const auto fromNestedLoop = [&](const std::function<void()>& statement) {
        bool ended = false;
        QEventLoop loop;
        QTimer::singleShot(0, &loop, [&] {
            try {
                statement();
            } catch (const platform::ProgramEnded&) {
                ended = true;
            }
            loop.quit();
        });
        loop.exec();
        return ended;
    };

    EXPECT_FALSE(fromNestedLoop([&] { insert(1); })) << "no unit open: the statement runs";
    EXPECT_EQ(rows(), 1);

    const auto intruders = std::initializer_list<std::pair<const char*, std::function<void()>>>{
        {"a statement", [&] { insert(3); }},
        {"a query", [&] { (void)rows(); }},
        {"a guard of its own",
         [&] {
             core::Transaction theirs(t.db);
             insert(3);
             theirs.commit();
         }},
    };
    for (const auto& [name, intruder] : intruders) {
        SCOPED_TRACE(name);
        t.messages.clear();
        bool ended = false;
        {
            core::Transaction unit(t.db);
            insert(2);
            ended = fromNestedLoop(intruder);
            EXPECT_FALSE(t.db.inTransaction()) << "the failure path rolled the unit back";
        }
        EXPECT_TRUE(ended);
        EXPECT_TRUE(t.messages.lastText().contains(u"[다른 작업의 트랜잭션이 진행 중이어서 실행할 수 없습니다.]"_s))
            << t.messages.lastText().toStdString();
        EXPECT_EQ(rows(), 1) << "neither the unit's row nor the intruder's";
        EXPECT_FALSE(platform::eventturns::unitOpen());
    }

    EXPECT_EQ(t.db.QueryValue(u"SELECT COUNT(*) FROM "_s + t.session.clientDatabase()
                              + u".pross_log WHERE prostxt LIKE '[다른 작업의 트랜잭션이 진행 중이어서%'"_s)
                  .toLongLong(),
              3)
        << "each refusal is logged";

    // The loop's own unit is its own: it commits.
    EXPECT_FALSE(fromNestedLoop([&] {
        core::Transaction own(t.db);
        insert(4);
        own.commit();
    }));
    EXPECT_EQ(rows(), 2);
}

} // namespace
