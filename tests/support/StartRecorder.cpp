#include "support/StartRecorder.h"

namespace velto::test {

namespace {

StartRecorder* g_active = nullptr;

platform::StartResult recordStart(const QString& program, const QStringList& args)
{
    g_active->starts.append({program, args});
    return g_active->answer;
}

} // namespace

StartRecorder::StartRecorder() : m_outer(g_active)
{
    g_active = this;
    m_previousHook = platform::OutsideProgram::installHook(&recordStart);
}

StartRecorder::~StartRecorder()
{
    platform::OutsideProgram::installHook(m_previousHook);
    g_active = m_outer;
}

} // namespace velto::test
