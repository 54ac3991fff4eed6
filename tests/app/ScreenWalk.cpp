/*
 * Prepares and clears the data, session and clocks that a walk over many screens runs on, and
 * answers its file dialogs and button presses. prepareDemoWalk comes first and removeDemoWalk
 * last, with the same n, because the central rows are deleted by that client number.
 */
#include "ScreenWalk.h"

#include "platform/Paths.h"
#include "platform/ProgramEnd.h"
#include "core/SessionState.h"
#include "support/DemoData.h"
#include "support/TestDatabase.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace velto::test {

void prepareDemoWalk(TestDatabase& t, const QString& n, const QString& login)
{
    loadDemoCompany(t, n, login);
    t.session.ProgramVersion = u"26121701"_s;
    t.session.Connection = &t.db;
    t.session.BackupFolder = platform::joinPath(platform::dataRoot(t.install), u"fileback"_s);
    // Pins NOW() for this database connection only, at the same moment as the program's clock
    // below, so dates from either source agree. It holds until removeDemoWalk sets it back to
    // DEFAULT.
    t.runScript(u"SET timestamp = UNIX_TIMESTAMP('2026-12-17 09:00:00')"_s);
    t.clock.set(QDateTime(QDate(2026, 12, 17), QTime(9, 0)));
}

void removeDemoWalk(TestDatabase& t, const QString& n)
{
    t.db.ExecuteSql(u"DELETE FROM dornsystem.admin_company WHERE inx = ?"_s, {n});
    t.db.ExecuteSql(u"DELETE FROM dornsystem.saveip WHERE login_db = ?"_s, {n});
    t.db.ExecuteSql(u"DELETE FROM bizclient.BIZ_MSG WHERE CINFO = ?"_s, {n});
    t.runScript(u"SET timestamp = DEFAULT"_s);
}

void saveDialogsInto(TestContext& t, const QString& folder, int& saveCount)
{
    // folder is copied but saveCount is held by reference, so the caller's counter must outlive
    // the dialogs' use of this answer.
    t.fileDialogs.answerEveryOther([folder, &saveCount](const ScriptedFileDialog::Request& r) -> QString {
        switch (r.kind) {
        case ScriptedFileDialog::Kind::Save: {
            QString name = QFileInfo(r.fileName).fileName();
            if (name.isEmpty())
                name = u"saved.txt"_s;
            // With saveCount at 0, a proposed "x/list.xls" becomes "1-list.xls" in folder, so
            // repeated names don't overwrite each other.
            return platform::joinPath(folder, QString::number(++saveCount) + u"-"_s + name);
        }
        case ScriptedFileDialog::Kind::Open:
            return {};
        case ScriptedFileDialog::Kind::Folder:
            return folder;
        }
        return {};
    });
}

shared::ServerAnswer noPublicAddress(const QString&)
{
    return {true, 200, u"192.0.2.1"_s, {}};
}

bool isWorkCaption(const QString& caption, const QStringList& moreWords)
{
    static const QStringList words = {u"조회"_s, u"검색"_s, u"저장"_s, u"적용"_s, u"등록"_s, u"엑셀"_s,
                                      u"출력"_s, u"인쇄"_s, u"생성"_s, u"변환"_s, u"확인"_s};
    for (const QStringList* list : {&words, &moreWords}) {
        for (const QString& w : *list) {
            if (caption.contains(w))
                return true;
        }
    }
    return false;
}

void pressButton(QAbstractButton* button)
{
    try {
        button->click();
    } catch (const platform::ProgramEnded&) {
        // Recorded by the clean-up.
    }
    QCoreApplication::processEvents();
}

} // namespace velto::test
