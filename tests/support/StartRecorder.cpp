#include "support/StartRecorder.h"

namespace velto::test {

platform::StartResult StartRecorder::start(const QString& program, const QStringList& args)
{
    starts.append({program, args});
    return forwardTo ? forwardTo->start(program, args) : answer;
}

} // namespace velto::test
