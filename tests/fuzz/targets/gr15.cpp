#include "channels/Gr15File.h"
#include "fuzz/FuzzTarget.h"

using namespace Qt::StringLiterals;
using namespace velto::channels;

// The OCR giro statement GR15, a file the user picks from any folder: a read
// that may be applied has no failure, and its grid holds rows of twelve cells,
// never more than the file has data records.
VELTO_FUZZ_TARGET(gr15)
{
    const QByteArray bytes = velto::fuzz::bytes(data, size);
    const Gr15Read read = ParseGr15File(bytes, u"GR15230115"_s, u"123456789"_s);
    if (read.applicable && !read.failure.isEmpty())
        __builtin_trap();
    if (read.counter < 0 || read.rows.size() > bytes.size() / kGr15RecordLength)
        __builtin_trap();
    for (const QStringList& row : read.rows) {
        if (!row.isEmpty() && row.size() != 12)
            __builtin_trap();
    }
}
