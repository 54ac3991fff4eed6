#include "core/AppContext.h"

namespace velto::core {

AppContext::AppContext(const Seams& seams) : m_seams(seams), m_db(*this) {}

AppContext::~AppContext() = default;

} // namespace velto::core
