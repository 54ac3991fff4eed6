#include "fuzz/FuzzTarget.h"
#include "kftcfiles/eb11/Ea12File.h"

using namespace Qt::StringLiterals;
using namespace velto::kftcfiles;

// The test-account request EA11 as KFTC sent it: listed as the EA12 screen
// lists it, and answered with the EA12 file of as many refusals as the screen
// allows (all of them, and one of each), always whole 100-byte records.
VELTO_FUZZ_TARGET(ea11)
{
    const QString path = velto::fuzz::scratchFile(data, size, u"EA110420"_s);
    const QList<QByteArray> records = readEa11Records(path);
    for (const QByteArray& record : records) {
        if (record.size() != kEa11RecordLength)
            __builtin_trap();
    }
    const Ea11Listing listing = readEa11Listing(path, u"1234567890"_s);
    if (listing.rows.size() > records.size() || listing.registrations + listing.cancellations > listing.rows.size())
        __builtin_trap();
    const std::pair<int, int> asked[] = {{listing.registrations, listing.cancellations},
                                         {std::min(listing.registrations, 1), std::min(listing.cancellations, 1)}};
    for (const auto& [registrations, cancellations] : asked) {
        if (!ea12Refusal(listing, registrations, cancellations).isEmpty())
            continue;
        const QByteArray ea12 = ea12Content(records, registrations, cancellations);
        if (ea12.size() % kEa11RecordLength != 0)
            __builtin_trap();
    }
}
