#include "platform/BiffFormulas.h"
#include "fuzz/FuzzTarget.h"

using namespace Qt::StringLiterals;

// The cached formula results are taken out of the workbook's compound file by
// our own reader, which runs beside FreeXL in the sheet reader program and is
// fuzzed here in-process, where a fault of its own shows. Whatever the bytes:
// the results or nothing, each keyed by a cell of BIFF8's 16-bit rows and
// columns.
VELTO_FUZZ_TARGET(biff_formulas)
{
    const QString path = velto::fuzz::scratchFile(data, size, u"formulas.xls"_s);
    const std::optional<QHash<uint64_t, QString>> results = velto::platform::readFormulaResults(path);
    if (!results)
        return;
    for (auto it = results->cbegin(); it != results->cend(); ++it)
        if (it.key() >> 32)
            __builtin_trap();
}
