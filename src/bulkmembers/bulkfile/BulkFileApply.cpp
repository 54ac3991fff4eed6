/*
 * Carries out a loaded bulk file: it registers staged members, applies pending customer
 * information, or has a server script change the members. ApplyBulkFile is the way in; it ignores
 * an empty load, sends a file with errors to RefuseBulkFile, which writes the findings back into
 * the file, and picks the path for the rest by kind. The paths share BulkFileState, whose
 * stagingId names the work table and whose recordCount says whether a load is waiting; both are
 * reset once the load is refused, held or finished. The script path records its call beforehand
 * and ends that record only when the outcome is known.
 */
#include "bulkmembers/bulkfile/BulkFileApply.h"

#include "core/Database.h"
#include "core/Recordset.h"
#include "core/SessionState.h"
#include "shared/LoginScope.h"
#include "shared/MemberCodes.h"
#include "shared/MemberConditions.h"
#include "shared/ProcessLog.h"
#include "shared/ScriptCalls.h"
#include "shared/WorkTables.h"
#include "bulkmembers/bulkfile/BulkFileReading.h"

#include <QCryptographicHash>
#include <QSet>

using namespace Qt::StringLiterals;

namespace velto::bulkmembers {

namespace {

// The mark for a cell that is to be emptied on purpose. ApplyCustomerInfo writes an empty string
// for it, while a cell that is merely empty leaves the member's column alone.
constexpr const char16_t* kEmptied = kVlxEmptied;

// "CASE WHEN <column> = ? THEN ? ... ELSE 0 END" over the code → number pairs,
// or the constant 0 without any.
QString codeCase(const QString& column, core::Recordset& rs, core::SqlValues& values)
{
    // A CASE without a WHEN is not valid SQL, so an empty code list gives the plain constant.
    if (rs.RecordCount() == 0)
        return u"0"_s;
    QString sql = u"CASE"_s;
    // The second column is what the staged code is compared with, and the first is the number it
    // becomes: a row (5, 12) adds "= 12 THEN 5". A code found in no row falls to ELSE 0. The
    // values are appended in placeholder order, so the caller has to place the expressions in its
    // statement in the order it built them.
    for (rs.MoveFirst(); !rs.EOF_(); rs.MoveNext()) {
        sql += u" WHEN "_s + column + u" = ? THEN ?"_s;
        values.append(rs.number(1));
        values.append(rs.number(0));
    }
    return sql + u" ELSE 0 END"_s;
}

QString refusalText(VlxKind kind)
{
    switch (kind) {
    case VlxKind::Registration:
        return u"엑셀 일괄등록은 오류가 있을경우 처리 하지 않습니다. "_s;
    case VlxKind::CustomerInfo:
        return u"엑셀 고객정보 일괄변경은 오류가 있을경우 처리 하지 않습니다. "_s;
    default:
        return u"엑셀 일괄변경은 오류가 있을경우 처리 하지 않습니다. "_s;
    }
}

// With a count of 0 a further ApplyBulkFile returns at once. Clearing the id loses the name of the
// work table, so the table has to be dropped, and the script called, before this runs.
void resetLoaded(BulkFileState& state)
{
    state.recordCount = 0;
    state.stagingId.clear();
}

// The change runs handed to updatevlx2 are recorded among the script calls
// (shared::ScriptCalls), named by a digest of the rows handed over: an apply
// of the same rows that finds the record standing holds them back, since the
// script may have changed the members. Other files go on.
const QString kChangeScript = u"updatevlx2.php"_s;

// What the script is handed, in file order, and how it finds the members.
QString changeDigest(core::Database& db, const BulkFileState& state)
{
    // The order is part of the digest: the same rows read in another order would give another
    // value and no longer find their record. The staging id is left out, so loading the same file
    // again under a new id can still meet the earlier record.
    core::Recordset rs;
    db.OpenRecordset(u"SELECT member_inx, ext_key, ui_name, ui_stan, ui_pay, ui_cnt, pay_monthdefault FROM "_s
                         + shared::workTableName(state.stagingId) + u" ORDER BY sortlimits"_s,
                     {}, rs);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // The way members are looked up goes in first, with the same 1 or 2 that changeScriptUrl sends
    // as dbsw. The same rows looked up by the other key may reach other members, so they count as
    // a different call.
    hash.addData(state.keyByPayerNumber ? QByteArrayView("1") : QByteArrayView("2"));
    for (; !rs.EOF_(); rs.MoveNext()) {
        QStringList cells;
        for (int c = 0; c < 7; ++c)
            cells.append(rs.text(c));
        // The newline before each row and the tabs between cells keep the boundaries in the
        // digest. Without them, cells "1" and "23" would hash like "12" and "3".
        hash.addData(QString(u'\n' + cells.join(u'\t')).toUtf8());
    }
    return QString::fromLatin1(hash.result().toHex());
}

// Made when missing (before any unit: the statement commits by itself), then
// the call recorded; false when one of the same rows stands already.
bool recordChangeCall(core::Database& db, const QString& digest)
{
    shared::ensureScriptCallRecords(db);
    return shared::recordScriptCall(db, kChangeScript, digest);
}

// Serves two cases in ApplyBulkFile: the script's outcome is unknown, or a record of the same rows
// stands from an earlier call.
QString changeHeldText()
{
    return u"서버의 응답이 없어 일괄 변경 작업의 결과를 확인할 수 없습니다.\r\n\r\n"
           u"이중 처리를 막기 위해 이 파일은 다시 적용하지 않습니다.\r\n"
           u"도른Kelt 고객센터(1600-0000)으로 연락 바랍니다."_s;
}

} // namespace

// Turns the grid's rows back into the records of the file, in grid order and in the layout of the
// file's kind, ready to be merged with the file's lines.
QList<QStringList> writeBackRecords(const BulkFileState& state, const QList<QStringList>& gridRows)
{
    QList<QStringList> records;
    QSet<QString> written;
    for (const QStringList& row : gridRows) {
        // The limit counts records written, not grid rows, because the grid can be longer than the
        // file. If the second of three records matched two members, the grid shows positions 1, 2,
        // 2, 3; the repeat is skipped and the third record still fits.
        if (records.size() >= state.recordCount)
            break;
        switch (state.kind) {
        case VlxKind::Registration:
            records.append(registrationRecordFromGrid(row, state.switches));
            break;
        case VlxKind::ChangeShort:
        case VlxKind::Change: {
            // A key that matched two members shows twice; its record is written once.
            const QString position = row.value(8);
            // This continue moves on to the next grid row; it does not merely leave the switch.
            // The skipped row adds no record and so does not use up the limit.
            if (written.contains(position))
                continue;
            written.insert(position);
            const ChangeRecord r = changeRecordFromGrid(row, state.keyByPayerNumber);
            records.append({r.key, r.itemName, r.spec, r.unitPrice, r.quantity, r.amount, r.check});
            break;
        }
        case VlxKind::CustomerInfo:
            records.append(customerInfoRecordFromGrid(row));
            break;
        default:
            break;
        }
    }
    return records;
}

// Writes the findings into the user's file, then throws the load away. The file comes first: if it
// cannot be read or written, the function returns with the staged rows and the state untouched, so
// the refusal can be tried again.
BulkApply RefuseBulkFile(core::Database& db, const BulkFileSession& session, BulkFileState& state,
                         const QList<QStringList>& gridRows)
{
    BulkApply apply;
    const core::Result<QStringList> lines = readVlxLines(state.path);
    // A failed read is passed on as a failed write, so one test below covers both and shows the
    // message of whichever step failed.
    const core::Result<void> written =
        lines ? writeVlxFile(state.path, writeBackLines(*lines, state.kind, writeBackRecords(state, gridRows)))
              : core::Result<void>(core::Failure{lines.error()});
    if (!written) {
        apply.result = BulkApply::Result::Error;
        apply.message = written.error();
        return apply;
    }
    apply.result = BulkApply::Result::Refused;
    apply.message = state.path + u"에 오류정보를 저장 하였습니다.\r\n\r\n"_s + refusalText(state.kind);
    // Customer information waits as rows in edit_meminfo under a run key, not in a work table of
    // its own, so this kind is cleared through another call. Either call receives the state before
    // it is reset below.
    if (state.kind == VlxKind::CustomerInfo)
        PurgePendingEdits(db, session, state);
    else
        shared::DropWorkTable(db, state.stagingId);
    apply.clearedColumns = state.kind == VlxKind::Registration ? 7 : 4;
    apply.keepPath = true;
    resetLoaded(state);
    return apply;
}

// Copies the staged members into the client's tables: the member, its item, its opening balance
// and, when the file has them, its virtual accounts. The member numbers were already given out in
// staging, so each statement links its rows by member_inx, and rows above the base number are the
// new ones. The grid's row count serves just the log line and the message.
QString RegisterStagedMembers(core::Database& db, const BulkFileSession& session, BulkFileState& state,
                              qint64 gridRowCount)
{
    const QString back = shared::workTableName(state.stagingId);
    const QString client = session.clientDatabase();
    const qint64 base = state.baseMemberNumber;
    const bool throughRelay = session.transferMode == core::TransferModes::Relay;
    const QString instalment = u"account_divide = "_s + shared::sqlCode(shared::SalesKind::Instalment);
    {
        // The inserts and the account update are one unit, so a member is not committed without
        // its item or its opening balance.
        core::Transaction transaction(db);
        core::Recordset branches;
        db.OpenRecordset(u"SELECT brinx, tbinx FROM dornsystem.company_branch WHERE perinx = ? ORDER BY tbinx"_s,
                         {session.companyIndex}, branches);
        core::Recordset agencies;
        db.OpenRecordset(u"SELECT aginx, tbinx FROM dornsystem.company_agency WHERE rootinx = ? ORDER BY tbinx"_s,
                         {session.companyIndex}, agencies);
        // The member takes the staged columns of the file's fields (the item's go to user_item), in field order,
        // with the branch and agency codes turned into this head office's numbers and the last month of a
        // fixed-term member worked out as it is copied.
        core::SqlValues values;
        // The values are bound by position: branch codes, agency codes, then the base number for
        // the WHERE. The column list therefore has to keep branch_inx ahead of agency_inx, or each
        // CASE would compare with the other's codes.
        const QString branchCase = codeCase(u"branch_inx"_s, branches, values);
        const QString agencyCase = codeCase(u"agency_inx"_s, agencies, values);
        values.append(base);
        QStringList targets = registrationStagingColumns({});
        // The ui_ columns describe the item and are read from the staging table again by the
        // user_item insert below.
        targets.removeIf([](const QString& c) { return c.startsWith(u"ui_"_s); });
        targets.insert(targets.indexOf(u"inday"_s) + 1, u"pay_monthdefault"_s);
        targets << u"signdate"_s << u"member_inx"_s << u"virtual_bank"_s << u"virtual_no"_s << u"virtual_code"_s
                << u"p_seday"_s;
        // Each column is first copied under its own name, and the lines below replace single
        // entries by their position in the target list. The two lists have to stay equally long
        // and in step, so a column added to one needs its source at the same place in the other.
        QStringList sources = targets;
        // For an instalment sale the unpaid amount is folded into the agreed total, and the next
        // entry stores 0 as unpaid: 300000 agreed and 50000 unpaid become 350000 and 0. The
        // opening balance insert leaves instalment members out, so the amount is not booked a
        // second time.
        sources[targets.indexOf(u"pay_agreement"_s)] =
            u"IF("_s + instalment + u", pay_agreement + pay_nonpayment, pay_agreement)"_s;
        sources[targets.indexOf(u"pay_nonpayment"_s)] = u"IF("_s + instalment + u", 0, pay_nonpayment)"_s;
        // The staging table holds the two registration numbers crossed.
        sources[targets.indexOf(u"company_number"_s)] = u"jumin"_s;
        sources[targets.indexOf(u"jumin"_s)] = u"company_number"_s;
        sources[targets.indexOf(u"branch_inx"_s)] = branchCase;
        sources[targets.indexOf(u"agency_inx"_s)] = agencyCase;
        // For a fixed term pay_agreement holds the number of months, and the first month counts as
        // one of them, hence the minus 1. A start in November over 3 months ends in January of the
        // next year. MID then cuts the result to a two-digit year and the month.
        sources[targets.indexOf(u"p_seday"_s)] =
            u"IF(account_divide = "_s + shared::sqlCode(shared::SalesKind::Period)
            + u", MID(ADDDATE(CONCAT(start_date, '-01'), INTERVAL pay_agreement - 1 MONTH), 3, 5), p_seday)"_s;
        // Over the relay the certificate kind and number come from the file. Otherwise the kind
        // and the status are written as empty strings. Both branches add the same number of
        // targets and sources.
        if (throughRelay) {
            targets << u"certificate_kind"_s << u"certificate_number"_s;
            sources << u"certificate_kind"_s << u"certificate_number"_s;
        } else {
            targets << u"certificate_kind"_s << u"certificate_status"_s;
            sources << u"''"_s << u"''"_s;
        }
        if (session.switches.cashReceipt) {
            targets << u"cash_receipt_info"_s;
            sources << u"cash_receipt_info"_s;
        }
        // The statement's placeholders are those of the two CASE expressions followed by the base
        // number, which is the order in which the values were gathered.
        db.ExecuteSql(u"INSERT INTO "_s + client + u".member_user (`"_s + targets.join(u"`,`"_s) + u"`) SELECT "_s
                          + sources.join(u", "_s) + u" FROM "_s + back + u" WHERE member_inx > ? ORDER BY member_inx"_s,
                      values);
        // An item without a name takes the company's name, so the member's item is not left
        // nameless. The default monthly amount becomes the item's payment.
        db.ExecuteSql(
            u"INSERT INTO "_s + client
                + u".user_item (ui_perinx, ui_name, ui_stan, ui_cnt, ui_pay, ui_payment) "
                  u"SELECT member_inx, IF(ui_name = '', ?, ui_name), ui_stan, ui_cnt, ui_pay, pay_monthdefault "
                  u"FROM "_s
                + back + u" WHERE member_inx > ? ORDER BY member_inx"_s,
            {session.companyName, base});
        // Books the unpaid amount a new member brings along as a sale posting, with the full sum
        // both as charged and as still open: 30000 staged gives 30000 in each column. Members with
        // nothing unpaid get no posting. The values follow the placeholders: title, memo, memo
        // suffix, item name, base number.
        db.ExecuteSql(
            u"INSERT INTO "_s + client
                + u".pay_pross (userlink_inx, input_pay, pros_nonpayment, paystat, settle_title, settle_code, "
                  u"signdate, regdate, memo, item_name, item_cnt) "
                  u"SELECT member_inx, pay_nonpayment, pay_nonpayment, "_s
                + shared::sqlCode(shared::PostingKind::Sale)
                + u", ?, 1, '01-01-01', UNIX_TIMESTAMP(), "
                  u"CONCAT(?, IF(settle_accounts = '4', ?, '')), IF(ui_name = '', ?, ui_name), 1 FROM "_s
                + back + u" WHERE member_inx > ? AND account_divide <> "_s
                + shared::sqlCode(shared::SalesKind::Instalment)
                + u" AND pay_nonpayment > 0 "
                  u"ORDER BY member_inx"_s,
            {u"초기미수"_s, u"회원신규등록 초기미수금"_s, u"[승인전]"_s, session.companyName, base});
        // An account already bound to a member stays with it. A file without
        // the virtual-account block staged no account numbers.
        if (state.switches.virtualAccounts)
            db.ExecuteSql(
                u"UPDATE virk.virinfo v JOIN "_s + back
                    + u" t ON v.vir_account = t.virtual_no "
                      u"SET v.user_key = t.member_inx, v.user_name = t.username, "
                      u"v.user_date = MID(REPLACE(REPLACE(REPLACE(SYSDATE(), '-', ''), ' ', ''), ':', ''), 3) "
                      u"WHERE v.user_dbname = ? AND v.user_key = 0 AND t.member_inx > ? AND t.virtual_no <> ''"_s,
                {session.clientNumber, base});
        transaction.commit();
    }
    // The statements above read from the work table, so it is dropped only after they are
    // committed. The log line and the reset follow for the same reason: they stand for finished
    // work.
    shared::DropWorkTable(db, state.stagingId);
    (void)shared::WriteProcessLog(db, QString::number(gridRowCount) + u" 명 일괄 등록 "_s, shared::LogMember);
    resetLoaded(state);
    return QString::number(gridRowCount) + u" 명 일괄 등록을 완료 하였습니다. "_s;
}

// The address carries no rows, only the client database, the key mode and the staging id by which
// the script is told the work table. It has to be built while the state still holds that id, and
// the table has to exist until the call is over.
QString changeScriptUrl(const QString& webBase, const BulkFileSession& session, const BulkFileState& state)
{
    return webBase + u"/dornkelt/cs_load/updatevlx2.php?loginuserid="_s
           + shared::UrlEncodeAnsi(session.clientDatabase()) + u"&dbsw="_s + (state.keyByPayerNumber ? u"1"_s : u"2"_s)
           + u"&dboldid="_s + shared::UrlEncodeAnsi(state.stagingId);
}

// Applies the pending rows of one run to the members each row names, then marks those rows done.
// Rows with an error message or with a status other than '0' are not picked up.
BulkApply ApplyCustomerInfo(core::Database& db, const BulkFileSession& session, BulkFileState& state,
                            qint64 gridRowCount)
{
    BulkApply apply;
    const QString client = session.clientDatabase();
    const QString table = client + u".edit_meminfo"_s;
    core::Recordset rs;
    // A run key of 0 means no run, so the query is skipped and the function ends in the "no rows"
    // answer below.
    if (state.runKey != 0) {
        db.OpenRecordset(u"SELECT * FROM "_s + table
                             + u" WHERE em_runkey = ? AND IFNULL(em_errmsg, '') = '' AND em_status = '0' "
                               u"ORDER BY em_inx"_s,
                         {state.runKey}, rs);
    }
    if (rs.RecordCount() == 0) {
        apply.result = BulkApply::Result::NoRows;
        apply.message = u"일괄변경 정보 조회 불가"_s;
        PurgePendingEdits(db, session, state);
        return apply;
    }
    // The login's own limits are joined to the condition of each member statement below, so a key
    // in the file cannot reach members outside them.
    shared::MemberConditions scope;
    shared::addLoginScope(scope, db.session());
    // Columns copied as they are, each from the pending column of the same name with em_ in front:
    // tel is read from em_tel. A column added here needs its em_ partner in edit_meminfo.
    const QStringList pairs{u"client_manager"_s, u"client_info1"_s, u"client_info2"_s, u"client_info3"_s,
                            u"client_info4"_s,   u"client_info5"_s, u"client_info6"_s, u"client_company"_s,
                            u"jumin"_s,          u"username"_s,     u"zipcode"_s,      u"address"_s,
                            u"addressDetail"_s,  u"tel"_s,          u"fax"_s,          u"private_tel"_s,
                            u"user_email"_s,     u"start_date"_s};
    {
        // The whole run is one unit. A row with a bad amount returns from inside the loop without
        // a commit, so the rows handled before it are not committed either.
        core::Transaction transaction(db);
        for (rs.MoveFirst(); !rs.EOF_(); rs.MoveNext()) {
            QStringList sets;
            core::SqlValues values;
            const QString saleKind = rs.text(u"em_account_divide"_s);
            if (!saleKind.isEmpty()) {
                sets.append(u"account_divide = ?"_s);
                values.append(saleKind);
                // The agreed total and the part already worked off belong to an instalment sale,
                // so both go back to 0 when the member moves from instalments to monthly sales.
                if (rs.text(u"em_pre_account_divide"_s) == shared::SalesKind::Instalment
                    && saleKind == shared::SalesKind::Monthly)
                    sets.append(u"pay_agreement = 0, pay_prossagreement = 0"_s);
            }
            const QString day = rs.text(u"em_payday"_s);
            // The one day in the file sets both day columns: "25" puts 25 into payday and into
            // inday.
            if (!day.isEmpty()) {
                sets.append(u"payday = ?, inday = ?"_s);
                values << day.toLongLong() << day.toLongLong();
            }
            for (const QString& column : pairs) {
                const QString v = rs.text(u"em_"_s + column);
                if (v.isEmpty())
                    continue;
                sets.append(u"`"_s + column + u"` = ?"_s);
                // Three cases meet here: an empty cell was skipped above and keeps the member's
                // value, the emptied mark writes an empty string, and other text is written as it
                // stands.
                values.append(v == QStringView(kEmptied) ? QString() : v);
            }
            // Read by the reader's own rule, which refused what the columns cannot hold.
            const InfoAmounts amounts = readInfoAmounts(rs.text(u"em_ui_cnt"_s), rs.text(u"em_pay_monthdefault"_s));
            if (!amounts.finding.isEmpty()) {
                apply.result = BulkApply::Result::Error;
                apply.message = amounts.finding.chopped(1);
                return apply;
            }
            // The member's default monthly amount and the item row further down come from the same
            // reading of the two cells, so they agree. Without an amount neither is touched.
            if (amounts.amount) {
                sets.append(u"pay_monthdefault = ?"_s);
                values.append(amounts.total);
            }
            // Which members the row names; a key kind of none of these names nobody.
            const QString keyKind = rs.text(u"applykey_div"_s);
            QString keyTerm;
            core::SqlValues keyValues;
            if (keyKind == u"1"_s) {
                keyTerm = u"member_inx = ?"_s;
                keyValues << rs.number(u"em_meminx"_s);
            } else if (keyKind == u"2"_s) {
                // The test for a non-empty key matters when the pending row has none: an empty
                // value would otherwise match each member that has no external key. Kind 3 below
                // asks for both the number and the key and keeps the same guard.
                keyTerm = u"ext_key = ? AND ext_key <> ''"_s;
                keyValues << rs.text(u"em_extkey"_s);
            } else if (keyKind == u"3"_s) {
                keyTerm = u"member_inx = ? AND ext_key = ? AND ext_key <> ''"_s;
                keyValues << rs.number(u"em_meminx"_s) << rs.text(u"em_extkey"_s);
            }
            if (!keyTerm.isEmpty()) {
                // One condition and one value list serve the update, the delete and the insert, so
                // the three work on the same selection. Members marked as deleted are left out.
                QString where = u"remove <> "_s + shared::sqlCode(shared::MemberState::Deleted) + u" AND "_s + keyTerm;
                core::SqlValues whereValues = keyValues;
                if (!scope.isEmpty()) {
                    where += u" AND "_s + scope.sql();
                    whereValues.append(scope.values);
                }
                // A row that changes no column would leave the SET list empty, which is not valid
                // SQL. When there is one, its values are bound before those of the WHERE, as the
                // placeholders stand in the statement.
                if (!sets.isEmpty()) {
                    core::SqlValues all = values;
                    all.append(whereValues);
                    db.ExecuteSql(u"UPDATE "_s + client + u".member_user SET "_s + sets.join(u", "_s) + u" WHERE "_s
                                      + where,
                                  all);
                }
                // A new amount replaces the member's items instead of editing them. The old ones
                // have to go before the insert, since this delete would take the new row too.
                // INSERT from SELECT adds one item for each member the key matches.
                if (amounts.amount) {
                    db.ExecuteSql(u"DELETE i FROM "_s + client + u".user_item i JOIN "_s + client
                                      + u".member_user m ON m.member_inx = i.ui_perinx WHERE "_s + where,
                                  whereValues);
                    // A name made only of spaces counts as missing and gives way to the company's
                    // name. Any other name is stored with its spaces as they are.
                    const QString name =
                        rs.text(u"em_ui_name"_s).trimmed().isEmpty() ? session.companyName : rs.text(u"em_ui_name"_s);
                    core::SqlValues insertValues{name, rs.text(u"em_ui_stan"_s), amounts.count, *amounts.amount,
                                                 amounts.total};
                    insertValues.append(whereValues);
                    db.ExecuteSql(u"INSERT INTO "_s + client
                                      + u".user_item (ui_perinx, ui_name, ui_stan, ui_cnt, ui_pay, ui_payment) "
                                        u"SELECT member_inx, ?, ?, ?, ?, ? FROM "_s
                                      + client + u".member_user WHERE "_s + where + u" ORDER BY member_inx"_s,
                                  insertValues);
                }
            }
            // The row is marked done even when its key kind named nobody, so the query at the top
            // does not pick it up again. The mark is committed together with the member changes.
            db.ExecuteSql(u"UPDATE "_s + table + u" SET em_status = '1' WHERE em_inx = ?"_s, {rs.value(u"em_inx"_s)});
        }
        transaction.commit();
    }
    (void)shared::WriteProcessLog(db,
                                  QString::number(gridRowCount) + u" 건 고객정보 일괄 변경 : 처리번호("_s
                                      + QString::number(state.runKey) + u") "_s,
                                  shared::LogMember);
    apply.result = BulkApply::Result::Applied;
    apply.message = QString::number(gridRowCount) + u" 건 고객정보 일괄 변경을 완료 하였습니다. "_s;
    resetLoaded(state);
    return apply;
}

// Takes the load through its checks and on to the path for its kind. Without records, or with a
// kind other than registration, change or customer information, it returns a fresh BulkApply and
// touches nothing.
BulkApply ApplyBulkFile(core::Database& db, const BulkFileSession& session, BulkFileState& state,
                        const QList<QStringList>& gridRows, const QString& webBase, const ServerCall& call)
{
    BulkApply apply;
    if (state.recordCount < 1)
        return apply;
    const VlxKind kind = state.kind;
    if (kind != VlxKind::Registration && !isChangeKind(kind) && kind != VlxKind::CustomerInfo)
        return apply;
    // One faulty row refuses the whole file, so a file is not applied in part: 1 error among 500
    // rows changes no member.
    if (state.errorCount >= 1)
        return RefuseBulkFile(db, session, state, gridRows);
    // Counts grid rows, not file records, so a change record that matched two members counts twice
    // in the messages and log lines.
    const auto rowCount = static_cast<qint64>(gridRows.size());
    if (kind == VlxKind::Registration) {
        apply.message = RegisterStagedMembers(db, session, state, rowCount);
        apply.result = BulkApply::Result::Applied;
        apply.clearedColumns = 7;
        return apply;
    }
    if (kind == VlxKind::CustomerInfo)
        return ApplyCustomerInfo(db, session, state, rowCount);

    // The digest is read from the work table, so it is taken before any of the drops below.
    const QString digest = changeDigest(db, state);
    // The record is written before the script is called, so it also stands if the program ends
    // while the call is running. If the same rows have a record already, the script is not called
    // and the load is dropped.
    if (!recordChangeCall(db, digest)) {
        shared::DropWorkTable(db, state.stagingId);
        resetLoaded(state);
        apply.result = BulkApply::Result::Held;
        apply.message = changeHeldText();
        return apply;
    }
    shared::ServerAnswer answer = call(changeScriptUrl(webBase, session, state));
    // The script writes a word whatever it did: an empty answer is none.
    answer.requireText();
    // The call is over by now, so the table can go whatever the answer was. The lines below need
    // only the digest, the row count and the answer.
    shared::DropWorkTable(db, state.stagingId);
    resetLoaded(state);
    if (answer.unknown()) {
        // The record stays: it holds these rows back from the script.
        (void)shared::WriteProcessLog(db, shared::unknownOutcomeLogText(QString::number(rowCount) + u" 건 일괄 변경"_s),
                                      shared::LogBulkChangeAnswer);
        apply.result = BulkApply::Result::Held;
        apply.message = changeHeldText();
        return apply;
    }
    // Answered, or nothing reached: the call is over, and its log line goes with the end of its record.
    core::Transaction unit(db);
    // Once the outcome is known, the record ends and the same rows may be applied again. Its end
    // and the log line share one unit, so the record does not vanish without a trace in the log.
    // Each way out from here has to commit for itself.
    shared::endScriptCall(db, kChangeScript, digest);
    // Success takes both a call that went through and exactly this wording; any other text counts
    // as failure. The log then gets the script's text when the call went through or some text came
    // back, and the call's error otherwise.
    if (!answer.ok || answer.text != u"업데이트 완료"_s) {
        (void)shared::WriteProcessLog(db, answer.ok || !answer.text.isEmpty() ? answer.text : answer.error,
                                      shared::LogBulkChangeAnswer);
        unit.commit();
        apply.result = BulkApply::Result::ChangeFailed;
        apply.message = u"일괄 변경 실패 하였습니다.\r\n\r\n이 오류가 반복적으로 뜨는 경우\r\n"
                        u"도른Kelt 고객센터(1600-0000)으로 연락 바랍니다."_s;
        return apply;
    }
    (void)shared::WriteProcessLog(db, QString::number(rowCount) + u" 건 일괄 변경 "_s, shared::LogMember);
    // Commits the end of the record and the success line before the result is reported.
    unit.commit();
    apply.result = BulkApply::Result::Applied;
    apply.message = QString::number(rowCount) + u" 건 일괄 변경을 완료 하였습니다. "_s;
    return apply;
}

} // namespace velto::bulkmembers
