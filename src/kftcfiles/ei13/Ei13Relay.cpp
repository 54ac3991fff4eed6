/*
 * Queues a day's chosen evidence files in database tables for the relay, instead of writing a file
 * to disk. makeEI13Relay makes the refusals, marks unfit members, has selectEvidenceFiles pick the
 * files and hands them to queueEi13Relay. That function enters the member lines and the ei13 row,
 * then for each file one agreefilerun row with a header record and its Base64 text cut into
 * pieces, all in one transaction. The queue rows start with stat '0' and wait there for the
 * release.
 */
#include "kftcfiles/ei13/Ei13Relay.h"

#include "platform/MessageBox.h"
#include "platform/Paths.h"
#include "core/AppContext.h"
#include "core/Database.h"
#include "core/SessionState.h"
#include "shared/FormHelpers.h"
#include "shared/MemberCodes.h"
#include "shared/ProcessLog.h"
#include "shared/ServerClock.h"
#include "kftcfiles/ei13/Ei13File.h"

#include <filesystem>
#include <fstream>
#include <optional>

using namespace Qt::StringLiterals;

namespace velto::kftcfiles {

namespace {

constexpr int kErrFileNotFound = 53;

// Cuts as well as pads, so a field keeps its column width whatever its content. The width counts
// characters, not bytes: a Hangul syllable takes one place.
QString padded(const QString& text, int width)
{
    return text.leftJustified(width, u' ', true);
}

// The three markings of new members whose data the relay would refuse.
void markUnfitMembers(core::Database& db, const QString& clientDb)
{
    // The condition on the New status makes the order of the updates matter: a member refused by
    // one is passed over by the next, so cms_error keeps the first reason found. The open AND at
    // the end needs a condition after it.
    const QString head =
        u"UPDATE "_s + clientDb + u".member_user SET cms_status = "_s + shared::sqlCode(shared::CmsStatus::Refused)
        + u", cms_error = ? WHERE settle_accounts = '1' AND cms_status = "_s + shared::sqlCode(shared::CmsStatus::New)
        + u" AND `remove` = "_s + shared::sqlCode(shared::MemberState::Normal) + u" AND "_s;
    // Applies to certificate_kind '1' alone. 01012345678 passes with a listed prefix and 11
    // digits; an absent number counts as empty text and is refused.
    db.ExecuteSql(
        head
            + u"certificate_kind = '1' AND (LEFT(IFNULL(certificate_number, ''), 3) NOT IN ('010', '011', "
              u"'016', '017', '018', '019') OR CHAR_LENGTH(IFNULL(certificate_number, '')) NOT IN (10, 11))"_s,
        {u"계좌주휴대폰오류"_s});
    db.ExecuteSql(head + u"CHAR_LENGTH(IFNULL(bank_code, '')) <> 7"_s, {u"은행코드오류"_s});
    db.ExecuteSql(head
                      + u"(CHAR_LENGTH(IFNULL(account_jumin, '')) NOT IN (6, 10) OR CHAR_LENGTH(IFNULL(account_no, "
                        u"'')) < 8)"_s,
                  {u"계좌자릿수오류 또는 예금주번호오류"_s});
}

} // namespace

QString relayHeaderRecord(const RelayEvidenceHeader& h)
{
    // Fixed columns, 90 characters for a size of up to six digits: 1 + 4 × 10 + 8 + 8 + 20 + 2 + 5
    // + 6.
    return u"S"_s + padded(h.orgCode, 10) + padded(h.orgPassword, 10) + padded(h.partner.first, 10)
           + padded(h.partner.second, 10) + h.fileDate.toString(u"yyyyMMdd"_s) + u"1000100B"_s + padded(h.member, 20)
           + padded(h.kindCode, 2) + padded(h.ext, 5) + QString::number(h.fileBytes).rightJustified(6, u'0');
}

QStringList relayPieceRecords(const QString& orgCode, const QString& member, const QString& base64)
{
    QStringList records;
    // Rounds up, so a remainder gets a piece of its own; empty text gives no pieces and an empty
    // list.
    const qsizetype pieces = (base64.size() + kRelayPieceChars - 1) / kRelayPieceChars;
    for (qsizetype k = 1; k <= pieces; ++k) {
        QString record;
        record.reserve(kRelayPieceHead + kRelayPieceChars);
        // The front takes 1 + 10 + 1 + 20 + 1 + 2 + 65 = 100 characters with a two-digit piece
        // number. Only the last piece carries Y.
        record += u'D' + padded(orgCode, 10) + u'B' + padded(member, 20) + (k == pieces ? u'Y' : u'N')
                  + QString::number(k).rightJustified(2, u'0') + QString(65, u' ');
        // Pieces are numbered from 1, hence k - 1 for the offset. The last one is filled with
        // spaces so that all records have equal length.
        record += padded(base64.mid((k - 1) * kRelayPieceChars, kRelayPieceChars), kRelayPieceChars);
        records.append(record);
    }
    return records;
}

// Answers the number of evidence files queued, not of pieces, and 0 after a failure, for which the
// box has already been shown.
int queueEi13Relay(core::Database& db, const QDate& fileDate, const Ei13Selection& selection, const Ei13Hooks& hooks)
{
    const auto yield = [&] {
        if (hooks.yield)
            hooks.yield();
    };
    core::SessionState& s = db.session();
    const QString clientDb = s.clientDatabase();
    const QString yymmdd = fileDate.toString(u"yyMMdd"_s);
    const QString fileName = u"EI13"_s + yymmdd;
    const RelayPartner partner = RelayPartner::of(db.context().install());
    const int last = selection.lastIndex();

    // A file that cannot be read fails before its own pieces, so the box shows the last piece
    // number queued before it, or nothing when it is the first.
    QString piece; // the piece being queued, for the failure box
    int queued = 0;
    bool failed = false;
    {
        // Everything of the run goes in together: a failure queues nothing
        // and leaves the date free for another run.
        core::Transaction unit(db);
        int seq = 0;
        LineBatch batch = ei13LineBatch(db);
        // The first pass enters the member lines, so that the ei13 row can state their total. The
        // second pass skips entries by the same two tests, which keeps seq and queued equal on
        // success.
        for (int i = 0; i <= last; ++i) {
            if (!selection.chosen.value(i))
                continue;
            const std::optional<Ei13NameParts> parts = parseEvidenceName(selection.listing[i]);
            if (!parts)
                continue;
            ++seq;
            // The last value is the date from the evidence file's name; the KFTC road puts the
            // file date there.
            batch.add({seq, yymmdd, parts->member,
                       QString(QString::number(parts->bankNumber).rightJustified(3, u'0') + u"0000"_s), parts->account,
                       parts->date},
                      parts->memberNumber);
            if (i == last || i % kEi13RowBatch == 0)
                yield();
        }
        batch.flush();
        db.ExecuteSql(u"INSERT INTO "_s + clientDb
                          + u".ei13 (makedate, filename, total_cnt, send_stat) VALUES (UNIX_TIMESTAMP(), ?, ?, '0')"_s,
                      {fileName, seq});

        for (int i = 0; i <= last && !failed; ++i) {
            if (!selection.chosen.value(i))
                continue;
            const QString name = selection.listing[i];
            const std::optional<Ei13NameParts> parts = parseEvidenceName(name);
            if (!parts)
                continue;
            const QString path = platform::joinPath(selection.folder, name);
            std::error_code ec;
            // The header carries this size, the raw bytes and not the longer Base64 text. An error
            // here leaves bytes empty and so ends the run like an unreadable file.
            const auto size = std::filesystem::file_size(std::filesystem::path(path.toStdString()), ec);
            yield();
            const std::optional<QByteArray> bytes = ec ? std::nullopt : readEvidenceBytes(path);
            if (!bytes) {
                failed = true;
                break;
            }
            const QString header =
                relayHeaderRecord({s.OrgCode, s.OrgPassword, partner, fileDate, parts->member,
                                   relayKindCode(parts->kindNumber), parts->ext, static_cast<qint64>(size)});
            // releaseEi13 finds these rows by filename, cominx and stat '0', so all three must
            // stay as it expects them.
            db.ExecuteSql(u"INSERT INTO ravo.agreefilerun (filename, cominx, id, company, userno, stat, senddate) "
                          u"VALUES (?, ?, ?, ?, ?, '0', ?)"_s,
                          {fileName, QString::number(s.CompanyIndex), s.OrgCode, s.CompanyName, parts->member,
                           QString(yymmdd + u"14"_s)});
            // MySQL keeps this value per connection and a later insert can replace it, so it is
            // read before the detail rows go in.
            const qlonglong runKey = db.QueryValue(u"SELECT LAST_INSERT_ID()"_s).toLongLong();
            // Ten spaces in u_seq set the header record apart from the pieces, which are numbered
            // from 1.
            db.ExecuteSql(u"INSERT INTO ravo.agreefiledetail (u_inx, u_seq, u_detail, u_rtn, u_end) VALUES (?, ?, ?, "
                          u"'', '')"_s,
                          {runKey, QString(10, u' '), header});
            const QStringList records = relayPieceRecords(s.OrgCode, parts->member, shared::Base64EncodeBytes(*bytes));
            ++queued;
            for (qsizetype k = 0; k < records.size(); ++k) {
                piece = QString::number(k + 1);
                db.ExecuteSql(u"INSERT INTO ravo.agreefiledetail (u_inx, u_seq, u_detail, u_rtn, u_end) VALUES (?, ?, "
                              u"?, '', '')"_s,
                              {runKey, padded(QString::number(k + 1), 10), records[k]});
            }
            // d_inx is known only once the rows exist, so one update completes the header and all
            // pieces afterwards. A d_inx of 4711 gives "4711", six spaces and the line end.
            db.ExecuteSql(u"UPDATE ravo.agreefiledetail SET u_rtn = ?, u_end = CONCAT(RPAD(CAST(d_inx AS CHAR), 10, "
                          u"' '), ?) WHERE u_inx = ?"_s,
                          {QString(kRelayReturnLength, u' '), u"\r\n"_s, runKey});
        }
        if (!failed)
            unit.commit();
    }
    // The box comes after the unit has rolled back, so no member's row stays locked while it stands.
    if (failed) {
        showEi13Failure(db, piece, kErrFileNotFound, u"파일을 찾을 수 없습니다."_s);
        return 0;
    }
    return queued;
}

void makeEI13Relay(core::Database& db, shared::EvidenceStore& store, const QDate& fileDate, const Ei13Hooks& hooks)
{
    const auto reload = [&] {
        if (hooks.reload)
            hooks.reload();
    };
    core::SessionState& s = db.session();
    const platform::MessageBox messages = db.context().messages();
    const QString clientDb = s.clientDatabase();
    if (clientDb.isEmpty() || !fileDate.isValid())
        return;
    // Held until the function returns, through the offer and the send command too. The check for
    // an earlier file below relies on it: two runs cannot both find none.
    core::NamedLock lock(db, ei13LockName(db));
    if (!lock.acquired()) {
        messages.show(lock.refusal(ei13AlreadyMadeText()));
        return;
    }
    // Refreshes the server time that lastServerTime then reads from the session, so the noon limit
    // does not depend on the PC clock. 11:59 still passes, 12:00 is refused.
    shared::ServerNow(db);
    if (shared::lastServerTime(s).time().hour() > 11) {
        messages.show(u"12시(정오) 이후에는 EI13파일을 생성할 수 없습니다.\r\n다음 은행영업일 오전에 생성하여 "
                      u"송신하시기 바랍니다."_s);
        return;
    }
    if (ei13FilesOf(db, fileDate) > 0) {
        messages.show(ei13AlreadyMadeText());
        return;
    }
    // Comes after the refusals, so a refused run changes no member, and before the selection, as
    // selectEvidenceFiles expects the road's markings to be done.
    markUnfitMembers(db, clientDb);
    const Ei13Selection selection = selectEvidenceFiles(db, store, Ei13Road::Relay, hooks);
    if (selection.stopped)
        return;
    const int queued = queueEi13Relay(db, fileDate, selection, hooks);
    if (queued == 0)
        return;

    if (hooks.yield)
        hooks.yield();
    (void)shared::WriteProcessLog(db, u"EI13"_s + fileDate.toString(u"yyMMdd"_s) + u" 파일생성"_s, shared::LogKftcFile);
    reload();
    if (s.option(core::ProgramOption::OfferToSendNewFile)) {
        const bool send =
            messages.ask(u"총 '"_s + QString::number(queued) + u"' 건의 [EI13"_s + fileDate.toString(u"MMdd"_s)
                         + u"] 파일을 생성하였습니다.\r\n\r\n생성한 파일을 바로 송신하시지 않으면,\r\n송신시 데이터 "
                           u"오류가 발생할 수 있습니다.\r\n\r\n작성한 파일을 송신 하시겠습니까?"_s);
        if (send) {
            // A branch or agency login ends here without the second reload; the new file stays
            // queued and unsent.
            if (s.BranchIndex != 0) {
                messages.show(u"지점/대리점인 경우 파일송수신 프로그램을 실행 할 수 없습니다."_s);
                return;
            }
            if (hooks.sendCommand)
                hooks.sendCommand();
        }
    }
    reload();
}

} // namespace velto::kftcfiles
