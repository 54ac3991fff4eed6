#include "bulkmembers/bulkfile/BulkFileReading.h"
#include "bulkmembers/bulkfile/VlxBulkFile.h"
#include "fuzz/FuzzTarget.h"
#include "print/HandOffFile.h"

using namespace Qt::StringLiterals;
using namespace velto::bulkmembers;

namespace {

// A company a registration file is read for, with its transfer mode and switches.
BulkFileSession sessionOf(const QString& transferMode, const RegistrationSwitches& switches)
{
    BulkFileSession s;
    s.clientNumber = u"1001"_s;
    s.companyIndex = 7;
    s.companyName = u"벨토상사"_s;
    s.transferMode = transferMode;
    s.switches = switches;
    return s;
}

void checkRegistration(const VlxPreamble& preamble, const QStringList& lines, const BulkFileSession& session)
{
    BulkFileState state;
    state.kind = preamble.kind;
    state.switches = session.switches;
    const qsizetype staged = registrationStagingColumns(state.switches).size() + 1;
    const int first = vlxPreambleLines(preamble.kind);
    for (qsizetype i = first; i < lines.size() && i - first < preamble.recordCount; ++i) {
        const velto::core::Result<StagedRegistration> record = checkRegistrationRecord(session, state, lines.at(i));
        if (!record)
            return; // the reading ends here
        if (record->findings.size() > 255 || record->values.size() != staged)
            __builtin_trap();
    }
}

void checkChange(const VlxPreamble& preamble, const QStringList& lines)
{
    const int first = vlxPreambleLines(preamble.kind);
    for (qsizetype i = first; i < lines.size() && i - first < preamble.recordCount; ++i) {
        const velto::core::Result<ChangeRecord> record = readChangeRecord(preamble.kind, lines.at(i));
        if (!record)
            return;
        // The line the write-back gives reads back as the record it wrote.
        const velto::core::Result<ChangeRecord> again = readChangeRecord(VlxKind::Change, changeRecordLine(*record));
        const auto clean = velto::print::cellText;
        if (!again || again->key != clean(record->key) || again->itemName != clean(record->itemName)
            || again->spec != clean(record->spec) || again->unitPrice != clean(record->unitPrice)
            || again->quantity != clean(record->quantity) || again->amount != clean(record->amount))
            __builtin_trap();
    }
}

} // namespace

// The bulk member file (.vlx) is made by the client's own workbook and sent by
// mail or carried on a stick. The read gives its lines or a refusal; every
// record is checked as the reading checks it (findings within their column,
// one staged value per staging column); a written-back file keeps one line
// per record, whatever the records hold.
VELTO_FUZZ_TARGET(bulk_file)
{
    const QString path = velto::fuzz::scratchFile(data, size, u"bulk.vlx"_s);
    const velto::core::Result<QStringList> lines = readVlxLines(path);
    if (!lines)
        return;
    const VlxPreamble preamble = readVlxPreamble(*lines);
    if (preamble.outcome != VlxPreamble::Outcome::Valid)
        return;

    QList<QStringList> records;
    const int first = vlxPreambleLines(preamble.kind);
    for (qsizetype i = first; i < lines->size(); ++i)
        records.append(
            splitVlxFields(lines->at(i), preamble.kind != VlxKind::ChangeShort && preamble.kind != VlxKind::Change));
    switch (preamble.kind) {
    case VlxKind::Registration:
        // No block; the virtual accounts and cash receipts; every block.
        checkRegistration(preamble, *lines, sessionOf(u"1"_s, {}));
        checkRegistration(preamble, *lines, sessionOf(u"1"_s, {false, false, true, true}));
        checkRegistration(preamble, *lines, sessionOf(u"2"_s, {true, true, true, true}));
        break;
    case VlxKind::ChangeShort:
    case VlxKind::Change:
        checkChange(preamble, *lines);
        break;
    default:
        break;
    }

    const QStringList back = writeBackLines(lines->mid(0, first), preamble.kind, records);
    const QByteArray bytes = encodeVlxLines(back);
    const QString written = velto::fuzz::scratchFile(reinterpret_cast<const uint8_t*>(bytes.constData()),
                                                     static_cast<size_t>(bytes.size()), u"bulk_back.vlx"_s);
    const velto::core::Result<QStringList> reread = readVlxLines(written);
    if (!reread || reread->size() != back.size())
        __builtin_trap();
}
