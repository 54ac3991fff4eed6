#include "core/AppContext.h"

namespace velto::core {

AppContext::AppContext(const Seams& seams, const QString& programFolder)
    : m_seams(seams), m_loginIni(programFolder, seams.install), m_db(*this)
{
}

AppContext::~AppContext() = default;

WheelHook& AppContext::wheelHook() const
{
    if (!m_seams.wheelHook)
        qFatal("a window asked a context without windows for its wheel hook");
    return *m_seams.wheelHook;
}

} // namespace velto::core
