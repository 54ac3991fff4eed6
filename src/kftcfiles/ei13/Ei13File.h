#pragma once

#include "core/Result.h"
#include "kftcfiles/ei13/Ei13Evidence.h"

#include <QByteArray>
#include <QDate>
#include <QString>

namespace velto::kftcfiles {

// The EI13 file of the KFTC road: 1024-byte blocks with no separators; a
// header block, one part per evidence file (a 119-byte part header, every byte
// of the file, spaces up to the part's last block) and a trailer block.
inline constexpr int kEi13Block = 1024;
inline constexpr int kEi13PartHeader = 119;
// The screen gets its turn at every hundredth listed file; the file_ei13 rows
// and the members' agreement states go to the server at the end of the run, in
// multi-row statements as large as the query core takes.
inline constexpr int kEi13RowBatch = 100;

// The blocks a part of an evidence file of fileBytes bytes takes.
qint64 ei13PartBlocks(qint64 fileBytes);
// The spaces that fill a part up to its last block.
qint64 ei13PartFill(qint64 fileBytes);

// The part header of one evidence file.
struct Ei13PartFields
{
    int seq = 0;
    QString orgCode;
    QString payerNumber;
    int bank = 0;
    QString account;
    QDate fileDate;
    QString kind;
    QString ext;
    qint64 fileBytes = 0;
};
core::Result<QByteArray> ei13PartHeader(const Ei13PartFields& fields);

// The trailer block: the number of parts and the blocks they take.
core::Result<QByteArray> ei13TrailerBlock(const QString& orgCode, int parts, qint64 blocks);

// The EI13 create command on the KFTC road: the selection, then the file
// EI13<MMDD> in the work folder with its rows, the log line and the offer to
// start the transfer program. A second run of the client while one is under
// way is refused.
void WriteEi13File(core::Database& db, shared::EvidenceStore& store, const QDate& fileDate, const Ei13Hooks& hooks);

// The second phase alone, from a selection that did not stop: answers whether
// the file and its rows were made.
bool writeEi13Parts(core::Database& db, const QDate& fileDate, const Ei13Selection& selection, const Ei13Hooks& hooks);

} // namespace velto::kftcfiles
