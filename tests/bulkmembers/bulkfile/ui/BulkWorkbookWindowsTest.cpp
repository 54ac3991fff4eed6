/*
 * Tests two small modal windows: one that asks for the collection kind and one that opens an Excel
 * workbook after a short delay. Both tests walk a table of cases and build a new context for each,
 * so recorded messages and program starts don't carry over. The first window blocks its caller, so
 * a timer-based driver is set up beforehand to operate it from inside the modal loop. The second
 * closes by itself, and the test simply runs it and looks at what was started and said.
 */
#include "bulkmembers/bulkfile/ui/BulkWorkbookWindows.h"

#include "platform/Paths.h"
#include "support/Files.h"
#include "support/Find.h"
#include "support/TestContext.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;
using namespace velto;
using bulkmembers::CollectionKindWindow;
using velto::test::find;

namespace {

// Acts on the collection-kind window once it is shown modally.
class KindDriver final
{
public:
    // Must exist before the window is opened: the call that opens it returns only once it is
    // closed, and until then just the timer events of the modal loop can reach it. The timer looks
    // every 5 ms for a visible window of the right type. The handler captures this, so the object
    // has to stay where it was built.
    explicit KindDriver(std::function<void(CollectionKindWindow&)> action) : m_action(std::move(action))
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* window = qobject_cast<CollectionKindWindow*>(w);
                if (window && window->isVisible()) {
                    // Stopped before the action, so that no further tick can run the action a
                    // second time.
                    m_timer.stop();
                    seen = true;
                    // The order here is the order of the enabled lists in the cases. Option1_4 is
                    // expected to be disabled in each case where the window shows.
                    for (const char* name : {"Option1_0", "Option1_1", "Option1_2", "Option1_4"}) {
                        auto* option = find<QRadioButton>(*window, QString::fromLatin1(name));
                        enabled.append(option->isEnabled());
                    }
                    // Read before the action, which may click another option.
                    checked = find<QRadioButton>(*window, u"Option1_0"_s)->isChecked();
                    m_action(*window);
                    return;
                }
            }
        });
        m_timer.start();
    }
    // If no window appears, seen stays false and enabled stays empty, which is what the case
    // without any account expects.
    bool seen = false;
    bool checked = false;
    QList<bool> enabled;

private:
    std::function<void(CollectionKindWindow&)> m_action;
    QTimer m_timer;
};

// The option has to be clicked first, because the button closes the window.
void choose(CollectionKindWindow& w, const char* option, const char* button)
{
    find<QRadioButton>(w, QString::fromLatin1(option))->click();
    find<QToolButton>(w, QString::fromLatin1(button))->click();
}

} // namespace

TEST(CollectionKindWindowTest, OffersTheClientsKindsAndHandsBackTheChoice)
{
    // An account number for giro or phone enables its option; CMS is enabled whenever the window
    // shows. The kind handed back is 1 for CMS, 3 for OCR지로 and 4 for 전화결제. Cancelling or closing
    // by the image gives an empty text, even after an option was chosen.
    const struct
    {
        const char* name;
        QString giro, phone;
        std::function<void(CollectionKindWindow&)> action;
        bool shown;
        QList<bool> enabled;
        QString kind;
    } cases[] = {
        {"neither account: CMS without asking", {}, {}, {}, false, {}, u"1"_s},
        {"giro only, OCR지로 confirmed",
         u"7001234"_s,
         {},
         [](CollectionKindWindow& w) { choose(w, "Option1_1", "scrBTN_0"); },
         true,
         {true, true, false, false},
         u"3"_s},
        {"phone only, 전화결제 confirmed",
         {},
         u"P1"_s,
         [](CollectionKindWindow& w) { choose(w, "Option1_2", "scrBTN_0"); },
         true,
         {true, false, true, false},
         u"4"_s},
        {"both, CMS confirmed",
         u"7001234"_s,
         u"P1"_s,
         [](CollectionKindWindow& w) { find<QToolButton>(w, u"scrBTN_0"_s)->click(); },
         true,
         {true, true, true, false},
         u"1"_s},
        {"chosen, then cancelled",
         u"7001234"_s,
         u"P1"_s,
         [](CollectionKindWindow& w) { choose(w, "Option1_2", "scrBTN_1"); },
         true,
         {true, true, true, false},
         u""_s},
        {"closed by its image",
         u"7001234"_s,
         {},
         [](CollectionKindWindow& w) { choose(w, "Option1_1", "img2"); },
         true,
         {true, true, false, false},
         u""_s},
    };
    for (const auto& c : cases) {
        test::TestContext t;
        t.session.GiroAccount = c.giro;
        t.session.PhoneBillAccount = c.phone;
        // A case without an action expects no window. Should one appear all the same, it is
        // rejected, so the case fails on seen and doesn't hang in the modal loop.
        KindDriver driver(c.action ? c.action : [](CollectionKindWindow& w) { w.reject(); });
        EXPECT_EQ(bulkmembers::chooseBulkRegistrationKind(t.ctx, nullptr), c.kind) << c.name;
        EXPECT_EQ(driver.seen, c.shown) << c.name;
        EXPECT_EQ(driver.enabled, c.enabled) << c.name;
        if (c.shown) {
            EXPECT_TRUE(driver.checked) << c.name << ": CMS is chosen at start";
        }
        EXPECT_TRUE(t.starts.starts.isEmpty()) << c.name << ": no workbook opens here";
    }
}

TEST(ExcelOpenWindowTest, OpensTheWorkbookHalfASecondAfterLoadOrSaysExcelCannotRun)
{
    // Key 0 opens adduser.xls and key 1 editmeminfo.xls. The starts column counts attempts: a
    // start that fails still counts as 1, a missing workbook is never tried and counts as 0, and
    // both give the same message.
    const struct
    {
        const char* name;
        int key;
        bool present;
        platform::StartResult answer;
        QString line;
        QString workbook;
        int starts;
        QStringList messages;
    } cases[] = {
        {"registration",
         0,
         true,
         platform::StartResult::Started,
         u"일괄등록용 Excel파일을 열고 있습니다."_s,
         u"adduser.xls"_s,
         1,
         {}},
        {"change",
         1,
         true,
         platform::StartResult::Started,
         u"고객정보 일괄변경용 Excel파일을 열고 있습니다."_s,
         u"editmeminfo.xls"_s,
         1,
         {}},
        {"no program",
         0,
         true,
         platform::StartResult::Failed,
         u"일괄등록용 Excel파일을 열고 있습니다."_s,
         u"adduser.xls"_s,
         1,
         {u"Microsoft Excel을 실행 할수 없습니다. "_s}},
        {"missing workbook",
         1,
         false,
         platform::StartResult::Started,
         u"고객정보 일괄변경용 Excel파일을 열고 있습니다."_s,
         u"editmeminfo.xls"_s,
         0,
         {u"Microsoft Excel을 실행 할수 없습니다. "_s}},
    };
    for (const auto& c : cases) {
        test::TestContext t;
        // The missing workbook case needs a folder without the editmeminfo.xls that the change
        // case before it has written.
        t.session.AppFolder = test::tempFolder() + u'/';
        const QString path = platform::joinPath(t.session.AppFolder, u"expexcel"_s, c.workbook);
        if (c.present)
            test::writeFile(path, "workbook");
        t.starts.answer = c.answer;

        bulkmembers::ExcelOpenWindow window(t.ctx, c.key);
        EXPECT_EQ(window.windowTitle(), u" Excel 실행"_s) << c.name;
        EXPECT_EQ(find<QLabel>(window, u"Label2"_s)->text(), c.line) << c.name;
        EXPECT_EQ(window.openTimer()->interval(), 500) << c.name;
        // The timer already runs once the window is constructed, before exec is called.
        EXPECT_TRUE(window.openTimer()->isActive()) << c.name;
        QElapsedTimer clock;
        clock.start();
        // Returns only when the window closes itself; nothing in the test closes it.
        window.exec();
        // The clock starts a little after the 500 ms timer, so slightly less than 500 can be
        // measured. The limit of 450 leaves room for that and still catches a window that opens
        // the workbook at once.
        EXPECT_GE(clock.elapsed(), 450) << c.name;
        EXPECT_FALSE(window.isVisible()) << c.name << ": it closes itself";
        EXPECT_FALSE(window.openTimer()->isActive()) << c.name;
        ASSERT_EQ(t.starts.starts.size(), c.starts) << c.name;
        if (c.starts == 1) {
            // The workbook path is the sole argument passed to the program.
            EXPECT_EQ(t.starts.starts.first().args, QStringList{path}) << c.name;
        }
        EXPECT_EQ(t.messages.texts(), c.messages) << c.name;
        for (const auto& entry : t.messages.entries())
            EXPECT_EQ(entry.title, u"확인"_s) << c.name;
    }
}
