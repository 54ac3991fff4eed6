/*
 * Gives windows and flows one object for their shared state, and holds the accessors that do more
 * than return a member.
 */
#include "core/AppContext.h"

#include "platform/OutsideProgram.h"

using namespace Qt::StringLiterals;

namespace velto::core {

AppContext::AppContext(const Seams& seams, const QString& programFolder)
    : m_seams(seams), m_loginIni(programFolder, seams.install), m_db(*this)
{
}

// Members die in reverse order, so the database closes while the session it still writes to
// exists.
AppContext::~AppContext() = default;

WheelHook& AppContext::wheelHook() const
{
    // qFatal does not return, so the dereference below never meets null.
    if (!m_seams.wheelHook)
        qFatal("a window asked a context without windows for its wheel hook");
    return *m_seams.wheelHook;
}

bool AppContext::firstReportOf(const QString& settingText)
{
    if (m_reported.contains(settingText))
        return false;
    m_reported.insert(settingText);
    return true;
}

bool AppContext::openInDefaultProgram(const QString& fileOrUrl) const
{
    if (m_seams.programs.openWithDefault(fileOrUrl) == platform::StartResult::Started)
        return true;
    messages().show(u"이 파일이나 주소를 열 프로그램을 찾지 못했습니다.\n"_s + fileOrUrl);
    return false;
}

} // namespace velto::core
