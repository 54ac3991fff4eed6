/*
 * Turns stored card registration and payment files into fixed-width records and queues them for
 * the relay. loadCardRelayLists sorts the open files into sendable and blocked; sendCardFiles
 * takes the chosen ones, locks each header, has cardRecords build the S, H, D and T records and
 * queues them in the same transaction. A name starting with CMEM selects the cdmem tables and
 * layouts, any other name the cdpay ones, and the part of the name after the fourth character
 * finds the detail rows. The session supplies the merchant id, the password and the client
 * database.
 */
#include "card/CardRelay.h"

#include "platform/MessageBox.h"
#include "core/AppContext.h"
#include "core/Database.h"
#include "core/Recordset.h"
#include "core/SessionState.h"
#include "shared/ByteString.h"
#include "shared/FormHelpers.h"
#include "shared/ServerClock.h"

using namespace Qt::StringLiterals;

namespace velto::card {

namespace {

using transfer::FieldFill;
using transfer::RecordLayout;

const QChar kIdeographicSpace(char16_t(0x3000));

RecordLayout layoutOf(std::initializer_list<transfer::RecordField> fields)
{
    return RecordLayout(fields);
}

constexpr transfer::RecordField L(int width)
{
    return {width, FieldFill::Left};
}

constexpr transfer::RecordField Z(int width)
{
    return {width, FieldFill::Zeros};
}

bool isMem(const QString& fileName)
{
    return fileName.startsWith(u"CMEM"_s);
}

// A stored full-width text as the records carry it: each ideographic space as two blanks.
QString recordText(const QString& stored)
{
    QString text = stored;
    text.replace(kIdeographicSpace, u"  "_s);
    return text;
}

// Ten ideographic spaces, with or without plain blanks around them, count as no goods name and
// give an empty field. inner serves only this comparison: other names keep their outer blanks. The
// loops strip plain blanks alone, because trimmed() would also remove U+3000 and the comparison
// could never match.
QString goodsField(const QString& goods)
{
    QString inner = goods;
    while (inner.startsWith(u' '))
        inner.remove(0, 1);
    while (inner.endsWith(u' '))
        inner.chop(1);
    if (goods.isEmpty() || inner == QString(10, kIdeographicSpace))
        return {};
    return recordText(goods);
}

QString shown(const core::Recordset& rs, int field)
{
    return rs.isNull(field) ? QString() : shared::formatThousands(rs.number(field));
}

QString text(const core::Recordset& rs, int field)
{
    return rs.isNull(field) ? QString() : rs.text(field);
}

const QString kCancelledRow = u"파일이 삭제되었거나 이미 처리되었습니다. 목록을 다시 확인하십시오."_s;

} // namespace

const transfer::RelayTables& cardRelayTables()
{
    static const transfer::RelayTables tables{u"quelo"_s, {{u"u_rtn"_s, 35}, {u"u_approval_rtn"_s, 0}}, {}};
    return tables;
}

// The widths add up to 288, as they do in the other four layouts. Values are matched to fields by
// position, so a field added or moved here needs the same change in cardStartRecord.
const RecordLayout& cardStartLayout()
{
    static const RecordLayout layout = layoutOf({L(1), L(8), L(8), L(8), L(3), L(1), L(8), L(251)});
    return layout;
}

const RecordLayout& cardMemHeaderLayout()
{
    static const RecordLayout layout = layoutOf({L(1), L(8), L(1), Z(6), L(272)});
    return layout;
}

const RecordLayout& cardPayHeaderLayout()
{
    static const RecordLayout layout = layoutOf({L(1), L(8), L(1), Z(6), Z(15), L(257)});
    return layout;
}

const RecordLayout& cardMemDetailLayout()
{
    static const RecordLayout layout = layoutOf({L(1), L(8), L(8), Z(6), L(1), L(20), L(20), L(52), L(6), L(12), L(16),
                                                 L(30), L(30), L(3), L(16), L(4), L(54), L(1)});
    return layout;
}

const RecordLayout& cardPayDetailLayout()
{
    static const RecordLayout layout = layoutOf(
        {L(1), L(8), L(8), Z(6), L(1), L(20), L(20), L(2), L(10), L(170), L(8), L(16), L(10), L(1), L(6), L(1)});
    return layout;
}

// For CMEM240315 the kind field is MEM and the date 20240315: the leading C is dropped and the
// century is put before the six digits.
QString cardStartRecord(const CardMerchant& merchant, const QString& fileName)
{
    return transfer::buildRecord(cardStartLayout(),
                                 {u"S"_s, transfer::padRight(merchant.id, 8), transfer::padRight(merchant.password, 8),
                                  QString(), fileName.mid(1, 3), u"A"_s, u"20"_s + fileName.mid(4), QString()});
}

// Serves both H and T, which differ only in kind. The layout for CMEM files has no amount field,
// so amount is ignored for them.
QString cardHeaderRecord(QChar kind, const QString& merchantId, const QString& fileName, qint64 count, qint64 amount)
{
    const QString id = transfer::padRight(merchantId, 8);
    if (isMem(fileName))
        return transfer::buildRecord(cardMemHeaderLayout(), {QString(kind), id, QString(), QString::number(count)});
    return transfer::buildRecord(cardPayHeaderLayout(),
                                 {QString(kind), id, QString(), QString::number(count), QString::number(amount)});
}

QString cardMemDetailRecord(const QString& merchantId, const CardMemLine& line)
{
    const bool registration = line.regKind == u"1"_s;
    QStringList values = {u"D"_s,
                          transfer::padRight(merchantId, 8),
                          QString(),
                          line.seqNum,
                          registration ? u"N"_s : u"D"_s,
                          line.userNo.trimmed(),
                          recordText(line.accountName),
                          QString()};
    if (registration) {
        values << QString() << u"000000000000"_s << line.userPhone.trimmed() << line.userEmail.trimmed()
               << goodsField(line.goodsName) << QString() << line.cardNo.trimmed() << line.validYymm.trimmed()
               << QString();
    } else {
        // Nine empty values stand in for the nine that a registration fills, which keeps the
        // closing C in the eighteenth and last field. A deletion thus carries no card or contact
        // data.
        values << QString() << QString() << QString() << QString() << QString() << QString() << QString() << QString()
               << QString();
    }
    values << u"C"_s;
    return transfer::buildRecord(cardMemDetailLayout(), values);
}

// Takes the last two characters of a title when both are ASCII: "요금03 " gives 03, while a title
// that ends in Hangul or is shorter than two characters gives two blanks. Only plain blanks are
// cut from the end first.
QString statementSuffix(const QString& title)
{
    QString t = title;
    while (t.endsWith(u' '))
        t.chop(1);
    if (t.size() < 2)
        return QString(2, u' ');
    const QString last = t.right(2);
    if (last[0].unicode() < 0x80 && last[1].unicode() < 0x80)
        return last;
    return QString(2, u' ');
}

// A sale goes out as N with the cancel date and approval number left empty; every other
// purchase_kind goes out as C and carries both.
QString cardPayDetailRecord(const QString& merchantId, const CardPayLine& line, int style)
{
    const bool sale = line.purchaseKind == u"0"_s;
    return transfer::buildRecord(cardPayDetailLayout(),
                                 {u"D"_s, transfer::padRight(merchantId, 8), QString(), line.seqNum,
                                  sale ? u"N"_s : u"C"_s, line.userNo.trimmed(), recordText(line.accountName),
                                  style > 0 ? statementSuffix(line.title) : QString(), line.amount.trimmed(),
                                  QString(170, u'0'), sale ? QString() : line.cancelDate.trimmed(), QString(),
                                  sale ? QString() : line.approvalNo.trimmed(), u"N"_s, QString(), u"C"_s});
}

// Reads the same ninth character of cms_set as cardStatementDefault. Any digit above 0 makes
// cardPayDetailRecord add the title's suffix; a shorter setting or a non-digit gives 0 and leaves
// it out.
int cardStatementStyle(const QString& cmsSet)
{
    const QChar c = cmsSet.size() >= 9 ? cmsSet[8] : QChar();
    return c.isDigit() ? c.digitValue() : 0;
}

// Deadlines are yyMMddhh text, so comparing the strings compares the times. CMEM240315 has the
// send deadline 24031512, noon of its own day; a payment file of that date has 17 o'clock of the
// day PreviousBusinessDay gives, for the 14th 24031417. A name without a valid date gets empty
// deadlines.
transfer::RelayDeadlines cardDeadlines(core::Database& db, const QString& fileName)
{
    const QDate date = transfer::relayFileDate(fileName);
    if (!date.isValid())
        return {};
    transfer::RelayDeadlines d;
    d.send = isMem(fileName) ? fileName.mid(4, 6) + u"12"_s
                             : shared::PreviousBusinessDay(db, date).toString(u"yyMMdd"_s) + u"17"_s;
    d.expected = shared::AddBusinessDays(db, date, 1).toString(u"yyMMdd"_s) + u"15"_s;
    return d;
}

transfer::RelayLists loadCardRelayLists(core::Database& db)
{
    const core::SessionState& s = db.session();
    transfer::RelayLists lists;
    // The result is dropped and the time is read back from the session on the next line, so this
    // call has to come first.
    shared::ServerNow(db);
    lists.now = shared::lastServerTime(s).toString(u"yyMMddhh"_s);
    const QString client = s.clientDatabase();
    struct Query
    {
        QString table;
        QString columns;
        bool refused;
    };
    // Each columns entry must supply exactly three values, as the loop reads r.stat at index 5 and
    // r.err_msg at 6. The queries that are not refused run first, so overdue files stand before
    // refused ones in blocked.
    const Query queries[] = {
        {u"cdmem"_s, u"f.create_cnt, f.delete_cnt, 0"_s, false},
        {u"cdpay"_s, u"f.sale_money, f.cancel_money, f.total_money"_s, false},
        {u"cdmem"_s, u"f.create_cnt, f.delete_cnt, 0"_s, true},
        {u"cdpay"_s, u"0, 0, f.total_money"_s, true},
    };
    for (const Query& q : queries) {
        core::Recordset rs;
        // The left join keeps files that were never queued. A queue row with a stat other than 0,
        // 3, 4 or 9 matches neither condition. makedate is selected because the DISTINCT query
        // sorts by it.
        db.OpenRecordset(u"SELECT DISTINCT f.filename, f.total_cnt, "_s + q.columns
                             + u", r.stat, r.err_msg, f.makedate FROM "_s + client + u"."_s + q.table
                             + u" f LEFT JOIN quelo.filerun r ON r.filename = f.filename AND r.id = ? "
                               u"WHERE f.pross_stat = '0' AND "_s
                             + (q.refused ? u"r.stat IN (3, 4, 9)"_s : u"(r.inx IS NULL OR r.stat = 0)"_s)
                             + u" ORDER BY f.makedate DESC"_s,
                         {s.CardMerchantId}, rs);
        for (; !rs.EOF_(); rs.MoveNext()) {
            transfer::RelayListRow row;
            row.fileName = rs.text(0);
            row.count = shown(rs, 1);
            row.created = shown(rs, 2);
            row.cancelled = shown(rs, 3);
            row.amount = shown(rs, 4);
            if (q.refused) {
                row.state = rs.number(5) == 3 ? u"전송오류"_s : u"전송불가"_s;
                row.error = text(rs, 6);
                row.refused = true;
                lists.blocked.append(row);
                continue;
            }
            const transfer::RelayDeadlines d = cardDeadlines(db, row.fileName);
            // The deadline hour itself is too late: with 24031512 a file is sendable up to 11:59,
            // and from 12:00 now equals send. An empty deadline also counts as passed.
            if (d.send <= lists.now) {
                row.state = u"시간초과"_s;
                lists.blocked.append(row);
            } else {
                row.state = u"전송가능"_s;
                row.sendDeadline = d.send;
                row.expectedResult = d.expected;
                lists.sendable.append(row);
            }
        }
    }
    return lists;
}

namespace {

// The records of one file whose header was just read: S, H, every D in seq_num order, T.
QList<transfer::RelayRecord> cardRecords(core::Database& db, const QString& fileName, qint64 count, qint64 amount,
                                         int style)
{
    const core::SessionState& s = db.session();
    const QString client = s.clientDatabase();
    const CardMerchant merchant{s.CardMerchantId, s.CardMerchantPassword};
    const QString blankSeq(10, u' ');
    QList<transfer::RelayRecord> records;
    // S, H and T carry ten blanks where a detail carries its sequence number, which is padded or
    // cut to ten characters below.
    records.append({blankSeq, cardStartRecord(merchant, fileName)});
    records.append({blankSeq, cardHeaderRecord(u'H', merchant.id, fileName, count, amount)});
    core::Recordset rs;
    if (isMem(fileName)) {
        db.OpenRecordset(u"SELECT seq_num, reg_kind, user_no, account_name, card_no, valid_yymm, user_phone, "
                         u"user_email, goods_name FROM "_s
                             + client + u".cdmem_detail WHERE reg_date = ? ORDER BY seq_num"_s,
                         {fileName.mid(4)}, rs);
    } else {
        db.OpenRecordset(u"SELECT seq_num, purchase_kind, user_no, account_name, title, amount, cancel_date, "
                         u"approval_no FROM "_s
                             + client + u".cdpay_detail WHERE reg_date = ? ORDER BY seq_num"_s,
                         {fileName.mid(4)}, rs);
    }
    records.reserve(rs.RecordCount() + 3);
    for (; !rs.EOF_(); rs.MoveNext()) {
        const QString seq = text(rs, 0);
        QString detail;
        if (isMem(fileName)) {
            detail = cardMemDetailRecord(merchant.id, {seq, text(rs, 1), text(rs, 2), text(rs, 3), text(rs, 4),
                                                       text(rs, 5), text(rs, 6), text(rs, 7), text(rs, 8)});
        } else {
            detail = cardPayDetailRecord(
                merchant.id,
                {seq, text(rs, 1), text(rs, 2), text(rs, 3), text(rs, 4), text(rs, 5), text(rs, 6), text(rs, 7)},
                style);
        }
        records.append({seq.leftJustified(10, u' ', true), detail});
    }
    records.append({blankSeq, cardHeaderRecord(u'T', merchant.id, fileName, count, amount)});
    return records;
}

} // namespace

CardSendRun sendCardFiles(core::Database& db, const QStringList& fileNames)
{
    QList<transfer::RelayListRow> files;
    for (const QString& name : fileNames) {
        transfer::RelayListRow row;
        // Only the name is set: the empty sendDeadline makes the overload below work out the
        // deadlines itself.
        row.fileName = name;
        files.append(row);
    }
    return sendCardFiles(db, files);
}

// Each file has its own transaction, so files queued before a stop stay queued and are listed in
// run.queued. A file whose open header is no longer found is reported and skipped, whereas a
// re-send that is refused ends the whole run with stopped set.
CardSendRun sendCardFiles(core::Database& db, const QList<transfer::RelayListRow>& files)
{
    const core::SessionState& s = db.session();
    const platform::MessageBox messages = db.context().messages();
    const QString client = s.clientDatabase();
    CardSendRun run;
    for (const transfer::RelayListRow& file : files) {
        const QString& name = file.fileName;
        const transfer::RelayDeadlines deadlines =
            file.sendDeadline.isEmpty() ? cardDeadlines(db, name)
                                        : transfer::RelayDeadlines{file.sendDeadline, file.expectedResult};
        bool resendAgreed = false;
        for (;;) {
            core::Transaction unit(db);
            // The header once more: a file rolled back or applied since the list was loaded is not sent.
            // The company's card statement style and the file's queue rows (the re-send check) come with it.
            core::Recordset header;
            // The parameters follow the question marks in the text: the company, then name and
            // merchant id for the queue count, then the name for the header. FOR UPDATE keeps the
            // header locked until the commit, so it cannot change while its records are built.
            db.OpenRecordset(u"SELECT total_cnt, "_s + (isMem(name) ? u"0"_s : u"sale_money + cancel_money"_s)
                                 + u", (SELECT cms_set FROM dornsystem.admin_company WHERE inx = ?), (SELECT "
                                   u"COUNT(*) FROM quelo.filerun WHERE filename = ? AND id = ?) FROM "_s
                                 + client + u"."_s + (isMem(name) ? u"cdmem"_s : u"cdpay"_s)
                                 + u" WHERE filename = ? AND pross_stat = '0' FOR UPDATE"_s,
                             {s.CompanyIndex, name, s.CardMerchantId, name}, header);
            if (header.RecordCount() == 0) {
                unit.commit();
                messages.show(u"["_s + name + u"] "_s + kCancelledRow);
                break;
            }
            if (header.number(3) > 0 && !resendAgreed) {
                // Nothing is written yet; the question waits without holding the header.
                unit.commit();
                if (!s.SupportMode) {
                    messages.show(
                        u"이미 전송한 파일입니다. 잘못된 파일인 경우 도른CMS(1600-0000)로 문의주시기 바랍니다."_s);
                    run.stopped = true;
                    return run;
                }
                if (!messages.ask(u"이미 전송한 파일입니다. 재 전송 하시겠습니까?"_s)) {
                    run.stopped = true;
                    return run;
                }
                // The old records stay under their old number.
                db.ExecuteSql(u"DELETE FROM quelo.filerun WHERE filename = ? AND id = ?"_s, {name, s.CardMerchantId});
                // The next pass locks and reads the header afresh, as the file may have been
                // applied or removed while the question was open; the flag keeps the question from
                // coming up twice.
                resendAgreed = true;
                continue;
            }
            const int style = cardStatementStyle(text(header, 2));
            const QList<transfer::RelayRecord> records =
                cardRecords(db, name, header.number(0), header.number(1), style);
            const transfer::RelayRunColumns columns = {
                {u"filename"_s, name},         {u"filediv"_s, name.mid(1, 3)},  {u"id"_s, s.CardMerchantId},
                {u"company"_s, s.CompanyName}, {u"senddate"_s, deadlines.send}, {u"recvdate"_s, deadlines.expected}};
            // The header check, the records and the queue rows share one transaction, so the lock
            // is released only once the queue is written. lastInx keeps the value of the last file
            // queued.
            run.lastInx = transfer::queueRelayRecords(db, cardRelayTables(), columns, records);
            unit.commit();
            run.queued.append(name);
            break;
        }
    }
    return run;
}

} // namespace velto::card
