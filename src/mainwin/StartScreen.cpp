#include "mainwin/StartScreen.h"

#include "platform/Paths.h"
#include "core/AppContext.h"
#include "core/SessionState.h"
#include "shared/WorkFolders.h"

#include <QDir>

using namespace Qt::StringLiterals;

namespace velto::mainwin {

namespace {

bool holdsResultFile(const QString& folder)
{
    // Files only, as a plain directory search finds them (hidden ones not).
    const QStringList names = QDir(folder).entryList(QDir::Files | QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        if (name.startsWith(u'E', Qt::CaseInsensitive))
            return true;
    }
    return false;
}

} // namespace

bool ResultFileWaiting(const core::AppContext& context)
{
    // A login id that is no plain name never became a work folder.
    if (!platform::isPlainFileName(context.session().LoginId))
        return false;
    return holdsResultFile(shared::KftcWorkFolder(context, u"EB22"_s))
           || holdsResultFile(shared::KftcWorkFolder(context, u"EB14"_s));
}

StartChoice ChooseStartScreen(const core::AppContext& context)
{
    const core::SessionState& session = context.session();
    if (session.ProgramOptions[2] == 1 && session.isHeadOffice() && ResultFileWaiting(context))
        return {StartKind::PendingFiles, u"frmDoc30"_s};
    return {StartKind::MemberSearch, session.MemberSearchStyle[0] == 0 ? u"frmDoc20"_s : u"frmDoc20_1"_s};
}

} // namespace velto::mainwin
