#include "core/AppContext.h"

namespace velto::core {

AppContext::AppContext(const Seams& seams, const QString& programFolder)
    : m_seams(seams), m_loginIni(programFolder, seams.install), m_db(*this)
{
}

AppContext::~AppContext() = default;

} // namespace velto::core
