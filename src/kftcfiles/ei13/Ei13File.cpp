/*
 * Writes the chosen evidence files into one block-structured file in the work folder and enters
 * its rows in the client database. WriteEi13File takes the client's lock, lets SelectEi13Evidence
 * pick the files and passes the selection to writeEi13Parts, which clears an earlier file and
 * drives Ei13PartsWriting. That class works inside one transaction in a fixed order: header,
 * parts, trailer, rows, commit, and last the final file name. A failure before the commit is kept
 * in m_failure, stops the later writes and leaves the transaction uncommitted.
 */
#include "kftcfiles/ei13/Ei13File.h"

#include "platform/MessageBox.h"
#include "platform/Paths.h"
#include "core/AppContext.h"
#include "core/Database.h"
#include "core/SessionState.h"
#include "shared/ByteString.h"
#include "shared/FileOps.h"
#include "shared/KftcFile.h"
#include "shared/PayerNumbers.h"
#include "shared/ProcessLog.h"
#include "kftcfiles/RequestReport.h"

#include <QFileInfo>

#include <filesystem>
#include <system_error>

using namespace Qt::StringLiterals;

namespace velto::kftcfiles {

namespace {

// The error numbers the failure box shows, by what went wrong.
constexpr int kErrFileNotFound = 53;
// Also the number for a header, trailer or payer number that could not be made; the text is then
// the one that step returned.
constexpr int kErrDeviceIo = 57;
constexpr int kErrPathFileAccess = 75;

std::filesystem::path fsPath(const QString& path)
{
    return std::filesystem::path(path.toStdString());
}

// Kept rather than shown where it happens, so that writeEi13Parts opens the box after run has
// returned and its transaction has ended.
struct WriteFailure
{
    int number = 0;
    QString text;
};

} // namespace

// Rounds up to whole blocks, the part header included: 905 bytes and the 119 of the header fill
// exactly one block, 906 bytes need two, and an empty file still takes one.
qint64 ei13PartBlocks(qint64 fileBytes)
{
    return (fileBytes + kEi13PartHeader + kEi13Block - 1) / kEi13Block;
}

// The outer remainder turns a full block of fill into none: 905 bytes give 0, not 1024. For 1000
// bytes, 1119 leaves 95 in the last block, so 929 spaces bring the part to 2048, the two blocks
// ei13PartBlocks counts.
qint64 ei13PartFill(qint64 fileBytes)
{
    return (kEi13Block - (fileBytes + kEi13PartHeader) % kEi13Block) % kEi13Block;
}

core::Result<QByteArray> ei13PartHeader(const Ei13PartFields& f)
{
    // A number ZeroPad cannot fit ends in a Failure here, because a longer field would shift all
    // the columns after it.
    const auto seq = shared::ZeroPad(f.seq, 7);
    const auto bank = shared::ZeroPad(f.bank, 3);
    const auto size = shared::ZeroPad(f.fileBytes, 7);
    if (!seq || !bank || !size)
        return core::Failure{u"동의자료 파일의 머리부를 만들 수 없습니다."_s};
    // The widths must add up to kEi13PartHeader, on which the block arithmetic rests: 8 + 7 + 10 +
    // 20 + 30 + 3 + 20 + 8 + 1 + 5 + 7 = 119. An empty kind therefore still takes one space.
    QByteArray header = "AE111222" + *seq + QByteArray(10, ' ') + shared::ByteLeft(f.orgCode, 20)
                        + shared::ByteLeft(f.payerNumber, 30) + *bank + shared::ByteLeft(f.account, 20)
                        + f.fileDate.toString(u"yyyyMMdd"_s).toLatin1()
                        + (f.kind.isEmpty() ? QByteArray(" ") : shared::ByteLeft(f.kind.left(1), 1))
                        + shared::ByteLeft(f.ext, 5) + *size;
    return header;
}

core::Result<QByteArray> ei13TrailerBlock(const QString& orgCode, int parts, qint64 blocks)
{
    const auto count = shared::ZeroPad(parts, 7);
    const auto total = shared::ZeroPad(blocks, 10);
    if (!count || !total)
        return core::Failure{u"EI13 파일의 건수가 너무 많습니다."_s};
    // The fields take 15 + 20 + 7 + 10 = 52 bytes, so 972 spaces complete the block. The total
    // passed in covers the parts alone, without the header block and this one.
    QByteArray block = "AE1112339999999" + shared::ByteLeft(orgCode, 20) + *count + *total;
    block.append(kEi13Block - block.size(), ' ');
    return block;
}

namespace {

void yieldTo(const Ei13Hooks& hooks)
{
    if (hooks.yield)
        hooks.yield();
}

void reloadWith(const Ei13Hooks& hooks)
{
    if (hooks.reload)
        hooks.reload();
}

// A file of the day is made again only when the user says so, and only once
// the old one is gone. False when the file is not to be made.
bool clearEarlierEi13(core::Database& db, const QString& folder, const QString& finalName, const Ei13Hooks& hooks)
{
    const QString existing = shared::findEntry(folder, finalName);
    if (!QFileInfo::exists(existing))
        return true;
    if (!db.context().messages().ask(finalName + u" 파일이 이미 생성되어 있습니다. 재생성 하시겠습니까?"_s)) {
        reloadWith(hooks);
        return false;
    }
    // With the error code, remove reports a failure instead of throwing, and a file that has
    // vanished since the check is no error.
    std::error_code ec;
    std::filesystem::remove(fsPath(existing), ec);
    if (ec) {
        showEi13Failure(db, QString(), kErrPathFileAccess, u"경로/파일 액세스 오류"_s);
        return false;
    }
    return true;
}

// One EI13 file in the writing, inside its unit: the header, a part for each
// chosen evidence file with its row, the trailer and the file's own row. The
// first failure stops the writing; the position it names is the bytes
// written so far (none before the header).
class Ei13PartsWriting
{
public:
    Ei13PartsWriting(core::Database& db, RequestFileWriting& file, const QDate& fileDate, const Ei13Hooks& hooks)
        : m_db(db),
          m_s(db.session()),
          m_file(file),
          m_fileDate(fileDate),
          m_yymmdd(fileDate.toString(u"yyMMdd"_s)),
          m_hooks(hooks)
    {
    }

    void run(const Ei13Selection& selection)
    {
        // Declared before the batch, so the rows are sent within this transaction; leaving run
        // without the commit in finish drops them.
        core::Transaction unit(m_db);
        LineBatch batch = ei13LineBatch(m_db);
        writeHeader(selection.count);
        writeParts(selection, batch);
        finish(unit, batch);
    }

    const std::optional<WriteFailure>& failure() const { return m_failure; }
    qint64 written() const { return m_written; }
    int parts() const { return m_seq; }

private:
    void fail(int number, const QString& text) { m_failure = WriteFailure{number, text}; }

    // Does nothing once a failure is kept, so callers can put several pieces in a row without
    // checking each one, and the first failure is the one reported.
    void put(const QByteArray& bytes)
    {
        if (m_failure)
            return;
        if (!m_file.write(bytes)) {
            fail(kErrDeviceIo, u"장치 입출력 오류"_s);
            return;
        }
        m_written = std::max<qint64>(m_written, 0) + bytes.size();
    }

    void writeHeader(int count)
    {
        // The header states selection.count before any evidence file has been read. It stays true
        // because a chosen file that cannot become a part ends the whole run instead of being
        // skipped.
        if (!m_file.open())
            fail(kErrPathFileAccess, u"경로/파일 액세스 오류"_s);
        else if (auto header = shared::KftcCmsFile::evidenceHeaderBlock(m_fileDate, m_s.OrgCode, count); !header)
            fail(kErrDeviceIo, header.error());
        else
            put(*header);
    }

    void writeParts(const Ei13Selection& selection, LineBatch& batch)
    {
        const int last = selection.lastIndex();
        for (int i = 0; i <= last && !m_failure; ++i) {
            // QList::value answers false beyond the end, so an entry without a flag counts as not
            // chosen.
            if (!selection.chosen.value(i))
                continue;
            if (!writePart(selection, selection.listing[i], batch))
                break;
            if (i == last || i % kEi13RowBatch == 0)
                yieldTo(m_hooks);
        }
    }

    // One evidence file's part and its row; false when it could not be read
    // or its header not made.
    bool writePart(const Ei13Selection& selection, const QString& name, LineBatch& batch)
    {
        const std::optional<Ei13NameParts> parts = parseEvidenceName(name);
        const std::optional<QByteArray> bytes =
            parts ? readEvidenceBytes(platform::joinPath(selection.folder, name)) : std::nullopt;
        // A name that does not parse ends here too, since its bytes were not read.
        if (!bytes) {
            fail(kErrFileNotFound, u"파일을 찾을 수 없습니다."_s);
            return false;
        }
        const auto payer = shared::ConvertPayerNumber(m_db, parts->member, u"make"_s);
        if (!payer) {
            fail(kErrDeviceIo, payer.error());
            return false;
        }
        // Counted only after the file is read and the payer number converted, so the numbers run
        // from 1 without gaps and m_seq can serve as the trailer's count.
        ++m_seq;
        const qint64 length = bytes->size();
        m_blocks += ei13PartBlocks(length);
        const auto head = ei13PartHeader({m_seq, m_s.OrgCode, *payer, parts->bankNumber, parts->account, m_fileDate,
                                          parts->kind, parts->ext, length});
        if (!head) {
            fail(kErrDeviceIo, head.error());
            return false;
        }
        put(*head);
        put(*bytes);
        put(QByteArray(ei13PartFill(length), ' '));
        yieldTo(m_hooks);
        // The row holds the bank as seven digits, bank 4 becoming "0040000", while the part header
        // carries three. It also keeps the member part as written in the name, not the converted
        // payer number.
        const QString bank3 = QString::number(parts->bankNumber).rightJustified(3, u'0');
        batch.add({m_seq, m_yymmdd, parts->member, QString(bank3 + u"0000"_s), parts->account,
                   m_fileDate.toString(u"yyyyMMdd"_s)},
                  parts->memberNumber);
        return true;
    }

    void finish(core::Transaction& unit, LineBatch& batch)
    {
        // The rows go to the server before the trailer is written, and the file is finished before
        // its own row is inserted, so ei13 gets no row for a file whose bytes could not be
        // completed.
        if (!m_failure)
            batch.flush();
        if (!m_failure) {
            if (const auto trailer = ei13TrailerBlock(m_s.OrgCode, m_seq, m_blocks); trailer)
                put(*trailer);
            else
                fail(kErrDeviceIo, trailer.error());
        }
        if (!m_failure && !m_file.finish())
            fail(kErrDeviceIo, u"장치 입출력 오류"_s);
        if (m_failure)
            return;
        // The row is named with the year, the file on disk without it: for 5 March 2024 they are
        // EI13240305 and EI130305.
        m_db.ExecuteSql(u"INSERT INTO "_s + m_s.clientDatabase()
                            + u".ei13 (makedate, filename, total_cnt, send_stat) VALUES (UNIX_TIMESTAMP(), ?, ?, "
                              u"'0')"_s,
                        {QString(u"EI13"_s + m_yymmdd), m_seq});
        unit.commit();
        // Named only now: a commit that fails ends the program with the file
        // still under its temporary name, which no transfer link sends.
        if (!m_file.place())
            fail(kErrPathFileAccess, u"경로/파일 액세스 오류"_s);
    }

    core::Database& m_db;
    const core::SessionState& m_s;
    RequestFileWriting& m_file;
    const QDate m_fileDate;
    const QString m_yymmdd;
    const Ei13Hooks& m_hooks;
    std::optional<WriteFailure> m_failure;
    // Stays -1 until the first successful put, which tells "nothing written" apart from a byte
    // position; put lifts it to 0 before adding.
    qint64 m_written = -1;
    int m_seq = 0;
    // Sum of ei13PartBlocks over the parts, for the trailer.
    qint64 m_blocks = 0;
};

// Offers to send the new file at once. False when a branch or agency login
// was told it may not start the transfer program (the list is not reloaded
// then).
bool offerEi13Send(core::Database& db, const QString& mmdd, int parts, const Ei13Hooks& hooks)
{
    const core::SessionState& s = db.session();
    if (!s.option(core::ProgramOption::OfferToSendNewFile))
        return true;
    const platform::MessageBox messages = db.context().messages();
    const bool send = messages.ask(u"총 '"_s + QString::number(parts) + u"' 건의 [EI13"_s + mmdd
                                   + u"] 파일을 생성하였습니다.\r\n\r\n생성한 파일을 바로 올려주시지 않으면,\r\n송신시 "
                                     u"데이터 오류가 발생할 수 있습니다.\r\n\r\n작성한 파일을 송신 하시겠습니까?"_s);
    if (!send)
        return true;
    if (s.BranchIndex != 0) {
        messages.show(u"지점/대리점인 경우 파일송수신 프로그램을 실행 할 수 없습니다."_s);
        return false;
    }
    shared::StartTransferProgram(db, hooks.links);
    return true;
}

} // namespace

// Expects a selection that did not stop. False covers a declined re-creation as well as a failure;
// once the file is placed the answer is true, whatever the user says to the sending offer.
bool writeEi13Parts(core::Database& db, const QDate& fileDate, const Ei13Selection& selection, const Ei13Hooks& hooks)
{
    const QString mmdd = fileDate.toString(u"MMdd"_s);
    const QString yymmdd = fileDate.toString(u"yyMMdd"_s);
    const QString folder = shared::KftcWorkFolder(db.context(), u"EI13"_s);
    const QString finalName = u"EI13"_s + mmdd;
    if (!clearEarlierEi13(db, folder, finalName, hooks))
        return false;

    // The file takes its name only when it is whole and its rows are in; until
    // then it lies under a name no transfer link picks up.
    (void)shared::MakeFolderIfMissing(folder);
    RequestFileWriting file(db, shared::findEntry(folder, finalName));
    Ei13PartsWriting writing(db, file, fileDate, hooks);
    writing.run(selection);
    if (const std::optional<WriteFailure>& failure = writing.failure()) {
        const qint64 written = writing.written();
        showEi13Failure(db, written < 0 ? QString() : QString::number(written), failure->number, failure->text);
        return false;
    }

    yieldTo(hooks);
    (void)shared::WriteProcessLog(db, u"EI13"_s + yymmdd + u" 파일생성"_s, shared::LogKftcFile);
    reloadWith(hooks);
    if (offerEi13Send(db, mmdd, writing.parts(), hooks))
        reloadWith(hooks);
    return true;
}

void WriteEi13File(core::Database& db, shared::EvidenceStore& store, const QDate& fileDate, const Ei13Hooks& hooks)
{
    // Taken before the selection, because that already changes members and removes files. The lock
    // is a local of the whole function, so it also covers the writing and the sending offer.
    core::NamedLock lock(db, ei13LockName(db));
    if (!lock.acquired()) {
        db.context().messages().show(lock.refusal(ei13AlreadyMadeText()));
        return;
    }
    const Ei13Selection selection = SelectEi13Evidence(db, store, fileDate, hooks);
    if (selection.stopped)
        return;
    writeEi13Parts(db, fileDate, selection, hooks);
}

} // namespace velto::kftcfiles
