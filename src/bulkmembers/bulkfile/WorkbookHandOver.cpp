/*
 * Prepares what the bulk workbooks read: the code lists of setting.ini as key and value pairs, and
 * the member list of setting2.ini as text lines. Both are composed in memory first and written by
 * a separate function, so nothing is written while the session and database are being read. The
 * settle filter links the steps: the same number must choose the code lists and be passed to
 * importSettingKeys, which trims the receipt lists by it. No state is kept between calls.
 */
#include "bulkmembers/bulkfile/WorkbookHandOver.h"

#include "core/Database.h"
#include "core/LoginIni.h"
#include "core/SessionState.h"
#include "shared/LoginScope.h"
#include "shared/MemberCodes.h"
#include "shared/MemberConditions.h"
#include "bulkmembers/bulkfile/VlxBulkFile.h"
#include "members/search/ItemRows.h"

#include <QSaveFile>

using namespace Qt::StringLiterals;

namespace velto::bulkmembers {

QString VirtualBankList(core::Database& db, const core::SessionState& session)
{
    if (!session.VirtualAccountUse)
        return {};
    core::Recordset rs;
    db.OpenRecordset(u"SELECT DISTINCT vir_bank FROM virk.virinfo WHERE user_dbname = ?"_s, {session.ClientNumber}, rs);
    QStringList held;
    for (; !rs.EOF_(); rs.MoveNext())
        held.append(rs.text(0));
    // Walking the fixed list rather than the query's rows gives the same order whatever the
    // database returns: 우리 and 농협 held gives "농협,우리". A held bank outside these three is left out.
    QStringList banks;
    for (const QString& bank : {u"농협"_s, u"신한"_s, u"우리"_s})
        if (held.contains(bank))
            banks.append(bank);
    return banks.join(u',');
}

int settleFilterOf(const QString& kind)
{
    if (kind == u"4"_s)
        return 4;
    if (kind == u"3"_s)
        return 3;
    return 1;
}

QList<std::pair<QString, QString>> importSettingKeys(QStringList codeLists, int filter,
                                                     const core::SessionState& session, const QString& virtualBankList)
{
    // The lists are read by fixed position up to 11, so a shorter split is filled up with empty
    // texts first.
    while (codeLists.size() < 12)
        codeLists.append(QString());
    // A switch text that is no number counts as 0, the same as switched off.
    if (filter == 1 && members::readNumber(session.CashReceiptUse).value_or(0) < 1) {
        // By position: cutting "," + the code out of the text would also cut "30" for "3".
        QStringList names = codeLists[8].split(u',');
        QStringList codes = codeLists[9].split(u',');
        // Going backwards keeps the positions still to be visited unchanged after a removal. Names
        // "a,현금영수증,b" with codes "1,3,30" become "a,b" and "1,30". The entry at position 0 is kept
        // whatever it says, and a code list shorter than the names loses nothing past its end.
        for (qsizetype i = names.size() - 1; i >= 1; --i) {
            if (names.at(i) == u"현금영수증"_s) {
                names.removeAt(i);
                if (i < codes.size())
                    codes.removeAt(i);
            }
        }
        codeLists[8] = names.join(u',');
        codeLists[9] = codes.join(u',');
    }
    QStringList extra;
    for (int i = 5; i <= 10; ++i)
        extra.append(session.MemberColumnTitles[static_cast<size_t>(i)]);
    // Name and code of the last two keys pair up by position, so both must change together.
    // Without the relay both keys stay in the list with an empty value.
    const bool throughRelay = session.transfersThroughRelay();
    // The order here is the order of writing, not that of codeLists: the 대리점 pair comes second but
    // sits at positions 10 and 11.
    return {
        {u"지사"_s, codeLists[0]},
        {u"지사코드"_s, codeLists[1]},
        {u"대리점"_s, codeLists[10]},
        {u"대리점코드"_s, codeLists[11]},
        {u"은행명"_s, codeLists[2]},
        {u"은행코드"_s, codeLists[3]},
        {u"수금방식"_s, codeLists[4]},
        {u"수금방식코드"_s, codeLists[5]},
        {u"매출구분"_s, codeLists[6]},
        {u"매출구분코드"_s, codeLists[7]},
        {u"영수처리"_s, codeLists[8]},
        {u"영수처리코드"_s, codeLists[9]},
        {u"가상계좌은행"_s, virtualBankList},
        {u"추가정보"_s, extra.join(u',')},
        {u"인증방법"_s, throughRelay ? (session.AccountPhoneUse ? u"휴대번호"_s : u"휴대번호,0"_s) : QString()},
        {u"인증방법코드"_s, throughRelay ? (session.AccountPhoneUse ? u"1"_s : u"1,0"_s) : QString()},
    };
}

void writeImportSettings(const core::LoginIni& ini, const QList<std::pair<QString, QString>>& keys)
{
    for (const auto& [key, value] : keys)
        ini.writeImportSetting(u"privatecode"_s, key, value);
}

MemberListFile memberListFile(core::Database& db, const core::SessionState& session, bool byPayerNumber)
{
    shared::MemberConditions where;
    where.add(u"m.remove IN ("_s + shared::sqlCodes({shared::MemberState::Normal, shared::MemberState::OnHold}) + u')');
    if (!byPayerNumber)
        where.add(u"m.ext_key <> ''"_s);
    shared::addLoginScope(where, session);
    core::Recordset rs;
    // HAVING drops members with no item as well as those with several, so each MAX simply reads
    // the one item's value. The SQL text and where.values must both be taken after the last
    // condition is added, as the values fill its placeholders in order.
    db.OpenRecordset(u"SELECT m.member_inx, m.ext_key, m.username, m.client_company, MAX(i.ui_name), MAX(i.ui_stan), "
                     u"MAX(i.ui_pay), MAX(i.ui_cnt) FROM "_s
                         + shared::memberTable(session) + u" m LEFT JOIN "_s + session.clientDatabase()
                         + u".user_item i ON m.member_inx = i.ui_perinx WHERE "_s + where.sql()
                         + u" GROUP BY m.member_inx, m.ext_key, m.username, m.client_company "
                           u"HAVING COUNT(i.ui_inx) = 1 ORDER BY "_s
                         + (byPayerNumber ? u"m.member_inx"_s : u"m.ext_key, m.member_inx"_s),
                     where.values, rs);
    MemberListFile file;
    file.lines = {u"[privatecode]"_s, byPayerNumber ? u"option=11"_s : u"option=01"_s};
    for (; !rs.EOF_(); rs.MoveNext()) {
        // Column 0 is the payer number and column 1 the reference key. A row without the chosen
        // key is neither written nor counted, so members equals the number of lines less the two
        // heading lines.
        if (rs.text(byPayerNumber ? 0 : 1).isEmpty())
            continue;
        QStringList fields;
        for (int c = 0; c < 8; ++c)
            fields.append(rs.text(c));
        file.lines.append(joinVlxFields(fields));
        ++file.members;
    }
    return file;
}

core::Result<void> writeMemberListFile(const QString& path, const QStringList& lines)
{
    // QSaveFile writes to a temporary file and replaces path only in commit. A failed open or a
    // short write returns before that, and the file already at path stays as it was.
    QSaveFile file(path);
    const QByteArray bytes = encodeVlxLines(lines);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return core::Failure{u"파일을 저장할 수 없습니다: "_s + path};
    return {};
}

} // namespace velto::bulkmembers
