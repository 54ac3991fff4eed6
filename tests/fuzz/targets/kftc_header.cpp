#include "platform/MessageBox.h"
#include "shared/KftcFile.h"
#include "fuzz/FuzzTarget.h"

using namespace Qt::StringLiterals;
using velto::shared::KftcCmsFile;

namespace {

// The boxes a reader shows, counted and answered Ok.
class CountingSink final : public velto::platform::MessageSink
{
public:
    velto::platform::Answer show(const QString&, const QString&, velto::platform::Buttons,
                                 velto::platform::Icon) override
    {
        ++shown;
        return velto::platform::Answer::Ok;
    }
    int shown = 0;
};

bool digits(const QString& text)
{
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return false;
    }
    return true;
}

} // namespace

// The common readers of every KFTC work file: the date and totals the file
// lists show, and the header and trailer records. The first input byte names
// the kind the file is filed under; the rest is the file.
VELTO_FUZZ_TARGET(kftc_header)
{
    static const char* const names[] = {"EB110210", "EB120210", "EB130315", "EB141210", "EB210315",
                                        "EB221215", "EA110420", "EA120420", "EI130315", "ZZ990101"};
    if (size == 0)
        return;
    const QString name = QString::fromLatin1(names[data[0] % std::size(names)]);
    const QByteArray file = velto::fuzz::bytes(data + 1, size - 1);
    const QString path = velto::fuzz::scratchFile(data + 1, size - 1, name);

    CountingSink sink;
    const velto::platform::MessageBox messages(sink);
    const velto::core::Result<QString> date = velto::shared::KftcFileDate(messages, path);
    if (!date)
        __builtin_trap(); // the file is there to be read
    // A date comes back as eight digits unless the box said the file is of no known form.
    if (sink.shown == 0 && !date->isEmpty() && (date->size() != 8 || !digits(*date)))
        __builtin_trap();
    const velto::core::Result<QString> totals = velto::shared::KftcFileTotals(path);
    if (totals && !totals->isEmpty() && totals->count(u',') != 4)
        __builtin_trap();

    const QString kind = KftcCmsFile::kindOf(path);
    const int length = KftcCmsFile::recordLength(kind);
    if (length > 0) {
        for (qsizetype at = 0; at < file.size(); at += length) {
            const QByteArrayView record =
                QByteArrayView(file).sliced(at, std::min<qsizetype>(length, file.size() - at));
            if (const auto header = KftcCmsFile::readHeader(record); header && header->orgCode.size() > 10)
                __builtin_trap();
            if (const auto trailer = KftcCmsFile::readTrailer(record); trailer && trailer->totals.size() != 5)
                __builtin_trap();
            (void)KftcCmsFile::totalsOf(record, QStringView(kind).mid(2, 2));
        }
    }
    (void)KftcCmsFile::familyOf(path);
}
