#include "fuzz/FuzzTarget.h"
#include "kftcfiles/eb13/Eb14Apply.h"

using namespace Qt::StringLiterals;
using namespace velto::kftcfiles;

// The registration result file EB14 as KFTC sent it, read from the work folder
// as the apply reads it: a refused file gives no line to stage, an accepted one
// only failed lines with a sequence number and a code of at most four characters.
VELTO_FUZZ_TARGET(eb14)
{
    const QString path = velto::fuzz::scratchFile(data, size, u"EB141210"_s);
    const Eb14Read read = readEb14File(path, u"EB141210"_s, u"261210"_s);
    if (!read.refusal.isEmpty() && !read.failed.isEmpty())
        __builtin_trap();
    // Every record read takes at least the 100 bytes that are looked at.
    if (read.failed.size() > static_cast<qsizetype>(size / 100) + 1)
        __builtin_trap();
    for (const Eb14Line& line : read.failed) {
        if (line.seq < 0 || line.result != u"N"_s || line.code.size() > 4)
            __builtin_trap();
    }
}
