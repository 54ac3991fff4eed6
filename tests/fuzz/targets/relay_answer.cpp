#include "platform/Cp949.h"
#include "fuzz/FuzzTarget.h"
#include "transfer/RelayLists.h"
#include "transfer/RelayQueue.h"
#include "transfer/RelayUpload.h"

using namespace Qt::StringLiterals;
using namespace velto::transfer;

namespace {

// Every record the bank relay reads is exactly its layout's bytes long.
void expectLength(const QString& record, const RecordLayout& layout)
{
    if (velto::platform::Cp949::encode(record).size() != recordLength(layout))
        __builtin_trap();
}

} // namespace

// The relay tables' rows (the bookkeeping rows of the EB13 and EB21 files,
// their line rows, the relay's status rows) hold what files and other PCs
// wrote. Fields of the input, separated by 0x01, stand for the columns read:
// whatever they hold, the file date reads or is invalid, a shown number reads
// or is 0, and the S, H, D and T records keep their fixed byte widths.
VELTO_FUZZ_TARGET(relay_answer)
{
    if (size == 0)
        return;
    const QString kind = data[0] % 2 == 0 ? u"13"_s : u"21"_s;
    const QStringList f = velto::platform::Cp949::decode(velto::fuzz::bytes(data + 1, size - 1)).split(u'\x01');
    const auto at = [&f](int i) { return f.value(i); };

    const QString fileName = at(0);
    const QDate date = relayFileDate(fileName);
    if (date.isValid() && fileName.size() != 10)
        __builtin_trap();
    (void)relayOrgCodeAccepted(at(1));
    const qint64 count = shownNumber(at(2));
    const qint64 amount = shownNumber(at(3));

    const RelayLogin login{at(1), at(4), at(5), at(6)};
    const QString yymmdd = at(7);
    expectLength(startRecord(login, kind, yymmdd), startLayout());
    expectLength(headerRecord(login.orgCode, kind, count, amount),
                 kind == u"13"_s ? memHeaderLayout() : payHeaderLayout());
    const RelayLine line{at(8), at(9), at(10), at(11), at(12), at(13), at(14), at(15), at(16), at(17), at(18)};
    expectLength(detailRecord(login.orgCode, kind, yymmdd, line),
                 kind == u"13"_s ? memDetailLayout() : payDetailLayout());
    expectLength(trailerRecord(login.orgCode), trailerLayout());
}
