#include "fuzz/FuzzTarget.h"
#include "kftcfiles/withdrawal/Eb22Apply.h"

using namespace Qt::StringLiterals;
using namespace velto::kftcfiles;

// The withdrawal result file EB22 as KFTC sent it, checked against its request
// of three lines: an accepted file answers each request line exactly once, and
// its counters are those of its lines.
VELTO_FUZZ_TARGET(eb22)
{
    const Eb22Expect expect{u"EB221215"_s, u"261215"_s, u"1234567890"_s, 3, {{1, 1000}, {2, 2000}, {3, 3000}}};
    const Eb22Read read = readEb22Records(velto::fuzz::bytes(data, size), expect);
    if (!read.refusal.isEmpty()) {
        if (!read.lines.isEmpty() || read.failedLines != 0 || read.feeLines != 0 || read.failureAmount != 0)
            __builtin_trap();
        return;
    }
    if (read.lines.size() != expect.totalCount)
        __builtin_trap();
    QSet<qint64> seen;
    int failed = 0;
    int fee = 0;
    qint64 failure = 0;
    for (const Eb22Line& line : read.lines) {
        if (!expect.requested.contains(line.seq) || seen.contains(line.seq) || line.code.size() > 4 || line.amount < 0)
            __builtin_trap();
        seen.insert(line.seq);
        if (line.result == u"N"_s) {
            ++failed;
            fee += isNoFeeCode(line.code) ? 0 : 1;
        }
        if (line.result == u"N"_s)
            failure += line.amount;
        if (line.result == u"P"_s) {
            if (line.amount > expect.requested.value(line.seq))
                __builtin_trap();
            failure += expect.requested.value(line.seq) - line.amount;
        }
    }
    if (failed != read.failedLines || fee != read.feeLines || failure != read.failureAmount)
        __builtin_trap();
}
