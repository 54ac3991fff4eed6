// Hostile text through every text box: the demo head office signs in, and
// every built screen and action of the catalogue is opened in turn; a table of
// hostile values is typed into each of its line and text boxes and the
// screen's main action runs, every prompt answered Yes, every save dialog given
// a file of the test's own. Whatever a screen does with the text, the program
// must not end, no statement text may carry a typed value (values are bound),
// and the files it hands on (exports, the print hand-off) keep their lines.
// Where a screen shows its saved values again on opening, each value typed
// into one box and saved reads back, or the save was refused with a message.

#include "platform/Cp949.h"
#include "platform/Paths.h"
#include "platform/ui/BmpTextGuard.h"
#include "platform/ui/CheckList.h"
#include "core/Database.h"
#include "core/ScreenCatalogue.h"
#include "core/ui/BoxLimit.h"
#include "core/ui/ScreenRegistry.h"
#include "core/ui/ScreenRoles.h"
#include "shared/FormHelpers.h"
#include "session/SignIn.h"
#include "session/ui/InitSessionFlow.h"
#include "mainwin/ui/MainWindow.h"
#include "mainwin/ui/ScreenHost.h"
#include "app/CompositionRoot.h"
#include "support/Files.h"
#include "support/NumberValues.h"
#include "support/TestDatabase.h"
#include "support/TestEnvironment.h"
#include "ScreenWalk.h"
#include "members/registration/RegistrationCheck.h"
#include "members/search/ItemRows.h"
#include "print/HandOffFile.h"
#include "settings/ProgramSettings.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSet>
#include <QTextEdit>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>

using namespace Qt::StringLiterals;
using namespace velto;
using core::ScreenEntry;
using core::ScreenId;
using core::ScreenKind;

namespace {

// Every hostile value starts with this mark, which no statement of the
// program holds: a statement that shows it carries typed text.
const QString kMark = u"ㅎㅋ"_s;
// What follows the line break of the CR LF value: a file line that starts
// with it was split by typed text.
const QString kAfterBreak = u"둘째줄ㅋ"_s;

struct Hostile
{
    const char* name;
    QString text;
    // The text for one box, where it depends on the box; null: text.
    QString (*forBox)(QWidget* box) = nullptr;

    QString textFor(QWidget* box) const { return forBox ? forBox(box) : text; }
};

// The most characters a box takes: a line box its length; a multi-line box,
// which has none, what a line box takes unless told otherwise.
int boxCapacity(QWidget* box)
{
    if (auto* line = qobject_cast<QLineEdit*>(box))
        return line->maxLength();
    return 32767;
}

// The Hangul syllables the box's column holds, as far as the box takes them;
// the box's capacity where it was given no column.
int columnHangul(QWidget* box)
{
    const std::optional<core::ColumnLimit> limit = core::boxLimit(box);
    return limit ? std::min(boxCapacity(box), core::hangulCapacity(*limit)) : boxCapacity(box);
}

// n characters of three-byte Hangul, the mark first.
QString hangul(int n)
{
    return kMark + QString(std::max(0, n - static_cast<int>(kMark.size())), u'가');
}

QString hangulFillingTheBox(QWidget* box)
{
    return hangul(boxCapacity(box));
}

QString hangulFillingTheColumn(QWidget* box)
{
    return hangul(columnHangul(box));
}

// One syllable past the column where the box takes more than it holds.
QString hangulPastTheColumn(QWidget* box)
{
    return hangul(std::min(boxCapacity(box), columnHangul(box) + 1));
}

QList<Hostile> hostileValues()
{
    return {
        {"quote", kMark + u"O'Brien\"x"_s},
        {"backslash", kMark + u"a\\'b\\"_s},
        {"percent and underscore", kMark + u"%_%"_s},
        {"NUL", kMark + u"a"_s + QChar(0) + u"b"_s},
        {"CR LF", kMark + u"첫줄\r\n"_s + kAfterBreak},
        {"4-byte UTF-8", kMark + u"홍길동😀𠜎"_s},
        {"10,000 characters", kMark + QString(9998, u'가')},
        {"right-to-left marks", kMark + u"\u202Eabc\u200F\u202C"_s},
        {"[S]", kMark + u"a[S]b[S]"_s},
        {"--[NEXT]--", kMark + u"\r\n--[NEXT]--\r\n[M]x"_s},
        {"<script>", kMark + u"<script>alert(1)</script>&amp;"_s},
        {"../", kMark + u"../../etc/passwd"_s},
        {"DROP TABLE", kMark + u"';DROP TABLE x;--"_s},
        // The longest texts in three-byte Hangul: a column counted in bytes holds a
        // third as many syllables as letters, which the box may take all the same.
        {"Hangul filling the box", {}, &hangulFillingTheBox},
        {"Hangul filling the column", {}, &hangulFillingTheColumn},
        {"Hangul one past the column", {}, &hangulPastTheColumn},
    };
}

// The number walk: the same screens and boxes take numbers at and past the
// limits of their columns and number types, and identifiers of every length.
// A value is stored exactly and reads back the same, or it is refused with a
// message that names the field; the program never ends.
QList<Hostile> numberValues()
{
    QList<Hostile> values;
    for (const test::NumberValue& v : test::numberValues())
        values.append({v.name, v.text});
    return values;
}

// A part of the walk: one ctest case opens the screens of one group.
struct WalkPart
{
    const char* name;
    QList<ScreenId> screens;
};

// A part shows as its name in test names and failures.
void PrintTo(const WalkPart& part, std::ostream* out)
{
    *out << part.name;
}

// Screens whose main action is not found by its caption, by window name: the
// buttons it presses, in order.
const QHash<QString, QStringList>& mainActionButtons()
{
    // The bills screen: its settings open the bill-lines dialog, which saves typed text.
    static const QHash<QString, QStringList> table = {
        {u"frmDoc54"_s, {u"btn01_0"_s, u"btn01_1"_s, u"btn01_2"_s}},
    };
    return table;
}

// The dialogs a screen's main action opens that save what is typed into them:
// the walk types the screen's value into them and runs their main action,
// where any other window shown modally is closed unused.
bool drivenDialog(const QWidget* window)
{
    static const QSet<QString> names = {u"frmFreeView"_s};
    return names.contains(window->objectName());
}

QList<QAbstractButton*> mainActionsOf(QWidget* screen, const QString& window)
{
    QList<QAbstractButton*> out;
    const auto named = mainActionButtons().constFind(window);
    if (named != mainActionButtons().cend()) {
        for (const QString& name : *named) {
            if (auto* b = screen->findChild<QAbstractButton*>(name))
                out.append(b);
        }
        return out;
    }
    for (QAbstractButton* b : screen->findChildren<QAbstractButton*>()) {
        if (qobject_cast<QPushButton*>(b) && test::isWorkCaption(b->text().simplified()))
            out.append(b);
    }
    return out;
}

// A box whose saved value its screen shows again when opened afresh, and the
// button that saves it.
struct SavedBox
{
    QString box;
    QString save;
    // What the screen keeps of a typed text where it drops characters by
    // design; null: the text as the box holds it.
    QString (*kept)(const QString&) = nullptr;
    // The field a refusal of this box must name; empty: any message.
    QString field = QString();
    // Where the screen opened afresh shows the saved value; null: in the box.
    QString (*shown)(QWidget* screen) = nullptr;
};

// A screen whose saves can be read back by opening it afresh.
struct ReadBack
{
    const char* name;
    ScreenId id;
    QString member; // the customer card: the demo member it shows
    QList<SavedBox> boxes;
    QString panel = QString(); // the button that shows the boxes' panel once opened
    // Fills what the save needs besides the box; null: the screen as opened.
    void (*prepare)(QWidget* screen) = nullptr;
};

QList<SavedBox> savedBy(const QString& button, const QString& prefix, std::initializer_list<int> numbers)
{
    QList<SavedBox> boxes;
    for (const int n : numbers)
        boxes.append({prefix + QString::number(n), button});
    return boxes;
}

// An entry needs its kind.
void chooseWorkLogKind(QWidget* screen)
{
    if (auto* kind = screen->findChild<QComboBox*>(u"ilCombo"_s))
        kind->setEditText(u"방문"_s);
}

// The newest entry's detail in the work-log list of the card.
QString newestWorkLogDetail(QWidget* screen)
{
    auto* list = screen->findChild<platform::CheckList*>(u"PV2"_s);
    return list && list->ListCount() > 0 ? list->Cell(0, 3) : QString();
}

QList<ReadBack> readBacks()
{
    return {
        {"frmDoc10",
         ScreenId::BasicInfo,
         {},
         savedBy(u"scrBTN_1"_s, u"indata_"_s, {6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20})},
        {"frmDoc12", ScreenId::BaseCodes, {}, savedBy(u"scrBTN_10"_s, u"c_info_"_s, {6, 7, 8, 9, 10, 11})},
        {"frmDoc15",
         ScreenId::ProgramSettings,
         {},
         {{u"inidta_3"_s, u"scrBTN_3"_s, &settings::cleanSenderName}, {u"mx_max"_s, u"scrBTN_5"_s}}},
        // A member paid by giro: the walk's client has no bank list, so the card of a CMS
        // member is refused for its bank whatever the box holds. The card opens slowly:
        // its boxes go in two cases.
        {"frmDoc22_names", ScreenId::CustomerCard, u"4"_s,
         savedBy(u"scrBTN_1"_s, u"indata_"_s, {2, 3, 4, 5, 6, 7, 8, 9, 10})},
        {"frmDoc22_contacts", ScreenId::CustomerCard, u"4"_s,
         savedBy(u"scrBTN_1"_s, u"indata_"_s, {11, 12, 14, 15, 16, 18, 19, 20, 27})},
        // The card's work-log note, which the list shows once added.
        {"frmDoc22_worklog",
         ScreenId::CustomerCard,
         u"4"_s,
         {{u"ILtxt"_s, u"ILBTN_0"_s, nullptr, u"상세내역"_s, &newestWorkLogDetail}},
         u"subMenu_2"_s,
         &chooseWorkLogKind},
    };
}

// What the number boxes keep of a typed value by design.
// An amount: separators and blanks dropped, the whole part (rounded down), shown "#,0".
QString keptAmount(const QString& typed)
{
    QString text = typed;
    for (const QChar c : {u',', u' '})
        text.remove(c);
    const std::optional<int64_t> whole = text.isEmpty() ? std::nullopt : members::wholePart(text);
    return whole ? shared::formatThousands(*whole) : typed;
}

// The month limit: the whole part (rounded down); text that is no number at all is no limit, 0.
QString keptLimit(const QString& typed)
{
    if (members::readNumberText(typed).kind == members::NumberReading::Kind::NotANumber)
        return u"0"_s;
    const std::optional<int64_t> whole = members::wholePart(typed);
    return whole ? QString::number(*whole) : typed;
}

// Months of the settings: blanks around dropped.
QString keptMonths(const QString& typed)
{
    bool ok = false;
    const qlonglong months = typed.trimmed().toLongLong(&ok);
    return ok && shared::IsDigits(typed.trimmed()) ? QString::number(months) : typed;
}

// The number boxes whose saved values their screens show again, with the
// field each refusal names.
QList<ReadBack> numberReadBacks()
{
    return {
        // The demo giro member: its scheduled amount, lookup number and month limit.
        {"frmDoc22_numbers",
         ScreenId::CustomerCard,
         u"4"_s,
         {{u"indata_27"_s, u"scrBTN_1"_s, &keptAmount, u"매출예정액"_s},
          {u"Giro_No"_s, u"scrBTN_1"_s, &members::giroNumberText, u"고객조회번호"_s},
          {u"mppMax"_s, u"scrBTN_1"_s, &keptLimit, u"월청구제한"_s}}},
        {"frmDoc15_numbers", ScreenId::ProgramSettings, {}, {{u"mx_max"_s, u"scrBTN_5"_s, &keptMonths, u"개월수"_s}}},
    };
}

bool editable(QWidget* box)
{
    return box->isEnabled() && box->isVisibleTo(box->window());
}

// Types a value into every open line and text box of the window, as a paste
// does (the text guard sees it); answers the texts the boxes hold.
QStringList typeInto(QWidget* window, const Hostile& value)
{
    QStringList held;
    for (QLineEdit* line : window->findChildren<QLineEdit*>()) {
        if (!editable(line) || line->isReadOnly())
            continue;
        line->selectAll();
        line->insert(value.textFor(line));
        held.append(line->text());
    }
    for (QPlainTextEdit* plain : window->findChildren<QPlainTextEdit*>()) {
        if (!editable(plain) || plain->isReadOnly())
            continue;
        plain->setPlainText(value.textFor(plain));
        held.append(plain->toPlainText());
    }
    for (QTextEdit* rich : window->findChildren<QTextEdit*>()) {
        if (!editable(rich) || rich->isReadOnly())
            continue;
        rich->setPlainText(value.textFor(rich));
        held.append(rich->toPlainText());
    }
    return held;
}

std::string described(QWidget* w)
{
    QStringList parts;
    for (QLineEdit* line : w->findChildren<QLineEdit*>())
        parts << u"line "_s + line->objectName() + u" max "_s + QString::number(line->maxLength())
                     + (line->validator() ? u" validated"_s : QString()) + (line->isReadOnly() ? u" ro"_s : QString())
                     + (editable(line) ? QString() : u" hidden"_s);
    for (QPlainTextEdit* plain : w->findChildren<QPlainTextEdit*>())
        parts << u"plain "_s + plain->objectName();
    for (QTextEdit* rich : w->findChildren<QTextEdit*>())
        parts << u"rich "_s + rich->objectName();
    for (QPushButton* b : w->findChildren<QPushButton*>())
        parts << u"button "_s + b->objectName() + u" '"_s + b->text().simplified() + u"'"_s
                     + (editable(b) ? QString() : u" hidden"_s);
    return parts.join(u"\n  "_s).toStdString();
}

// The lines of a file a typed line break split: those that start with what
// followed the break, in UTF-8 or in CP949.
QStringList splitLines(const QByteArray& bytes)
{
    QStringList out;
    const QByteArray utf8 = kAfterBreak.toUtf8();
    const QByteArray cp949 = platform::Cp949::encode(kAfterBreak);
    for (const QByteArray& line : bytes.split('\n')) {
        if (line.startsWith(utf8) || line.startsWith(cp949))
            out.append(QString::fromUtf8(line.left(60)));
    }
    return out;
}

// What is wrong with a file a screen wrote after hostile typing; empty when nothing.
QString fileFault(const QString& path)
{
    const QByteArray bytes = test::readFileOrEmpty(path);
    const QStringList split = splitLines(bytes);
    if (!split.isEmpty())
        return u"a typed line break split a line: "_s + split.first();
    const QByteArray lower = bytes.toLower();
    if ((lower.contains("<table") || lower.contains("<html")) && lower.contains("<script>"))
        return u"a typed tag stands unescaped in the table"_s;
    return {};
}

// What is wrong with the print hand-off of a start of the print program.
QString handOffFault(const QString& path, int templateNumber)
{
    const auto document = print::readHandOffFile(path, templateNumber);
    if (!document)
        return u"unreadable: "_s + document.error();
    if (!document->problems.isEmpty())
        return u"lines left out: "_s + document->problems.first().text.left(60);
    if (!document->card.isEmpty() && document->card.size() != print::kCardValues)
        return u"card values: "_s + QString::number(document->card.size());
    if (!document->member.isEmpty() && document->member.size() != print::kWorkLogMemberValues)
        return u"work-log member values: "_s + QString::number(document->member.size());
    return {};
}

class HostileTextWalk : public ::testing::TestWithParam<WalkPart>
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(t.connected());
        t.loadSchemaFile(u"bizclient.sql"_s);
        // The operator's register, where a changed manager contact of the head office is copied.
        const QString reg = u"kelt_"_s + t.createClientDatabase();
        t.db.ExecuteSql(u"INSERT INTO "_s + reg
                        + u".member_user (member_inx, username, client_info6, `remove`) VALUES (7, '벨토데모', "
                          u"'9900000001', '1')"_s);
        t.install.operatorRegisterDatabases = reg;
        n = t.createClientDatabase();
        login = u"demo"_s + n;
        test::prepareDemoWalk(t, n, login);

        // The user answers Yes, saves where the test says and opens nothing.
        t.messages.answerEveryOtherPrompt(platform::Answer::Yes);
        m_saves = test::tempFolder();
        test::saveDialogsInto(t, m_saves, m_saveCount);
        t.programEnd.addCleanup([this] { m_ended = true; });
        qApp->installEventFilter(&m_guard);

        ASSERT_EQ(session::CheckLogin(t.db, login, u"demo1234"_s, &test::noPublicAddress), session::SignedIn);
        t.session.LoginId = login;
        t.session.LoginSucceeded = true;
        m_main.reset(session::InitSession(t.ctx, m_sms, root.mainWindowFactory()));
        ASSERT_NE(m_main, nullptr);
        host = qobject_cast<mainwin::MainWindow*>(m_main.get())->screens();
        t.messages.clear();
        // A window shown modally by a main action is closed as its user's Cancel would.
        m_closer.setInterval(10);
        QObject::connect(&m_closer, &QTimer::timeout, &m_closer, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || modal == m_driven)
                return;
            if (!m_actionWindow.isEmpty() && !m_driven) {
                drive(modal, m_actionWindow, m_actionValue);
                return;
            }
            if (drivenDialog(modal) && !m_driven) {
                drive(modal, modal->objectName(), m_actionValue);
                return;
            }
            std::fprintf(stderr, "closing modal %s %s\n", modal->metaObject()->className(),
                         qPrintable(modal->objectName()));
            if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->reject();
            else
                modal->close();
        });
        m_closer.start();
        t.db.setStatementObserver([this](const QString& sql) {
            if (sql.contains(kMark))
                m_inlined.append(sql.left(300));
        });
    }

    void TearDown() override
    {
        t.db.setStatementObserver({});
        qApp->removeEventFilter(&m_guard);
        m_main.reset();
        if (!t.connected())
            return;
        test::removeDemoWalk(t, n);
    }

    // Presses a button; the program's end shows as a failure of this screen and value.
    static void press(QAbstractButton* button) { test::pressButton(button); }

    static bool shown(const QPointer<QWidget>& screen) { return screen && screen->isVisible(); }

    // The screen shown afresh: one its action closed goes first.
    QPointer<QWidget> reopen(ScreenId id)
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        try {
            return host->show(id);
        } catch (const platform::ProgramEnded&) {
            // Recorded by the clean-up.
        }
        EXPECT_FALSE(m_ended) << "the program ended on opening";
        m_ended = false;
        return nullptr;
    }

    // What one value left: statements and files.
    void checkRound()
    {
        EXPECT_TRUE(m_inlined.isEmpty()) << "typed text in a statement: " << m_inlined.join(u"\n"_s).toStdString();
        m_inlined.clear();
        QDirIterator saved(m_saves, QDir::Files);
        while (saved.hasNext()) {
            const QString path = saved.next();
            if (m_checked.contains(path))
                continue;
            m_checked.insert(path);
            const QString fault = fileFault(path);
            EXPECT_TRUE(fault.isEmpty()) << QFileInfo(path).fileName().toStdString() << ": " << fault.toStdString();
        }
        for (; m_startsSeen < t.starts.starts.size(); ++m_startsSeen) {
            const test::StartRecorder::Start& start = t.starts.starts.at(m_startsSeen);
            for (const QString& arg : start.args) {
                const auto k = print::templateFromArgument(arg);
                if (!k)
                    continue;
                const QString fault = handOffFault(
                    platform::joinPath(t.session.AppFolder, QString::fromUtf16(print::kHandOffFileName)), *k);
                EXPECT_TRUE(fault.isEmpty()) << "print hand-off " << arg.toStdString() << ": " << fault.toStdString();
            }
        }
    }

    // One screen through every value.
    void walkScreen(const ScreenEntry& e)
    {
        SCOPED_TRACE(e.window.toStdString());
        QPointer<QWidget> screen = reopen(e.id);
        if (!screen) {
            std::fprintf(stderr, "%s: not opened: %s\n", qPrintable(e.window), qPrintable(t.messages.lastText()));
            return;
        }
        if (qEnvironmentVariableIsSet("VELTO_WALK_DESCRIBE"))
            std::fprintf(stderr, "%s:\n  %s\n", qPrintable(e.window), described(screen).c_str());
        for (const Hostile& value : m_values) {
            SCOPED_TRACE(value.name);
            m_actionValue = value;
            if (!shown(screen))
                screen = reopen(e.id);
            if (!screen)
                break;
            typeInto(screen, value);
            QCoreApplication::processEvents();
            for (QAbstractButton* b : mainActionsOf(screen, e.window)) {
                QPointer<QAbstractButton> alive(b);
                // A screen an action closed takes no more clicks, as its user could give none.
                if (!alive || !alive->isEnabled() || !shown(screen))
                    continue;
                press(alive);
                EXPECT_FALSE(m_ended) << "the program ended after " << b->objectName().toStdString();
                m_ended = false;
            }
            checkRound();
        }
        host->close(e.id);
    }

    // Types the value into a window an action showed, runs its main action and closes it.
    void drive(QWidget* window, const QString& name, const Hostile& value)
    {
        m_driven = window;
        if (qEnvironmentVariableIsSet("VELTO_WALK_DESCRIBE") && value.name == m_values.first().name)
            std::fprintf(stderr, "%s (%s):\n  %s\n", qPrintable(name), window->metaObject()->className(),
                         described(window).c_str());
        typeInto(window, value);
        QCoreApplication::processEvents();
        for (QAbstractButton* b : mainActionsOf(window, name)) {
            QPointer<QAbstractButton> alive(b);
            if (alive && alive->isEnabled() && m_driven)
                press(alive);
        }
        if (m_driven && m_driven->isVisible()) {
            if (auto* dialog = qobject_cast<QDialog*>(m_driven.data()))
                dialog->reject();
            else
                m_driven->close();
        }
        m_driven = nullptr;
        m_actionWindow.clear();
    }

    // One action through every value: its window is driven once it shows.
    void walkAction(const ScreenEntry& e)
    {
        SCOPED_TRACE(e.window.toStdString());
        for (const Hostile& value : m_values) {
            SCOPED_TRACE(value.name);
            const QWidgetList before = QApplication::topLevelWidgets();
            m_actionWindow = e.window;
            m_actionValue = value;
            try {
                host->run(e.id);
            } catch (const platform::ProgramEnded&) {
                // Recorded by the clean-up.
            }
            QCoreApplication::processEvents();
            // A window the action left open without waiting for it.
            if (!m_actionWindow.isEmpty()) {
                for (QWidget* w : QApplication::topLevelWidgets()) {
                    if (!before.contains(w) && w->isVisible() && !m_actionWindow.isEmpty())
                        drive(w, e.window, value);
                }
            }
            m_actionWindow.clear();
            EXPECT_FALSE(m_ended) << "the program ended";
            m_ended = false;
            checkRound();
        }
    }

    // The values typed into every box: hostile texts, or numbers for the number walk.
    QList<Hostile> m_values = hostileValues();
    // The screens and actions of the part through every value.
    void walkPart(const char* what)
    {
        QElapsedTimer clock;
        clock.start();
        for (ScreenId id : GetParam().screens) {
            const ScreenEntry& e = core::entryOf(id);
            if (e.kind == ScreenKind::Screen)
                walkScreen(e);
            else
                walkAction(e);
        }
        std::fprintf(stderr, "%s of %s: %lld ms\n", what, GetParam().name, static_cast<long long>(clock.elapsed()));
    }

    test::TestDatabase t;
    sms::SmsModule m_sms{t.ctx};
    app::CompositionRoot root{t.ctx};
    platform::BmpTextGuard m_guard{[this](const QString& message) { t.ctx.messages().show(message); }};
    QString n;
    QString login;
    std::unique_ptr<QWidget> m_main;
    mainwin::ScreenHost* host = nullptr;
    QString m_saves;
    int m_saveCount = 0;
    bool m_ended = false;
    QStringList m_inlined;
    QTimer m_closer;
    QPointer<QWidget> m_driven;
    QSet<QString> m_checked;
    qsizetype m_startsSeen = 0;
    QString m_actionWindow;
    Hostile m_actionValue{};
};

TEST_P(HostileTextWalk, EveryTextBoxOfTheScreens)
{
    walkPart("walk");
}

// Every screen fits the main window at its designed size of 1024 by 768: a
// screen whose least size is wider or taller than the client area is cut off,
// and so is a control placed past the edge of the panel or screen it stands on.
class ScreensFit : public HostileTextWalk
{
protected:
    // The shown controls of the screen whose content is cut: a control standing past its
    // parent's edge (a label only where its text does), or a button narrower than its caption.
    static QStringList cutControls(QWidget* screen)
    {
        QStringList cut;
        for (QWidget* w : screen->findChildren<QWidget*>()) {
            QWidget* parent = w->parentWidget();
            if (!parent || w->isWindow() || !w->isVisibleTo(screen) || w->objectName().isEmpty())
                continue;
            // What scrolls is not cut: a scroll area's content, and what scroll areas keep inside.
            bool scrolled = false;
            for (QWidget* p = parent; p && p != screen && !scrolled; p = p->parentWidget())
                scrolled = qobject_cast<QAbstractScrollArea*>(p) != nullptr;
            if (scrolled)
                continue;
            QRect used = w->geometry();
            if (auto* label = qobject_cast<QLabel*>(w); label && !label->text().isEmpty() && !label->wordWrap())
                used.setWidth(std::min(used.width(), label->sizeHint().width()));
            const QString where = w->objectName() + u" of "_s + parent->objectName();
            if (!parent->rect().adjusted(-1, -1, 1, 1).contains(used))
                cut << where + u" ("_s + QString::number(used.right()) + u',' + QString::number(used.bottom())
                           + u" past "_s + QString::number(parent->width()) + u'x' + QString::number(parent->height())
                           + u')';
            if (auto* button = qobject_cast<QPushButton*>(w); button && !button->text().isEmpty()) {
                const int caption = button->fontMetrics().horizontalAdvance(button->text());
                if (caption + 4 > button->width())
                    cut << where + u": \""_s + button->text() + u"\" needs "_s + QString::number(caption) + u" of "_s
                               + QString::number(button->width());
            }
        }
        return cut;
    }
};

TEST_P(ScreensFit, EveryScreenFitsTheDesignedWindow)
{
    auto* main = qobject_cast<mainwin::MainWindow*>(m_main.get());
    main->resize(1024, 768);
    main->show();
    QCoreApplication::processEvents();
    const QSize area = main->mdiArea()->viewport()->size();
    for (ScreenId id : GetParam().screens) {
        const ScreenEntry& e = core::entryOf(id);
        if (e.kind != ScreenKind::Screen)
            continue;
        QPointer<QWidget> screen = reopen(e.id);
        if (!screen)
            continue;
        QCoreApplication::processEvents();
        const QSize least = screen->minimumSizeHint().expandedTo(screen->minimumSize());
        EXPECT_TRUE(least.width() <= area.width() && least.height() <= area.height())
            << e.window.toStdString() << " needs " << least.width() << "x" << least.height() << ", the area is "
            << area.width() << "x" << area.height();
        EXPECT_EQ(cutControls(screen).join(u"; "_s).toStdString(), "") << e.window.toStdString();
        host->close(e.id);
    }
}

// A saved value reads back exactly (as far as the box took it), or the save
// was refused with a message and the old value stays. One box at a time
// takes each value, so the other boxes keep values that pass the checks.
class HostileTextReadBack : public HostileTextWalk
{
protected:
    // What a box's kept is given: what was typed (cut to the box's length), or what the box holds.
    bool m_keptFromTyped = false;

    QPointer<QWidget> openFresh(const ReadBack& r)
    {
        host->close(r.id);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QPointer<QWidget> screen;
        if (r.member.isEmpty()) {
            screen = reopen(r.id);
        } else {
            QWidget* card = host->load(r.id);
            if (auto* role = dynamic_cast<core::CustomerCardRole*>(card))
                role->loadMember(r.member);
            screen = host->show(r.id);
        }
        if (screen && !r.panel.isEmpty()) {
            auto* panel = screen->findChild<QAbstractButton*>(r.panel);
            EXPECT_TRUE(panel) << r.panel.toStdString();
            if (panel)
                press(panel);
        }
        if (screen && r.prepare)
            r.prepare(screen);
        return screen;
    }

    // Each box of the screen of the table's current part takes each value in
    // turn and is saved; the screen opened afresh shows it again.
    void readBackEach(const QList<ReadBack>& all)
    {
        QElapsedTimer clock;
        clock.start();
        const auto found = std::find_if(all.begin(), all.end(),
                                        [](const ReadBack& each) { return GetParam().name == std::string(each.name); });
        ASSERT_NE(found, all.end());
        const ReadBack& r = *found;
        int readBack = 0;
        int refusals = 0;
        QPointer<QWidget> screen = openFresh(r);
        for (const SavedBox& saved : r.boxes) {
            SCOPED_TRACE(saved.box.toStdString());
            const auto shownOf = [&saved](QWidget* s) {
                return saved.shown ? saved.shown(s) : s->findChild<QLineEdit*>(saved.box)->text();
            };
            // The values that come to the same text in this box are typed once.
            QSet<QString> typedBefore;
            for (const Hostile& value : m_values) {
                SCOPED_TRACE(value.name);
                // The screen opened afresh for the last read-back takes the next value.
                ASSERT_TRUE(screen);
                QPointer<QLineEdit> box = screen->findChild<QLineEdit*>(saved.box);
                auto* save = screen->findChild<QAbstractButton*>(saved.save);
                ASSERT_TRUE(box && save);
                if (!editable(box) || box->isReadOnly() || !editable(save) || !save->isEnabled()) {
                    ADD_FAILURE() << "the box or its save button is shut";
                    break;
                }
                const QString typed = value.textFor(box);
                if (typedBefore.contains(typed))
                    continue;
                typedBefore.insert(typed);
                const QString before = shownOf(screen);
                box->selectAll();
                box->insert(typed);
                // A number box that rewrites what it was given as it changes keeps only what kept says.
                const QString given = m_keptFromTyped ? typed.left(box->maxLength()) : box->text();
                const QString held = saved.kept ? saved.kept(given) : box->text();
                const QString inBox = box->text();
                const bool knowsColumn = core::boxLimit(box).has_value();
                const qsizetype asked = t.messages.entries().size();
                press(save);
                EXPECT_FALSE(m_ended) << "the program ended on saving";
                m_ended = false;
                const QString keptInBox = box ? box->text() : QString();
                // What the user was told; the prompts answered Yes are no refusal.
                QStringList told;
                for (const test::MessageRecorder::Entry& m : t.messages.entries().mid(asked))
                    if (m.buttons == platform::Buttons::Ok)
                        told.append(m.text);
                const bool refused = !told.isEmpty();
                const QString messages = told.join(u" / "_s);
                checkRound();

                screen = openFresh(r);
                ASSERT_TRUE(screen);
                const QString now = shownOf(screen);
                if (now.trimmed() == held.trimmed()) {
                    ++readBack;
                    continue;
                }
                ++refusals;
                if (qEnvironmentVariableIsSet("VELTO_WALK_DESCRIBE"))
                    std::fprintf(stderr, "%s %s refused: %s\n", qPrintable(saved.box), value.name,
                                 qPrintable(messages));
                // A refusal names the field: a success told over a refused write names none.
                if (!saved.field.isEmpty()) {
                    EXPECT_TRUE(messages.contains(saved.field)) << "told: " << messages.toStdString();
                }
                EXPECT_TRUE(refused && now == before)
                    << "typed " << held.left(40).toStdString() << " (" << held.size() << "), reads back "
                    << now.left(40).toStdString() << " (" << now.size() << "), before " << before.left(40).toStdString()
                    << (refused ? ", told: " + messages.toStdString() : ", nothing told");
                // A box that knows its column keeps a text refused for its length, to be shortened.
                if (value.forBox && knowsColumn) {
                    EXPECT_EQ(keptInBox, inBox) << "the refused text left the box";
                }
            }
        }
        host->close(r.id);
        std::fprintf(stderr, "read-back of %s: %d read back, %d refused, %lld ms\n", GetParam().name, readBack,
                     refusals, static_cast<long long>(clock.elapsed()));
    }
};

TEST_P(HostileTextReadBack, SavedValuesReadBackOrAreRefused)
{
    readBackEach(readBacks());
}

// The number walk through every screen and action, on the text walk's machinery.
class NumberWalk : public HostileTextWalk
{
protected:
    NumberWalk() { m_values = numberValues(); }
};

TEST_P(NumberWalk, EveryBoxOfTheScreensTakesNumbers)
{
    walkPart("number walk");
}

class NumberReadBack : public HostileTextReadBack
{
protected:
    NumberReadBack()
    {
        m_values = numberValues();
        m_keptFromTyped = true;
    }
};

TEST_P(NumberReadBack, SavedNumbersReadBackOrAreRefusedNamingTheField)
{
    readBackEach(numberReadBacks());
}

QList<WalkPart> readBackParts(const QList<ReadBack>& table)
{
    QList<WalkPart> parts;
    for (const ReadBack& r : table)
        parts.append({r.name, {r.id}});
    return parts;
}

// The walk's name of each menu group.
const QMap<int, const char*>& groupNames()
{
    static const QMap<int, const char*> names = {
        {0, "opened_by_screens"}, {10, "basics"},   {20, "members"},  {30, "files"},
        {40, "reports"},          {50, "services"}, {60, "resources"}};
    return names;
}

// The built screens and actions of the catalogue by menu group; those reached
// from no menu go with the group of the screen that opens them.
QMap<int, QList<ScreenId>> screensByGroup()
{
    QMap<int, QList<ScreenId>> byGroup;
    for (const ScreenEntry& e : core::ScreenCatalogue()) {
        if (e.kind == ScreenKind::Screen || e.kind == ScreenKind::Action)
            byGroup[e.group].append(e.id);
    }
    return byGroup;
}

QList<WalkPart> walkParts()
{
    QList<WalkPart> parts;
    const QMap<int, QList<ScreenId>> byGroup = screensByGroup();
    for (auto group = byGroup.cbegin(); group != byGroup.cend(); ++group)
        parts.append({groupNames().value(group.key(), "unnamed"), group.value()});
    return parts;
}

std::string partName(const ::testing::TestParamInfo<WalkPart>& part)
{
    return part.param.name;
}

INSTANTIATE_TEST_SUITE_P(ByGroup, HostileTextWalk, ::testing::ValuesIn(walkParts()), partName);
INSTANTIATE_TEST_SUITE_P(ByGroup, ScreensFit, ::testing::ValuesIn(walkParts()), partName);
INSTANTIATE_TEST_SUITE_P(ByScreen, HostileTextReadBack, ::testing::ValuesIn(readBackParts(readBacks())), partName);
INSTANTIATE_TEST_SUITE_P(ByGroup, NumberWalk, ::testing::ValuesIn(walkParts()), partName);
INSTANTIATE_TEST_SUITE_P(ByScreen, NumberReadBack, ::testing::ValuesIn(readBackParts(numberReadBacks())), partName);

// Every group that holds a screen or an action is walked under a name of its own.
TEST(HostileTextWalkParts, EveryGroupOfScreensIsWalked)
{
    for (const int group : screensByGroup().keys())
        EXPECT_TRUE(groupNames().contains(group)) << "group " << group << " has no walk";
}

} // namespace
