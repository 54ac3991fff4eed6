/*
 * Turns a bank relay file into fixed-width records, queues them in the relay's database and later
 * finds, removes or reads the status of the queued rows. relayRecordsOfFile() reads the line rows
 * from the client database and passes each through detailRecord() and buildRecord(), framed by the
 * start, header and trailer records. queueRelayFile() adds the run columns and hands both to
 * queueRelayRecords(), which writes them in one transaction. Kind and date are cut from the file
 * name by position, and the run row stores the name without its first two characters, so queueing,
 * lookup and removal must cut it alike.
 */
#include "transfer/RelayQueue.h"

#include "platform/Cp949.h"
#include "platform/InstallSettings.h"
#include "core/AppContext.h"
#include "core/SessionState.h"
#include "shared/ByteString.h"

using namespace Qt::StringLiterals;

namespace velto::transfer {

namespace {

constexpr int kSeqWidth = 10;
constexpr int kEndWidth = 10;
constexpr int kOrgWidth = 10;
// From this file date on, a registration line carries the birth date in place
// of a resident registration number.
constexpr int kShortIdFrom = 140807;
constexpr int kShortIdLength = 6;
constexpr int kLongestWholeId = 10;

// Shapes a value before the byte cut of buildRecord(). In a Zeros field of width 6, "12" becomes
// "000012", "1234567" becomes "234567" and an empty value "000000"; a Left value passes untouched,
// because ByteLeft() pads and cuts it.
QString fieldText(const RecordField& field, const QString& value)
{
    if (field.fill == FieldFill::Zeros) {
        const QString digits = value.trimmed();
        return digits.size() >= field.width ? digits.right(field.width) : digits.rightJustified(field.width, u'0');
    }
    return value;
}

// Any kind other than "13" takes the PAY branch, so a further kind would need its own case
// wherever this is called.
bool isMem(const QString& kind)
{
    return kind == u"13";
}

// The holder's name as the records carry it: each full-width space as two
// spaces; the field's byte padding then fills a shorter name.
QString holderName(const QString& stored)
{
    QString name = stored;
    // Both forms take two bytes in CP949, so the swap leaves the byte length of the name
    // unchanged.
    name.replace(QChar(0x3000), u"  "_s);
    return name;
}

// A 13-character number in a file dated 140807 or later is cut to its first 6 characters. One of
// 10 characters or fewer goes whole whatever the date, as does every number in an earlier file.
QString idNumber(const QString& idNo, const QString& yymmdd)
{
    if (yymmdd.toInt() >= kShortIdFrom && idNo.size() > kLongestWholeId)
        return idNo.left(kShortIdLength);
    return idNo;
}

QString identityKind(const QString& certifiKind)
{
    if (certifiKind == u"1")
        return u"M"_s;
    if (certifiKind == u"2")
        return u"F"_s;
    if (certifiKind == u"3")
        return u"L"_s;
    return {};
}

RecordLayout layoutOf(std::initializer_list<int> widths)
{
    RecordLayout layout;
    for (const int w : widths)
        layout.append({w, FieldFill::Left});
    return layout;
}

QString text(const core::Recordset& rs, int field)
{
    return rs.isNull(field) ? QString() : rs.text(field);
}

} // namespace

int recordLength(const RecordLayout& layout)
{
    int length = 0;
    for (const RecordField& f : layout)
        length += f.width;
    return length;
}

// Works on bytes because the widths count bytes and a Korean syllable takes two. values may be
// shorter than the layout: value(i) answers an empty text past the end, which is how the filler
// fields that close a record get their spaces.
QString buildRecord(const RecordLayout& layout, const QStringList& values)
{
    QByteArray bytes;
    bytes.reserve(recordLength(layout));
    for (qsizetype i = 0; i < layout.size(); ++i)
        bytes += shared::ByteLeft(fieldText(layout[i], values.value(i)), layout[i].width);
    return platform::Cp949::decode(bytes);
}

// The order of the steps is fixed by the keys: the run row comes first because each record stores
// its inx in u_inx, and u_end comes last because it is made from d_inx, which a row has only once
// it is inserted.
qint64 queueRelayRecords(core::Database& db, const RelayTables& tables, const RelayRunColumns& run,
                         const QList<RelayRecord>& records)
{
    const QString runTable = tables.database + u".filerun"_s;
    const QString detailTable = tables.database + u".filedetail"_s;

    core::Transaction unit(db);

    QStringList runNames;
    QStringList runMarkers;
    core::SqlValues runValues;
    for (const auto& [name, value] : run) {
        runNames << name;
        runMarkers << u"?"_s;
        runValues << value;
    }
    for (const auto& [name, value] : tables.runClosing) {
        runNames << name;
        runMarkers << u"?"_s;
        runValues << value;
    }
    db.ExecuteSql(u"INSERT INTO "_s + runTable + u" ("_s + runNames.join(u", "_s) + u", stat) VALUES ("_s
                      + runMarkers.join(u", "_s) + u", '0')"_s,
                  runValues);
    // Read before the detail inserts, since LAST_INSERT_ID() follows the latest insert of this
    // connection and they could replace the value.
    const qint64 inx = db.QueryValue(u"SELECT LAST_INSERT_ID()"_s).toLongLong();

    // The closing values of the return columns go in with the records, and u_end
    // as a placeholder of its final width, so that the closing rewrites each row
    // in place. Nothing outside the transaction sees a record before the closing.
    QString head = u"INSERT INTO "_s + detailTable + u" (u_inx, u_seq, u_detail"_s;
    QString markers = u"(?, ?, ?"_s;
    for (const auto& [name, spaces] : tables.detailClosing) {
        head += u", "_s + name;
        // The spaces stand in the marker text itself, so a row binds just inx, seq and detail; a
        // count of 0 gives an empty text.
        markers += u", '"_s + QString(spaces, u' ') + u'\'';
    }
    head += u", u_end) VALUES "_s;
    markers += u", '"_s + QString(kEndWidth + 2, u' ') + u"')"_s;
    QList<core::SqlValues> rows;
    rows.reserve(kRelayInsertRows);
    const auto flush = [&] {
        // Spares the last call an empty batch when the number of records is a multiple of 500:
        // 1,000 records leave in two full batches, while 1,203 leave 203 for the call after the
        // loop.
        if (rows.isEmpty())
            return;
        db.ExecuteBatch(head, markers, rows);
        rows.clear();
    };
    for (const RelayRecord& r : records) {
        rows.append({inx, r.seq, r.detail});
        if (rows.size() == kRelayInsertRows)
            flush();
    }
    flush();

    // RPAD both fills and cuts to 10 characters: d_inx 4711 gives "4711", six spaces and CR LF, 12
    // characters in all, the width of the placeholder.
    db.ExecuteSql(u"UPDATE "_s + detailTable + u" SET u_end = CONCAT(RPAD(CAST(d_inx AS CHAR), "_s
                      + QString::number(kEndWidth) + u", ' '), ?) WHERE u_inx = ?"_s,
                  {u"\r\n"_s, inx});

    // The status moves to 1 only once the records are complete; pollRelayFile() reads 1 as still
    // waiting.
    QString done = u"UPDATE "_s + runTable + u" SET stat = '1'"_s;
    core::SqlValues doneValues;
    for (const auto& [name, value] : tables.runClosing) {
        done += u", "_s + name + u" = ?"_s;
        doneValues << value;
    }
    done += u" WHERE inx = ?"_s;
    doneValues << inx;
    db.ExecuteSql(done, doneValues);

    unit.commit();
    return inx;
}

// Counts characters, where buildRecord() counts bytes. With width 10, "7" becomes a 7 and nine
// spaces; a longer value keeps its first 10 characters.
QString padRight(const QString& value, int width)
{
    return QString(value.trimmed() + QString(width, u' ')).left(width);
}

const RelayTables& bankRelayTables()
{
    static const RelayTables tables{
        u"ravo"_s,
        {{u"u_rtn"_s, 35}, {u"c_rtn"_s, 61}},
        {{u"ravover"_s, QString::fromUtf16(kRavoVersion)}},
    };
    return tables;
}

const RecordLayout& startLayout()
{
    static const RecordLayout l = layoutOf({1, kOrgWidth, 10, 10, 10, 3, 1, 8, 190});
    return l;
}

const RecordLayout& memHeaderLayout()
{
    static const RecordLayout l = layoutOf({1, kOrgWidth, 6, 165});
    return l;
}

const RecordLayout& payHeaderLayout()
{
    static const RecordLayout l = layoutOf({1, kOrgWidth, 6, 10, 216});
    return l;
}

const RecordLayout& memDetailLayout()
{
    // "D", institution, N/D, payer, holder, then the account block of a new
    // registration: 20 spaces, bank, account, holder, id, id kind, phone, 44 spaces.
    static const RecordLayout l = layoutOf({1, kOrgWidth, 1, 20, 20, 20, 2, 15, 20, 13, 1, 15, 44});
    return l;
}

const RecordLayout& payDetailLayout()
{
    static const RecordLayout l = [] {
        RecordLayout layout = layoutOf({1, kOrgWidth, 1, 20, 20});
        layout.append({6, FieldFill::Zeros});
        layout += layoutOf({6, 10, 20, 149});
        return layout;
    }();
    return l;
}

const RecordLayout& trailerLayout()
{
    static const RecordLayout l = layoutOf({1, kOrgWidth, 232});
    return l;
}

RelayLogin RelayLogin::of(const core::SessionState& session, const platform::InstallSettings& install)
{
    return {session.OrgCode, session.OrgPassword, install.relayPartnerFirst, install.relayPartnerSecond};
}

// The date field has 8 bytes, so "250317" is written as "20250317". The last field gets no value
// and becomes 190 spaces.
QString startRecord(const RelayLogin& login, const QString& kind, const QString& yymmdd)
{
    return buildRecord(startLayout(), {u"S"_s, login.orgCode, login.orgPassword, login.partnerId, login.partnerPassword,
                                       isMem(kind) ? u"MEM"_s : u"PAY"_s, u"A"_s, u"20"_s + yymmdd});
}

// The MEM header has no amount field, so amount is ignored for that kind.
QString headerRecord(const QString& orgCode, const QString& kind, qint64 count, qint64 amount)
{
    if (isMem(kind))
        return buildRecord(memHeaderLayout(), {u"H"_s, orgCode, padRight(QString::number(count), 6)});
    return buildRecord(payHeaderLayout(),
                       {u"H"_s, orgCode, padRight(QString::number(count), 6), padRight(QString::number(amount), 10)});
}

QString detailRecord(const QString& orgCode, const QString& kind, const QString& yymmdd, const RelayLine& line)
{
    if (!isMem(kind)) {
        // The empty text between seqNum and amount keeps its 6-byte field blank; without it,
        // amount and cashReceipt would each slip one field to the left.
        return buildRecord(payDetailLayout(), {u"D"_s, orgCode, u"N"_s, line.userNo.trimmed(), u"dornkelt"_s,
                                               line.seqNum, QString(), line.amount, line.cashReceipt});
    }
    const QString name = holderName(line.accountName);
    // Every registration kind but "1" goes out as "D" with payer and holder only; the 130 bytes
    // from the account block to the end become spaces.
    if (line.regKind != u"1")
        return buildRecord(memDetailLayout(), {u"D"_s, orgCode, u"D"_s, line.userNo.trimmed(), name});
    // The empty text fills the 20 blank bytes ahead of the bank. mid(1, 2) drops the first
    // character of a three-character bank code, "004" giving "04", to fit the two-byte field.
    return buildRecord(memDetailLayout(), {u"D"_s, orgCode, u"N"_s, line.userNo.trimmed(), name, QString(),
                                           line.bankCode.mid(1, 2), line.accountNo, name, idNumber(line.idNo, yymmdd),
                                           identityKind(line.certifiKind), line.userPhone});
}

QString trailerRecord(const QString& orgCode)
{
    return buildRecord(trailerLayout(), {u"T"_s, orgCode});
}

qint64 shownNumber(const QString& text)
{
    QString digits = text.trimmed();
    digits.remove(u',');
    return digits.toLongLong();
}

// count and amount go into the header as the caller gives them and are not summed from the rows. A
// file without line rows still yields S, H and T.
QList<RelayRecord> relayRecordsOfFile(core::Database& db, const QString& fileName, qint64 count, qint64 amount)
{
    core::SessionState& s = db.session();
    const QString kind = fileName.mid(2, 2);
    const QString yymmdd = fileName.mid(4, 6);
    const RelayLogin login = RelayLogin::of(s, db.context().install());

    core::Recordset rs;
    if (isMem(kind)) {
        db.OpenRecordset(u"SELECT seq_num, reg_kind, user_no, account_name, bank_code, account_no, id_no, "
                         u"certifi_kind, user_phone FROM "_s
                             + s.clientDatabase() + u".file_ea13 WHERE reg_date = ? ORDER BY seq_num"_s,
                         {yymmdd}, rs);
    } else {
        db.OpenRecordset(u"SELECT seq_num, user_no, amount, cash_rcpt_info FROM "_s + s.clientDatabase()
                             + u".file_ea21 WHERE reg_date = ? ORDER BY seq_num"_s,
                         {yymmdd}, rs);
    }
    QList<RelayRecord> records;
    records.reserve(rs.RecordCount() + 3);
    // Only D records have a sequence number; S, H and T carry ten spaces in u_seq.
    const QString blanks(kSeqWidth, u' ');
    records.append({blanks, startRecord(login, kind, yymmdd)});
    records.append({blanks, headerRecord(s.OrgCode, kind, count, amount)});
    // The field numbers below follow the two SELECT lists above, so a column added or moved there
    // must be changed here too.
    for (int i = 0; i < rs.RecordCount(); ++i) {
        rs.Move(i);
        RelayLine line;
        line.seqNum = text(rs, 0);
        if (isMem(kind)) {
            line.regKind = text(rs, 1);
            line.userNo = text(rs, 2);
            line.accountName = text(rs, 3);
            line.bankCode = text(rs, 4);
            line.accountNo = text(rs, 5);
            line.idNo = text(rs, 6);
            line.certifiKind = text(rs, 7);
            line.userPhone = text(rs, 8);
        } else {
            line.userNo = text(rs, 1);
            line.amount = text(rs, 2);
            line.cashReceipt = text(rs, 3);
        }
        records.append({padRight(line.seqNum, kSeqWidth), detailRecord(s.OrgCode, kind, yymmdd, line)});
    }
    records.append({blanks, trailerRecord(s.OrgCode)});
    return records;
}

qint64 queueRelayFile(core::Database& db, const QString& fileName, const QString& count, const QString& amount,
                      const QString& sendDeadline, const QString& expectedResult)
{
    const core::SessionState& s = db.session();
    const QString kind = fileName.mid(2, 2);
    // The records are complete before queueRelayRecords() opens its transaction, so a failed read
    // leaves no run row.
    const QList<RelayRecord> records =
        relayRecordsOfFile(db, fileName, shownNumber(count), isMem(kind) ? 0 : shownNumber(amount));
    const RelayRunColumns run = {
        {u"filename"_s, fileName.mid(2)}, {u"filediv"_s, kind},          {u"id"_s, s.OrgCode},
        {u"cominx"_s, s.CompanyIndex},    {u"company"_s, s.CompanyName}, {u"senddate"_s, sendDeadline},
        {u"recvdate"_s, expectedResult},
    };
    return queueRelayRecords(db, bankRelayTables(), run, records);
}

// The stored name holds only kind and date, which several institutions can share; id tells their
// rows apart.
QList<qint64> relayRowsOfFile(core::Database& db, const QString& fileName)
{
    core::Recordset rs;
    db.OpenRecordset(u"SELECT inx FROM ravo.filerun WHERE filename = ? AND id = ? ORDER BY inx"_s,
                     {fileName.mid(2), db.session().OrgCode}, rs);
    QList<qint64> rows;
    for (int i = 0; i < rs.RecordCount(); ++i) {
        rs.Move(i);
        rows.append(rs.number(0));
    }
    return rows;
}

void removeRelayRows(core::Database& db, const QString& fileName)
{
    db.ExecuteSql(u"DELETE FROM ravo.filerun WHERE filename = ? AND id = ?"_s, {fileName.mid(2), db.session().OrgCode});
}

std::optional<int> relayFileStatus(core::Database& db, qint64 inx, const QString& database)
{
    // The database is one of the program's own names, never input.
    const QVariant stat = db.QueryValue(u"SELECT stat FROM "_s + database + u".filerun WHERE inx = ?"_s, {inx});
    if (stat.isNull())
        return std::nullopt;
    return stat.toInt();
}

} // namespace velto::transfer
