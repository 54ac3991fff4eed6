#include "fuzz/FuzzTarget.h"
#include "kftcfiles/ei13/Ei13Evidence.h"

using namespace Qt::StringLiterals;
using namespace velto::kftcfiles;

// The name of an agreement-evidence file as the evidence store listed it:
// a name that is taken names a member, a bank and a kind by their numbers.
VELTO_FUZZ_TARGET(ei13_name)
{
    const QString name = QString::fromUtf8(velto::fuzz::bytes(data, size));
    const std::optional<Ei13NameParts> parts = parseEvidenceName(name);
    if (!parts)
        return;
    if (parts->memberNumber < 0 || parts->member.isEmpty() || parts->kind.isEmpty())
        __builtin_trap();
    (void)memberForLog(parts->memberNumber);
    (void)relayKindCode(parts->kindNumber);
}
