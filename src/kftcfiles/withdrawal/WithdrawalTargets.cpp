/*
 * Builds the list of withdrawal targets for a month from the client's work tables newpay and
 * newpay2. loadWithdrawalTargets runs the steps in a fixed order: take the lock, prepare the
 * tables, call the server script, classify the rows, then select them and turn each record into a
 * TargetRow. The claim kind and the target option steer the SQL, so ClassifyTargets,
 * claimSelection, targetSelectSql and the loader must agree on which kinds read newpay2. A busy
 * lock, a failed table preparation or a failed script ends the load early with its outcome set and
 * no rows.
 */
#include "kftcfiles/withdrawal/WithdrawalTargets.h"

#include "platform/InstallSettings.h"
#include "platform/MessageBox.h"
#include "core/AppContext.h"
#include "core/Clock.h"
#include "core/Database.h"
#include "core/Recordset.h"
#include "core/SessionState.h"
#include "shared/FormHelpers.h"
#include "shared/MemberCodes.h"
#include "shared/ProcessLog.h"
#include "shared/ServerClock.h"
#include "shared/ServerScript.h"
#include "shared/WorkTables.h"
#include "export/MemberColumns.h"

using namespace Qt::StringLiterals;

namespace velto::kftcfiles {

namespace {

const QString kScriptFailureText =
    u"출금대상을 조회하던 중 오류가 발생하였습니다.\r\n\r\n안전한 파일 생성을 위해 출금파일 생성 작업을 종료합니다.\r\n"
    u"약 5~10분 후 파일 생성 작업을\r\n다시 실행해 주시기 바랍니다.\r\n\r\n파일 생성 후에는 금액과 건수가 맞게 "
    u"생성되었는지\r\n반드시 확인 해보시기 바랍니다.\r\n\r\n이 오류가 자주 발생할 경우\r\n도른CMS(1600-0000)로 "
    u"문의주시기 바랍니다."_s;

QString withSeparators(qint64 value)
{
    return shared::formatThousands(value);
}

} // namespace

const QString kTargetsBusy = u"다른 컴퓨터에서 출금대상을 조회하고 있습니다. 잠시 후 다시 실행해 주십시오."_s;

const QString& targetScriptFailure()
{
    return kScriptFailureText;
}

// Gives the SQL pieces that targetSelectSql joins; the kind number is also the index into
// claimKindText, so both have to change together. A kind that groups must give amount, date and
// sequence as aggregates or constants, because targetSelectSql adds MIN to the other columns but
// not to these.
ClaimSelection claimSelection(int kind, int target)
{
    const QString month = u"CONCAT('20', LEFT(MIN(s.rep_day), 5))"_s;
    const QString day = u"CONCAT('20', s.rep_day)"_s;
    const QString onlyKind = target == 1 ? u" AND s.repmon = '0'"_s : u" AND s.repmon = '1'"_s;
    switch (kind) {
    case 0:
        return {u"SUM(s.firstpay)"_s, month, u"MIN(s.addcount)"_s, u" GROUP BY s.userinx, LEFT(s.rep_day, 5)"_s, {}};
    case 2:
        return {u"SUM(s.firstpay)"_s, u"''"_s, u"''"_s, u" GROUP BY s.userinx"_s, {}};
    case 3:
        return {u"s.firstpay"_s, u"''"_s, u"''"_s, {}, {}};
    // ClassifyTargets has already summed the unpaid rows of kind 4, so they carry no date or
    // sequence; regular rows keep theirs.
    case 4:
        return {u"s.firstpay"_s,
                u"IF(s.repmon = '1', '', "_s + day + u")"_s,
                u"IF(s.repmon = '1', '', s.addcount)"_s,
                {},
                {}};
    case 5:
        return {u"SUM(s.firstpay)"_s, target == 1 ? month : u"''"_s, target == 1 ? u"MIN(s.addcount)"_s : u"''"_s,
                u" GROUP BY s.userinx"_s, onlyKind};
    case 6:
        return {u"s.firstpay"_s, day, u"s.addcount"_s, {}, onlyKind};
    default:
        return {u"s.firstpay"_s, day, u"s.addcount"_s, {}, {}};
    }
}

QString targetFilter(int target)
{
    return target == 1 ? u"s.repmon = '0'"_s : target == 2 ? u"s.repmon = '1'"_s : u"s.repmon IN ('0', '1')"_s;
}

// Kinds 1 and 6 share a text, as do 2 and 5, and uncheckLaterSales compares these texts, so
// rewording one changes which kinds it treats. An index outside the list gives an empty text.
QString claimKindText(int kind)
{
    static const QStringList texts = {u"월단위청구"_s,        u"분할청구"_s, u"합산청구"_s, u"미납합산/정기합산"_s,
                                      u"미납합산/정기분할"_s, u"합산청구"_s, u"분할청구"_s};
    return texts.value(kind);
}

QStringList claimKindTexts(int count)
{
    QStringList out;
    for (int kind = 0; kind < count; ++kind)
        out << claimKindText(kind);
    return out;
}

QString referenceMonth(const QString& transferMonth, const QString& serverToday)
{
    if (!transferMonth.isEmpty())
        return transferMonth.mid(2, 5); // "yyyy-mm-dd" → "yy-mm"
    return serverToday.left(5);         // "yy-mm-dd" → "yy-mm"
}

QString passbookMemo(int option, const QString& memberTitle, const QString& sequence, const QString& repDay)
{
    if (option != 1 && option != 2)
        return memberTitle;
    const QString head = QString(memberTitle).remove(QChar(0x3000)).trimmed().left(6);
    // Sequence "3" gives "03", "12" stays "12", and "103" keeps its last two digits, "03".
    if (option == 1)
        return head + (sequence.isEmpty() ? u"00"_s : QString(u"0"_s + sequence).right(2));
    // From "24-03-15" this takes "03"; the summed rows of newpay2 have an empty rep_day and get no
    // digits.
    return head + repDay.mid(3, 2);
}

// The first rule that applies decides: option, then target, then claim kind, and last the row's
// own repmon. With option 2, target 0 and kind 0, an unpaid row gives "2" and a regular one "1".
QString fullPartialCell(int option, int target, int claimKind, const QString& repmon)
{
    if (option == 0)
        return u"1"_s;
    if (option == 1)
        return u"2"_s;
    if (target == 2)
        return u"2"_s;
    if (target == 1)
        return u"1"_s;
    if (claimKind == 2 || claimKind == 5 || claimKind == 6)
        return u"1"_s;
    return repmon == u"1" ? u"2"_s : u"1"_s;
}

// Works from a cut-off date made of transferMonth and transferDay: "2024-02-01" with day 31
// becomes 2 March 2024. Checks are taken away, never given, so a row unchecked earlier stays so.
void uncheckLaterSales(QList<TargetRow>& rows, int claimKind, const QString& transferMonth, int transferDay)
{
    // Without a transfer month there is no cut-off to compare with.
    if (transferMonth.size() < 7 || transferDay < 1)
        return;
    const QString kind = claimKindText(claimKind);
    // Kinds 0, 1, 4 and 6 pass; the summing kinds 2, 3 and 5 keep their checks whatever the date.
    if (kind != u"미납합산/정기분할" && kind != u"월단위청구" && kind != u"분할청구")
        return;
    // A day past the month's end runs into the next month.
    const QDate cut = QDate(transferMonth.left(4).toInt(), transferMonth.mid(5, 2).toInt(), 1).addDays(transferDay - 1);
    for (TargetRow& row : rows) {
        const QString date = row.cell(TcSaleDate);
        // The summed unpaid row of kind 4 has no sale date and stays as it is.
        if (date.isEmpty())
            continue;
        const QStringList parts = date.split(u'-');
        if (kind == u"월단위청구") {
            // Kind 0 cells hold just "yyyy-mm", so months are compared: a cut in December 2024 is
            // 24300, January 2025 is 24301 and is unchecked.
            const QDate first(parts.value(0).toInt(), parts.value(1).toInt(), 1);
            if (first.isValid() && (first.year() * 12 + first.month()) > (cut.year() * 12 + cut.month()))
                row.checked = false;
        } else {
            const QDate day(parts.value(0).toInt(), parts.value(1).toInt(), parts.value(2).toInt());
            if (day.isValid() && day > cut)
                row.checked = false;
        }
    }
}

// Columns are read by position in loadWithdrawalTargets, so adding or moving one here means
// renumbering there. The order keeps a member's rows together with addcount ascending, which the
// run counting in ApplyExclusion depends on.
QString targetSelectSql(const core::SessionState& s, const TargetOptions& o)
{
    const QString clientDb = s.clientDatabase();
    const QString newpay = clientDb + u".newpay"_s;
    const QString newpay2 = clientDb + u".newpay2"_s;
    const QString source = o.claimKind == 3 || o.claimKind == 4 ? newpay2 : newpay;
    const ClaimSelection sel = claimSelection(o.claimKind, o.target);
    const bool grouped = !sel.groupBy.isEmpty();
    // Under a GROUP BY the plain columns need an aggregate; MIN picks one value per group, and for
    // ungrouped kinds the column stays bare.
    const auto one = [grouped](const QString& column) { return grouped ? u"MIN("_s + column + u')' : column; };
    const QString cmsText = s.CodeCaseSql[3].isEmpty() ? u"member_user.cms_status"_s : s.CodeCaseSql[3];
    const QString bankText = s.CodeCaseSql[6].isEmpty() ? u"''"_s : s.CodeCaseSql[6];
    return u"SELECT s.userinx, "_s + one(u"member_user.username"_s) + u", "_s + one(u"member_user.client_company"_s)
           + u", "_s + sel.amount + u", "_s + sel.saleDate + u", "_s + sel.sequence + u", "_s + one(u"s.repmon"_s)
           + u", "_s + one(cmsText) + u", "_s + one(u"member_user.cms_status"_s) + u", "_s
           + one(u"member_user.cms_error"_s) + u", "_s + one(bankText) + u", "_s + one(u"member_user.account_no"_s)
           + u", "_s + one(u"member_user.cms_printkey"_s) + u", "_s + one(u"member_user.bank_code"_s) + u", "_s
           + one(u"member_user.account_jumin"_s) + u", "_s + one(u"member_user.branch_inx"_s) + u", "_s
           + one(u"member_user.agency_inx"_s) + u", "_s + one(u"member_user.inday"_s) + u", "_s
           + one(u"member_user.pay_monthdefault"_s) + u", "_s + one(u"member_user.cash_receipt_info"_s) + u", "_s
           + one(u"member_user.p_tax"_s) + u", "_s + one(u"member_user.client_manager"_s) + u", "_s
           + one(u"s.rep_day"_s) + u", "_s + one(u"s.addcount"_s) + u" FROM "_s + source + u" s LEFT JOIN "_s + clientDb
           + u".member_user member_user ON member_user.member_inx = s.userinx WHERE "_s + targetFilter(o.target)
           + sel.where + sel.groupBy + u" ORDER BY s.userinx DESC, "_s + one(u"s.addcount"_s) + u" ASC, "_s
           + one(u"s.tbinx"_s);
}

bool CallTargetsScript(core::Database& db, const QString& script, const QDate& requestDate, bool logAnswer)
{
    core::AppContext& context = db.context();
    const QDateTime started = context.clock().pcNow();
    const QString nuday = started.toString(u"yyMMddhhmmss"_s);
    const QString setmonth = requestDate.toString(u"yy-MM"_s);
    const shared::ServerAnswer answer = shared::HttpGetText(
        context.clock(), context.install().webBase + u"/dornkelt/cs_load/"_s + script + u".php?loginuserid="_s
                             + shared::UrlEncodeAnsi(u"kelt_"_s + db.session().ClientNumber) + u"&nuday="_s + nuday
                             + u"&setmonth="_s + shared::UrlEncodeAnsi(setmonth));
    if (answer.ok && answer.text == u"처리완료")
        return true;
    context.messages().show(kScriptFailureText);
    const QString said = answer.text.trimmed();
    const QString times = started.toString(u"yyyy-MM-dd hh:mm:ss"_s);
    // The results of the log writes are dropped: the caller gets false whether or not they
    // succeed.
    const QDateTime ended = context.clock().pcNow();
    (void)shared::WriteProcessLog(db,
                                  u"출금대상조회중 오류발생 "_s + script.section(u'_', 0, 0) + u"내용:"_s + said
                                      + u"/URL내용: &nuday="_s + ended.toString(u"yyMMddhhmmss"_s) + u"&setmonth="_s
                                      + setmonth + u"/처리시간(시작:"_s + times + u")~(종료:"_s
                                      + ended.toString(u"yyyy-MM-dd hh:mm:ss"_s) + u")"_s,
                                  shared::LogKftcFile);
    if (logAnswer)
        (void)shared::WriteProcessLog(db, u"DB_WebSend rtn :["_s + said + u"]"_s, shared::LogKftcFile);
    return false;
}

// Runs after the script has filled newpay and before the select, since targetFilter reads the
// repmon set here.
void ClassifyTargets(core::Database& db, const QString& m, bool monthDivide, int claimKind)
{
    const QString clientDb = db.session().clientDatabase();
    const QString newpay = clientDb + u".newpay"_s;
    const QString newpay2 = clientDb + u".newpay2"_s;
    if (monthDivide) {
        db.ExecuteSql(u"UPDATE "_s + newpay + u" SET repmon = IF(LEFT(rep_day, 5) = ?, '0', '1')"_s, {m});
    } else {
        // For "24-01" the month before is "23-12"; going through a QDate handles the change of
        // year.
        const QDate ref(2000 + m.left(2).toInt(), m.mid(3, 2).toInt(), 1);
        const QString before = ref.addMonths(-1).toString(u"yy-MM"_s);
        // Without the delete the next statement would mark the month's own sales '1', as unpaid.
        db.ExecuteSql(u"DELETE FROM "_s + newpay + u" WHERE LEFT(rep_day, 5) = ?"_s, {m});
        db.ExecuteSql(u"UPDATE "_s + newpay + u" SET repmon = IF(LEFT(rep_day, 5) = ?, '0', '1')"_s, {before});
    }
    // These inserts add to what newpay2 holds, so leftovers from an earlier run would be claimed
    // again; the table has to be empty by now.
    const QString into = u"INSERT INTO "_s + newpay2 + u" (userinx, rep_day, firstpay, addcount, repmon) "_s;
    // A member with unpaid 10,000 and 20,000 and two regular sales of 5,000 gets two rows here,
    // 30,000 and 10,000; under kind 4 it gets three: 30,000, 5,000 and 5,000.
    if (claimKind == 3) {
        db.ExecuteSql(into + u"SELECT userinx, '', SUM(firstpay), 0, repmon FROM "_s + newpay
                      + u" GROUP BY userinx, repmon"_s);
    } else if (claimKind == 4) {
        db.ExecuteSql(into + u"SELECT userinx, '', SUM(firstpay), 0, '1' FROM "_s + newpay
                      + u" WHERE repmon = '1' GROUP BY userinx"_s);
        db.ExecuteSql(into + u"SELECT userinx, rep_day, firstpay, addcount, repmon FROM "_s + newpay
                      + u" WHERE repmon = '0'"_s);
    }
}

TargetLoad loadWithdrawalTargets(core::Database& db, const TargetOptions& o, const shared::TargetHooks& hooks)
{
    TargetLoad load;
    core::SessionState& s = db.session();
    core::AppContext& context = db.context();
    const platform::MessageBox messages = context.messages();
    const QString clientDb = s.clientDatabase();
    const auto status = [&](const QString& text) {
        if (hooks.status)
            hooks.status(text);
        if (hooks.yield)
            hooks.yield();
    };

    // The passbook titles.
    core::Recordset company;
    db.OpenRecordset(u"SELECT account_title, cms_print, cash_receipt_use FROM dornsystem.admin_company WHERE inx = ?"_s,
                     {s.CompanyIndex}, company);
    // The row's own text keeps its case; only the file's default for an empty cell is upper-cased.
    const QStringList titles =
        exporting::passbookTitles(company.text(0), company.text(1), exporting::PassbookCase::AsWritten);
    s.CashReceiptUse = company.text(2);
    bool receiptsNumeric = false;
    const bool receipts = s.CashReceiptUse.toInt(&receiptsNumeric) > 0 && receiptsNumeric;

    // The client's work tables, held for the whole listing.
    core::NamedLock lock(db, core::NamedLock::forTable(s.ClientNumber, u"newpay"_s));
    if (!lock.acquired()) {
        messages.show(lock.refusal(kTargetsBusy));
        load.outcome = shared::TargetLoadOutcome::Busy;
        return load;
    }
    // A failure to prepare the tables is reported with the Busy outcome too; the message shown is
    // what tells the two apart.
    if (auto made = shared::EnsureWorkTable(db, shared::WorkTableKind::WithdrawTargets); !made) {
        messages.show(made.error());
        load.outcome = shared::TargetLoadOutcome::Busy;
        return load;
    }
    status(u"데이타를 정리하고 있습니다."_s);

    // The month's sales.
    if (!CallTargetsScript(db, u"updatevlx21_upg"_s, o.requestDate, true)) {
        load.outcome = shared::TargetLoadOutcome::ScriptFailed;
        return load;
    }

    // Regular or unpaid; regrouping.
    ClassifyTargets(db, referenceMonth(o.transferMonth, shared::ServerNow(db)), s.MonthDivide, o.claimKind);
    status(u"정리완료........"_s);

    // Selection.
    const QString source = clientDb + (o.claimKind == 3 || o.claimKind == 4 ? u".newpay2"_s : u".newpay"_s);
    const QString sql = targetSelectSql(s, o);

    // Filling.
    const int total = static_cast<int>(
        db.QueryValue(u"SELECT COUNT(*) FROM "_s + source + u" s WHERE "_s + targetFilter(o.target)).toLongLong());
    status(u"(0 / 0 건) "_s);
    if (total > 0) {
        core::Recordset rs;
        db.OpenRecordset(sql, {}, rs);
        int done = 0;
        for (; !rs.EOF_(); rs.MoveNext()) {
            TargetRow row;
            row.cells = QStringList(TargetColumnCount, QString());
            const auto t = [&rs](int i) { return rs.text(i).trimmed(); };
            row.cells[TcPayer] = QString::number(rs.value(0).toLongLong()).rightJustified(10, u'0');
            row.cells[TcName] = t(2).isEmpty() ? t(1) : t(1) + u'/' + t(2);
            qint64 amount = rs.value(3).toLongLong();
            // The cap applies to the grouped amount: 450,000 under a limit of 300,000 is listed as
            // 300,000, with no second row for the rest.
            if (o.perWithdrawalLimit > 0 && amount > o.perWithdrawalLimit)
                amount = o.perWithdrawalLimit;
            row.cells[TcAmount] = withSeparators(amount);
            row.cells[TcSaleDate] = t(4);
            row.cells[TcSequence] = t(5);
            const QString repmon = t(6);
            row.cells[TcKind] = repmon == u"0" ? u"정기분"_s : repmon == u"1" ? u"미납분"_s : QString();
            row.cells[TcCmsText] = t(7);
            // Other states leave this cell blank, so an exclusion by error text reaches just the
            // rows whose state is a failed withdrawal.
            row.cells[TcCmsError] = t(8) == shared::CmsStatus::WithdrawalFailed ? t(9) : QString();
            row.cells[TcBankName] = t(10);
            row.cells[TcAccount] = t(11);
            bool keyNumeric = false;
            const int key = t(12).toInt(&keyNumeric);
            // A key that is 0, negative, no number or past the list falls back to the first title,
            // and value(0) still gives empty text if there are no titles.
            const QString title = keyNumeric && key > 0 && key < titles.size() ? titles[key] : titles.value(0);
            // The memo takes the raw rep_day, because the sale date cell may be blank or already
            // turned to "yyyy-mm".
            row.cells[TcPassbook] = passbookMemo(o.passbook, title, t(5), t(22)).trimmed();
            row.cells[TcBankCode] = t(13).left(3) + u"0000"_s;
            row.cells[TcHolderId] = t(14);
            row.cells[TcFullPartial] = fullPartialCell(o.fullPartial, o.target, o.claimKind, repmon);
            row.cells[TcCmsStatus] = t(8);
            row.cells[TcBranch] = t(15);
            row.cells[TcAgency] = t(16);
            row.cells[TcInday] = t(17);
            row.cells[TcMonthDefault] = t(18);
            row.cells[TcCashReceipt] = receipts && t(20) == s.CashReceiptCode ? t(19) : QString();
            row.cells[TcManager] = t(21);
            load.rows.append(row);
            ++done;
            // Reports at 100, 200 and so on; a hundredth row that is also the last is skipped,
            // since the closing status follows.
            if (done % 100 == 0 && done < total) {
                if (hooks.progress)
                    hooks.progress(done, total);
                status(u"("_s + QString::number(done) + u"/"_s + QString::number(total) + u" 건) "_s);
            }
        }
    }

    // Finishing.
    status(u"(0 / 0 건) "_s);
    // Rows start out checked, and this is the one step of the load that clears any.
    if (o.excludeLaterSales)
        uncheckLaterSales(load.rows, o.claimKind, o.transferMonth, o.transferDay);
    return load;
}

} // namespace velto::kftcfiles
