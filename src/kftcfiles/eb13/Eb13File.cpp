/*
 * Produces one date's EB13 request file together with its database rows. WriteEb13File first makes
 * the checks that can end the run early (date, existing file, EI13 order), then takes a named
 * lock, opens the file under a temporary name and starts a transaction. Each target goes through
 * eb13DataRecord into the file and through storedAccountName into a file_ea13 line, and the counts
 * gathered on the way feed both the trailer and the ea13 row. The file is finished before the
 * commit and takes its name after it.
 */
#include "kftcfiles/eb13/Eb13File.h"

#include "platform/MessageBox.h"
#include "core/AppContext.h"
#include "core/Database.h"
#include "core/SessionState.h"
#include "shared/ByteString.h"
#include "shared/FileOps.h"
#include "shared/FormHelpers.h"
#include "shared/KftcFile.h"
#include "shared/MemberCodes.h"
#include "shared/PayerNumbers.h"
#include "shared/ProcessLog.h"
#include "shared/RequestFileTexts.h"
#include "shared/ServerClock.h"
#include "kftcfiles/LineBatch.h"
#include "kftcfiles/RequestReport.h"

#include <QFileInfo>
#include <QStringDecoder>

using namespace Qt::StringLiterals;

namespace velto::kftcfiles {

namespace {

namespace CmsStatus = shared::CmsStatus;
namespace MemberState = shared::MemberState;

// The UTF-8 bytes of name cut to at most limit bytes without splitting a
// character; bytes that do not decode give an empty text.
QString cutUtf8Bytes(const QString& name, int limit)
{
    const QByteArray bytes = name.toUtf8();
    if (bytes.size() <= limit)
        return name;
    // Byte limit - 1 is the last one that may stay. Stepping back over continuation bytes
    // (10xxxxxx) leads to the first byte of the character it belongs to, whose high bits then tell
    // the character's length.
    int start = limit - 1;
    while (start > 0 && (static_cast<unsigned char>(bytes[start]) & 0xC0) == 0x80)
        --start;
    const auto lead = static_cast<unsigned char>(bytes[start]);
    int length = 1;
    if ((lead & 0xE0) == 0xC0)
        length = 2;
    else if ((lead & 0xF0) == 0xE0)
        length = 3;
    else if ((lead & 0xF8) == 0xF0)
        length = 4;
    // The last character stays only if it ends within the limit. Seven Hangul syllables take 21
    // bytes: with limit 20, start moves from 19 back to 18, 18 + 3 exceeds 20, and 18 bytes (six
    // syllables) are kept.
    QByteArray kept = bytes.left(start + length <= limit ? start + length : start);
    if (const qsizetype nul = kept.indexOf('\0'); nul >= 0)
        kept.truncate(nul);
    QStringDecoder decode(QStringDecoder::Utf8);
    const QString text = decode(kept);
    // The conversion runs when the decoder's result is assigned to text, so the error flag can be
    // asked only after that.
    return decode.hasError() ? QString() : text;
}

QString yymmddOf(const QDate& date)
{
    return date.toString(u"yyMMdd"_s);
}

bool fileOfDateExists(core::Database& db, const QString& table, const QString& yymmdd)
{
    // A file name is its four-character kind and the date, so SUBSTRING from position 5 leaves
    // 240315 of EB13240315. The table name is joined into the text because a name cannot be bound;
    // callers pass fixed names.
    return db.QueryValue(u"SELECT COUNT(*) FROM "_s + db.session().clientDatabase() + u"."_s + table
                             + u" WHERE SUBSTRING(filename, 5) = ?"_s,
                         {yymmdd})
               .toLongLong()
           > 0;
}

} // namespace

QString ProcessNameForDB(const QString& strName)
{
    // Two cuts are needed because a Hangul syllable takes three bytes in UTF-8 but two in CP949.
    // Seven syllables shrink to six here, which then fill 12 of the 20 CP949 bytes and leave 8
    // blanks, stored as four ideographic spaces.
    const QString cut = cutUtf8Bytes(strName.trimmed(), 20);
    QString name = shared::ByteMid(cut + QString(20, u' '), 1, 20).valueOr(QString());
    // Pairs are replaced from the left, so an odd run keeps one plain blank: a three-letter Latin
    // name has 17 blanks behind it, giving eight ideographic spaces and one blank.
    return name.replace(u"  "_s, QString(QChar(char16_t(0x3000))));
}

QString storedAccountName(const RegistrationTarget& target, bool relay)
{
    QString name = target.accountName;
    if (name.isEmpty())
        name = target.username;
    if (name.isEmpty())
        name = u"빈값"_s;
    if (relay)
        return ProcessNameForDB(name);
    // The blanks are added before the widening, so the padding of a short name takes the same form
    // as the rest of the field.
    return shared::FullWidth(name + QString(20, u' ')).left(10);
}

QString holderIdField(const QString& accountJumin)
{
    return accountJumin.size() <= 10 ? accountJumin : accountJumin.left(6);
}

core::Result<QByteArray> eb13DataRecord(int seq, const QString& orgCode, const QDate& fileDate,
                                        const RegistrationTarget& target, const QString& payerNumber)
{
    // The number is padded before anything is assembled; when it does not fit, the error goes back
    // to WriteEb13File, which drops the whole file.
    const auto number = shared::ZeroPad(seq, 8);
    if (!number)
        return core::Failure{number.error()};
    const QString bank3 = target.bankCode.left(3).trimmed();
    bool numeric = false;
    const int bank = bank3.toInt(&numeric);
    // A numeric code is brought to three digits before the fixed 0000 follows, so "4" becomes
    // 0040000. A code that is not a number goes in as its first three characters, trimmed.
    const QString bankField = (numeric ? QString::number(bank).rightJustified(3, u'0') : bank3) + u"0000"_s;
    QByteArray record;
    record.reserve(120);
    record += 'R';
    record += *number;
    record += shared::ByteLeft(orgCode, 10);
    record += yymmddOf(fileDate).toLatin1();
    record += target.isNew() ? '1' : '3';
    record += shared::ByteLeft(payerNumber, 20);
    record += shared::ByteLeft(bankField, 7);
    record += shared::ByteLeft(target.accountNo, 16);
    record += shared::ByteLeft(holderIdField(target.accountJumin), 16);
    // With each field at its full width the parts come to 1 + 8 + 10 + 6 + 1 + 20 + 7 + 16 + 16 =
    // 85 bytes, and 35 blanks complete the record. A field added later has to come out of these
    // blanks.
    record += QByteArray(120 - record.size(), ' ');
    return record;
}

bool needsEi13First(const QList<RegistrationTarget>& targets, bool agreementFiles)
{
    if (!agreementFiles)
        return false;
    qsizetype c1 = 0;
    qsizetype c2 = 0;
    bool anyNew = false;
    for (const RegistrationTarget& t : targets) {
        if (t.isNew()) {
            anyNew = true;
            if (t.cmsStatus == CmsStatus::New && (t.agreeStatus == u"2" || t.agreeStatus == u"3"))
                ++c2;
        } else if (t.cmsStatus == CmsStatus::ToCancel || t.cmsStatus == CmsStatus::Superseded) {
            ++c1;
        }
    }
    // One new registration settles the answer. Without one, a cancellation outside the two counted
    // states is enough: three cancellations with two of them ToCancel leave 3 - 2 = 1, so the EI13
    // file comes first. An empty list gives false.
    return anyNew || targets.size() - c1 - c2 > 0;
}

Eb13Outcome WriteEb13File(core::Database& db, const QDate& fileDate, const QList<RegistrationTarget>& targets,
                          const Eb13Hooks& hooks)
{
    const core::SessionState& s = db.session();
    const platform::MessageBox messages = db.context().messages();
    const QString clientDb = s.clientDatabase();
    const bool relay = s.transfersThroughRelay();
    const QString yymmdd = yymmddOf(fileDate);
    const QString mmdd = fileDate.toString(u"MMdd"_s);
    // The hook may be left unset; testing it here spares the steps below the same test.
    const auto yield = [&hooks] {
        if (hooks.yield)
            hooks.yield();
    };

    // The date once more.
    const QDate today = shared::Eb13FileDate(db);
    // Only a date later than the current file date is turned down; an earlier one passes on to the
    // next checks.
    if (today < fileDate) {
        messages.show(u"파일생성을 할수 없는 일자입니다.(파일일자를 재조정 합니다.)"_s);
        if (hooks.setDate)
            hooks.setDate(today);
        return Eb13Outcome::DateReset;
    }
    // One file per date.
    const QString folder = shared::KftcWorkFolder(db.context(), u"EB13"_s);
    const QString fileName = shared::KftcCmsFile::fileName(u"EB13", fileDate);
    if (fileOfDateExists(db, u"ea13"_s, yymmdd)) {
        // The ea13 row is committed before the file takes its name, so a date can have its row
        // while its file still waits under the temporary name. That is dealt with before the user
        // is told that the file exists.
        RequestFileWriting::placeLeftOver(shared::findEntry(folder, fileName));
        messages.show(shared::fileOfDateMadeText());
        return Eb13Outcome::AlreadyMade;
    }
    // The EI13 file first.
    if (needsEi13First(targets, s.AgreementFilesEnabled) && !fileOfDateExists(db, u"ei13"_s, yymmdd)) {
        // Either answer ends the run with Ei13First; the answer only decides whether the EI13
        // screen opens.
        if (messages.ask(u"신규고객이 있는 경우 EI13 파일부터 생성해야 합니다.\r\n\r\nEI13 파일 생성화면으로 이동 "
                         u"하시겠습니까?"_s)
            && hooks.openEi13Screen)
            hooks.openEi13Screen();
        return Eb13Outcome::Ei13First;
    }

    // A second PC writing the same client's file waits its turn: it then finds the date taken.
    core::NamedLock lock(db, core::NamedLock::forTable(s.ClientNumber, u"ea13"_s), 10);
    if (!lock.acquired()) {
        messages.show(lock.refusal(shared::fileOfDateMadeText()));
        return Eb13Outcome::AlreadyMade;
    }

    // The folder and the file, under a temporary name until everything is in.
    if (auto made = shared::MakeFolderIfMissing(folder); !made) {
        messages.show(made.error());
        return Eb13Outcome::Failed;
    }
    RequestFileWriting file(db, shared::findEntry(folder, fileName));
    if (!file.open()) {
        messages.show(u"파일을 만들 수 없습니다: "_s + QFileInfo(file.path()).fileName());
        return Eb13Outcome::Failed;
    }
    // Locals are destroyed in reverse order, so this transaction goes before the file and the lock
    // declared above it.
    core::Transaction unit(db);
    // Boxes come after the unit is over: nothing else runs a statement inside it.
    const auto fail = [&messages, &unit](const QString& text) {
        unit.rollback();
        messages.show(text);
        return Eb13Outcome::Failed;
    };
    // The check before the lock may be outdated by the time the lock is granted, so the date is
    // looked up again before the first record is written.
    if (fileOfDateExists(db, u"ea13"_s, yymmdd)) {
        unit.rollback();
        messages.show(shared::fileOfDateMadeText());
        return Eb13Outcome::AlreadyMade;
    }
    // The header.
    const auto header = shared::KftcCmsFile::headerRecord(u"EB13", s.OrgCode, fileDate);
    if (!header)
        return fail(header.error());
    file.write(*header);

    // The data records, their lines and their members.
    yield();
    // The values of row in the loop below follow this order, with certifi_kind last on the relay
    // road in both places. A new column has to enter both lists at the same position.
    QStringList lineColumns{u"seq_num"_s,    u"reg_date"_s, u"reg_kind"_s,     u"user_no"_s,       u"bank_code"_s,
                            u"account_no"_s, u"id_no"_s,    u"account_name"_s, u"oldcms_status"_s, u"user_phone"_s};
    if (relay)
        lineColumns << u"certifi_kind"_s;
    // The new state follows the member row's own remove column, while isNew() of the target
    // chooses the record's kind. Members in state Normal become Requested, others CancelRequested.
    LineBatch batch(db, u"file_ea13"_s, lineColumns,
                    u"cms_status = IF(`remove` = "_s + shared::sqlCode(MemberState::Normal) + u", "_s
                        + shared::sqlCode(CmsStatus::Requested) + u", "_s + shared::sqlCode(CmsStatus::CancelRequested)
                        + u")"_s
                        + (relay ? u", certificate_status = IF(`remove` = "_s + shared::sqlCode(MemberState::Normal)
                                       + u", 'I', certificate_status)"_s
                                 : QString()));
    qint64 created = 0;
    qint64 cancelled = 0;
    int seq = 0;
    for (const RegistrationTarget& t : targets) {
        ++seq;
        // The converted number goes into the file record only; the file_ea13 line keeps payerNo as
        // the target has it.
        const auto payer = shared::ConvertPayerNumber(db, t.payerNo, u"make"_s);
        if (!payer)
            return fail(payer.error());
        const auto record = eb13DataRecord(seq, s.OrgCode, fileDate, t, *payer);
        if (!record)
            return fail(record.error());
        file.write(*record);
        (t.isNew() ? created : cancelled) += 1;
        // cmsStatus goes into oldcms_status, so the line remembers the state the member had before
        // the batch changes it.
        core::SqlValues row = {seq,
                               yymmdd,
                               QString(t.isNew() ? u"1"_s : u"3"_s),
                               t.payerNo,
                               t.bankCode,
                               t.accountNo,
                               t.accountJumin,
                               storedAccountName(t, relay),
                               t.cmsStatus,
                               relay ? t.certPhone : QString()};
        if (relay)
            row << t.certKind;
        batch.add(std::move(row), t.payerNo.toLongLong());
        if (seq == targets.size() || seq % kEb13RowBatch == 0) {
            yield();
        }
    }
    // Lines and member states still held in the batch must reach the server before the commit, or
    // they would fall outside the transaction.
    batch.flush();

    // The trailer.
    const auto totals = shared::KftcCmsFile::trailerTotals(u"EB13", {seq, created, 0, cancelled, 0});
    if (!totals)
        return fail(totals.error());
    const auto trailer = shared::KftcCmsFile::trailerRecord(u"EB13", s.OrgCode, fileDate, *totals);
    if (!trailer)
        return fail(trailer.error());
    file.write(*trailer);

    // The file's row; the rows are kept, then the file takes its name.
    db.ExecuteSql(u"INSERT INTO "_s + clientDb
                      + u".ea13 (makedate, filename, create_cnt, delete_cnt, total_cnt, pross_stat) VALUES "
                        u"(UNIX_TIMESTAMP(SYSDATE()), ?, ?, ?, ?, '0')"_s,
                  {QString(u"EB13"_s + yymmdd), created, cancelled, seq});
    // Finishing comes ahead of the commit, so a failed save still takes the rows back through
    // fail.
    if (!file.finish())
        return fail(u"파일을 저장할 수 없습니다: "_s + fileName);
    unit.commit();
    if (!file.place()) {
        messages.show(u"파일을 저장할 수 없습니다: "_s + fileName);
        return Eb13Outcome::Failed;
    }

    // The log line.
    yield();
    (void)shared::WriteProcessLog(db, u"EB13"_s + yymmdd + u" 파일생성"_s, shared::LogKftcFile);

    // The report and what comes next.
    reportRequestFile(db, u"EB13"_s + mmdd, seq, hooks.links, hooks.closeScreen, hooks.reloadTargets);
    return Eb13Outcome::Written;
}

} // namespace velto::kftcfiles
