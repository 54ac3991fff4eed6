#include "bulkpost/TextPostingFile.h"
#include "fuzz/FuzzTarget.h"

#include <cstdint>
#include <limits>

using namespace Qt::StringLiterals;
using namespace velto::bulkpost;

namespace {

void check(const TextPostingRead& read, TextKeyKind keyKind)
{
    (void)read.message();
    if (!read.ok()) {
        if (!read.postings.isEmpty())
            __builtin_trap();
        return;
    }
    if (read.postings.isEmpty())
        __builtin_trap();
    int lastLine = 0;
    for (const TextPosting& p : read.postings) {
        // Every value fits its staging column, and the date reads as the date it is.
        if ((p.stat != u"3"_s && p.stat != u"4"_s) || p.lineNumber <= lastLine || p.name.size() > kTextNameMax
            || p.standard.size() > kTextStandardMax
            || (keyKind == TextKeyKind::ExternalKey && p.key.size() > kTextExtKeyMax)
            || p.amount > std::numeric_limits<int32_t>::max() || p.amount < std::numeric_limits<int32_t>::min()
            || textPostingDate(p.signDate) != p.signDate)
            __builtin_trap();
        lastLine = p.lineNumber;
    }
}

} // namespace

// The text file of bulk sales and collections comes from the client's own
// programs. Read by either key kind it is taken whole, every posting fitting
// the staging table, or refused whole with no posting kept.
VELTO_FUZZ_TARGET(text_import)
{
    const QByteArray file = velto::fuzz::bytes(data, size);
    for (const TextKeyKind keyKind : {TextKeyKind::PayerNumber, TextKeyKind::ExternalKey})
        check(ReadTextPostingFile(file, u"회비"_s, keyKind), keyKind);
}
