#include "platform/EventTurns.h"
#include "platform/MessageBox.h"
#include "platform/Paths.h"
#include "platform/StepMarker.h"
#include "core/Database.h"
#include "shared/ServerScript.h"
#include "support/Files.h"
#include "support/TestDatabase.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QDirIterator>
#include <QEventLoop>
#include <QMap>
#include <QRegularExpression>
#include <QTimer>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <optional>

using namespace Qt::StringLiterals;
using namespace velto;

namespace {

class OneStepTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(t.connected());
        t.createClientDatabase();
    }
    platform::MessageBox box() { return t.ctx.messages(); }
    // Runs what during one turn of a step's wait, as a timer or a menu would.
    void duringWait(const std::function<void()>& what)
    {
        bool ran = false;
        QTimer::singleShot(0, [&] {
            what();
            ran = true;
        });
        for (int i = 0; i < 50 && !ran; ++i)
            platform::eventturns::take();
        ASSERT_TRUE(ran);
    }
    bool lockFree(const QString& name)
    {
        return t.db.QueryValue(u"SELECT IS_FREE_LOCK(?)"_s, {name}).toLongLong() == 1;
    }

    test::TestDatabase t;
};

// A step's wait lets every event run; a second step started from there is
// refused and the user told, while what the step itself runs (at its own depth)
// is part of it. Once the step ends, the next one starts.
TEST_F(OneStepTest, ASecondStepStartedInsideAStepsWaitIsRefusedAndTheUserTold)
{
    {
        const platform::StepMarker first(box());
        ASSERT_TRUE(first.held());
        {
            const platform::StepMarker ownPart(box());
            EXPECT_TRUE(ownPart.held()) << "a step made of steps is one step";
        }
        std::optional<bool> second;
        duringWait([&] { second = platform::StepMarker(box()).held(); });
        EXPECT_EQ(second, false);
        EXPECT_EQ(t.messages.texts(), QStringList{platform::StepMarker::refusalText()});
        EXPECT_TRUE(first.held());
    }
    t.messages.clear();
    std::optional<bool> next;
    duringWait([&] { next = platform::StepMarker(box()).held(); });
    EXPECT_EQ(next, true);
    EXPECT_TRUE(t.messages.texts().isEmpty());
}

// The transfer window a step offers is the step's own: its commands start
// their part of the step, its own waits still refuse another step.
TEST_F(OneStepTest, AWindowTheStepOpensCarriesTheStepOn)
{
    const platform::StepMarker first(box());
    std::optional<bool> fromWindow;
    std::optional<bool> fromWindowsWait;
    {
        const platform::StepWindow window;
        QEventLoop loop;
        QTimer::singleShot(0, &loop, [&] {
            const platform::StepMarker send(box());
            fromWindow = send.held();
            duringWait([&] { fromWindowsWait = platform::StepMarker(box()).held(); });
            loop.quit();
        });
        loop.exec();
    }
    EXPECT_EQ(fromWindow, true);
    EXPECT_EQ(fromWindowsWait, false);
    std::optional<bool> afterWindow;
    duringWait([&] { afterWindow = platform::StepMarker(box()).held(); });
    EXPECT_EQ(afterWindow, false) << "the window gone, the step's own wait refuses again";
}

// The server grants GET_LOCK again to the connection that holds it; the
// program does not: a second take on this connection is refused, and the
// lock stays held until its first holder lets it go.
TEST_F(OneStepTest, ALockThisConnectionHoldsIsNotGrantedAgain)
{
    const QString name = core::NamedLock::forTable(t.session.ClientNumber, u"file_ea21_run"_s);
    {
        const core::NamedLock first(t.db, name);
        ASSERT_TRUE(first.acquired());
        {
            const core::NamedLock again(t.db, name);
            EXPECT_FALSE(again.acquired());
        }
        EXPECT_FALSE(lockFree(name)) << "the refused take released nothing";
    }
    EXPECT_TRUE(lockFree(name));
    const core::NamedLock later(t.db, name);
    EXPECT_TRUE(later.acquired());
}

// Inside a running step's wait neither a named lock nor a server script is
// taken: nothing is staged or called beside the step.
TEST_F(OneStepTest, InsideAStepsWaitNoLockIsTakenAndNoScriptCalled)
{
    const QString name = core::NamedLock::forTable(t.session.ClientNumber, u"runkey"_s);
    const platform::StepMarker step(box());
    std::optional<bool> locked;
    shared::ServerAnswer answer;
    answer.ok = true;
    duringWait([&] {
        locked = core::NamedLock(t.db, name).acquired();
        answer = shared::HttpGetText(t.clock, u"http://127.0.0.1:1/dornkelt/cs_load/echo.php"_s);
    });
    EXPECT_EQ(locked, false);
    EXPECT_TRUE(lockFree(name));
    EXPECT_FALSE(answer.ok);
    EXPECT_EQ(answer.error, platform::StepMarker::refusalText());
    const core::NamedLock byTheStep(t.db, name);
    EXPECT_TRUE(byTheStep.acquired()) << "the step itself takes it";
}

// A lock refused because of this program's own step says so in the step
// refusal's words; one that another PC holds keeps the caller's words for it.
TEST_F(OneStepTest, ALockRefusalNamesItsCause)
{
    const QString name = core::NamedLock::forTable(t.session.ClientNumber, u"iltable_ext"_s);
    const QString otherPc = u"다른 PC에서 추가정보를 저장하고 있습니다. 잠시 후 다시 하십시오."_s;
    const QString ownStep = platform::StepMarker::refusalText();
    {
        const platform::StepMarker step(box());
        std::optional<QString> said;
        duringWait([&] {
            const core::NamedLock lock(t.db, name);
            EXPECT_TRUE(lock.refusedHere());
            said = lock.refusal(otherPc);
        });
        EXPECT_EQ(said, ownStep) << "inside this PC's own step's wait";
    }
    {
        const core::NamedLock held(t.db, name);
        ASSERT_TRUE(held.acquired());
        const core::NamedLock again(t.db, name);
        EXPECT_EQ(again.refusal(otherPc), ownStep) << "this program holds it already";
    }
    core::Database otherConnection(t.ctx);
    ASSERT_TRUE(otherConnection.ConnectDatabase());
    {
        const core::NamedLock elsewhere(otherConnection, name);
        ASSERT_TRUE(elsewhere.acquired());
        const core::NamedLock mine(t.db, name);
        EXPECT_FALSE(mine.acquired());
        EXPECT_FALSE(mine.refusedHere());
        EXPECT_EQ(mine.refusal(otherPc), otherPc) << "another PC holds it";
    }
    otherConnection.Close();
}

// Every named lock of the program: where its refusal is told to the user, the
// text goes through NamedLock::refusal, so that this PC's own running step is
// never blamed on another PC. A lock whose refusal tells nobody, or tells it
// elsewhere, is listed with why. Counted per file, so that a new lock in a
// listed file is looked at too.
TEST(NamedLockSites, EveryToldRefusalSaysWhoseTheLockIs)
{
    struct Site
    {
        const char* file; // below src/
        int locks;        // constructions of a core::NamedLock
        int told;         // of them, refusals told through refusal()
        const char* why;  // for the others
    };
    const Site sites[] = {
        {"shared/WorkTables.cpp", 1, 0,
         "the sign-in's clean-up of its own work tables skips a held lock without a word"},
        {"ledger/RunCancel.cpp", 2, 0,
         "the repair of parked rows skips a held run without a word; a cancel is a step, and the step marker "
         "refuses it first while this program runs another"},
        {"kftcfiles/ResultRun.cpp", 1, 0, "a result apply is a step: the step marker refuses it first"},
        {"donations/yearend/YearEndForms.cpp", 1, 1, ""},
        {"channels/Gr15Apply.cpp", 1, 1, ""},
        {"bulkmembers/bulkfile/BulkFileReading.cpp", 1, 1, ""},
        {"card/CmemFile.cpp", 1, 1, ""},
        {"card/CardTargets.cpp", 1, 1, ""},
        {"card/CpayFile.cpp", 1, 1, ""},
        {"settings/BaseCodes.cpp", 1, 1, ""},
        {"worklog/WorkLogEditor.cpp", 1, 1, ""},
        {"kftcfiles/eb13/Eb13File.cpp", 1, 1, ""},
        {"kftcfiles/eb11/Eb11Apply.cpp", 1, 1, ""},
        {"kftcfiles/withdrawal/WithdrawalTargets.cpp", 1, 1, ""},
        {"kftcfiles/withdrawal/Eb21File.cpp", 1, 1, ""},
        {"kftcfiles/ei13/Ei13Relay.cpp", 1, 1, ""},
        {"kftcfiles/ei13/Ei13File.cpp", 1, 1, ""},
        {"reports/CustomerMonthReport.cpp", 1, 1, ""},
    };
    const QRegularExpression construction(uR"(\bcore::NamedLock\s+\w+\s*[({]|\bcore::NamedLock\s*[({](?!\s*\)))"_s);
    const QRegularExpression told(uR"(\.refusal\s*\()"_s);
    const auto count = [](const QRegularExpression& re, const QString& text) {
        int n = 0;
        for (auto m = re.globalMatch(text); m.hasNext(); m.next())
            ++n;
        return n;
    };
    const QString src = test::sourceFolder();
    QMap<QString, std::pair<int, int>> found;
    QDirIterator it(src, {u"*.cpp"_s}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = QDir(src).relativeFilePath(it.next());
        if (file == u"core/Database.cpp"_s)
            continue;
        const QString text = QString::fromUtf8(test::readFile(platform::joinPath(src, file)));
        if (const int locks = count(construction, text); locks > 0)
            found[file] = {locks, count(told, text)};
    }
    ASSERT_FALSE(found.isEmpty()) << src.toStdString();
    QMap<QString, std::pair<int, int>> listed;
    for (const Site& site : sites) {
        listed[QString::fromLatin1(site.file)] = {site.locks, site.told};
        EXPECT_TRUE(site.told == site.locks || *site.why)
            << site.file << ": a lock whose refusal is not told, and no why";
    }
    for (auto i = found.cbegin(); i != found.cend(); ++i) {
        ASSERT_TRUE(listed.contains(i.key())) << i.key().toStdString() << ": a named lock not listed here";
        EXPECT_EQ(listed.value(i.key()), i.value())
            << i.key().toStdString() << ": locks or refusals told through NamedLock::refusal differ from the list";
    }
    for (auto i = listed.cbegin(); i != listed.cend(); ++i)
        EXPECT_TRUE(found.contains(i.key())) << i.key().toStdString() << ": listed here, found no more";
}

// A box asked for while a unit of writes is open would hold the unit's rows
// locked while it stands: it is not shown, a question gets No, and the test fails.
TEST_F(OneStepTest, NoBoxOpensInsideAUnitOfWrites)
{
    core::Transaction unit(t.db);
    platform::Answer answer = platform::Answer::Yes;
    EXPECT_NONFATAL_FAILURE(answer = box().show(u"지울까요?"_s, platform::Buttons::YesNo),
                            "box inside an open unit of writes: 지울까요?");
    EXPECT_EQ(answer, platform::Answer::No);
    unit.commit();
    t.messages.clear();
    EXPECT_EQ(box().show(u"끝"_s), platform::Answer::Ok);
    EXPECT_EQ(t.messages.texts(), QStringList{u"끝"_s});
}

} // namespace
