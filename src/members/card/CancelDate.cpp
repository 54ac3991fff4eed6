/*
 * Works out the text that tells when a member's withdrawal agreement ended and on whose side.
 * readCancelDate picks one bank-side source by the client's transfer mode, then reads the client's
 * own cancellations, brings the dates to one form through normaliseCancelDate and keeps the later
 * one. It only reads, so a call changes nothing.
 */
#include "members/card/CancelDate.h"

#include "core/Database.h"
#include "core/SessionState.h"

using namespace Qt::StringLiterals;

namespace velto::members {

// "240305" becomes "20240305". Any other length passes unchanged, so an empty date stays empty.
QString normaliseCancelDate(const QString& date)
{
    return date.size() == 6 ? u"20"_s + date : date;
}

QString readCancelDate(core::Database& db, const QString& userNo)
{
    const core::SessionState& s = db.session();
    const core::Result<QString> client = s.requireClientDatabase();
    bool isNumber = false;
    // The card's "0000001234" becomes 1234; blank or non-numeric text gives an empty answer before
    // any query runs.
    const qlonglong member = userNo.trimmed().toLongLong(&isNumber);
    if (!client || !isNumber)
        return {};

    // The bank side: the payers' own cancellations at their banks (KFTC), or
    // the relay's account-status records. user_no is text: the integer marker
    // makes the server compare it as a number, leading zeros and all.
    QString bankDate;
    QString bankKind;
    core::Recordset rs;
    const QString mode = s.TransferMode.trimmed();
    if (mode == core::TransferModes::DirectKftc) {
        db.OpenRecordset(u"SELECT SUBSTRING(reg_date, 3), reg_kind FROM "_s + *client
                             + u".file_ea11 WHERE reg_kind IN ('3', '7') AND user_no = ? "
                               u"ORDER BY reg_date DESC LIMIT 1"_s,
                         {member}, rs);
        if (!rs.EOF_()) {
            bankDate = normaliseCancelDate(rs.text(0));
            bankKind = rs.text(1).trimmed();
        }
    } else if (mode == core::TransferModes::Relay) {
        db.OpenRecordset(u"SELECT asc_reg_date FROM ravo.acnt_status_check WHERE asc_cominx = ? "
                         u"AND asc_user_no = ? ORDER BY asc_reg_date DESC LIMIT 1"_s,
                         {qlonglong{s.CompanyIndex}, QString::number(member)}, rs);
        if (!rs.EOF_()) {
            bankDate = normaliseCancelDate(rs.text(0));
            bankKind = u"3"_s;
        }
    }

    QString ownDate;
    db.OpenRecordset(u"SELECT reg_date FROM "_s + *client
                         + u".file_ea13 WHERE reg_kind = '3' AND user_no = ? ORDER BY reg_date DESC LIMIT 1"_s,
                     {member}, rs);
    if (!rs.EOF_())
        ownDate = normaliseCancelDate(rs.text(0));

    QString date = ownDate;
    QString who;
    // Equal-length YYYYMMDD texts compare like dates, and an empty one sorts below them all. On a
    // tie the client's own date stays, so who is left empty.
    if (bankDate > ownDate) {
        date = bankDate;
        who = bankKind == u"7"_s ? u"임의"_s : u"은행"_s;
    }
    if (date.isEmpty())
        return {};
    // A bank date "20240305" of kind 3 gives ", 은행해지일자 : 2024-03-05".
    return u", "_s + who + u"해지일자 : "_s + date.left(4) + u'-' + date.mid(4, 2) + u'-' + date.mid(6, 2);
}

} // namespace velto::members
