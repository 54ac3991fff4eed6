/*
 * Reads and writes the choices of the program settings screen. Choices of the company go to the
 * client's admin_company row, those of the PC to Login.ini, and many setters also change the
 * session so that the running program follows at once. Several one-digit flags share the text of
 * cms_set and are changed one position at a time. The setters do not ask whether the login may
 * change a value; programSettingsEnabling gives that answer for the caller to apply.
 */
#include "settings/ProgramSettings.h"

#include "platform/Paths.h"
#include "core/AppContext.h"
#include "core/Database.h"
#include "core/LoginIni.h"
#include "core/Recordset.h"
#include "core/SessionState.h"
#include "shared/FileOps.h"
#include "shared/FormHelpers.h"
#include "export/MemberColumns.h"

using namespace Qt::StringLiterals;

namespace velto::settings {

using core::Database;

ProgramSettingsEnabling programSettingsEnabling(const core::SessionState& session)
{
    ProgramSettingsEnabling e;
    const bool relay = session.transfersThroughRelay();
    e.headOfficeSwitches = session.isHeadOffice();
    e.withdrawalKinds = session.isHeadOffice() && !relay;
    e.supportSwitches = session.SupportMode;
    // All three conditions must hold: a branch login in support mode gets the support switches but
    // not the month choice.
    e.monthChoice = session.isHeadOffice() && session.SupportMode && !relay;
    return e;
}

int cmsSetDigit(const QString& cmsSet, int position)
{
    if (position < 1 || position > cmsSet.size())
        return -1;
    // Positions count from 1 and at() from 0: in "0120" position 3 gives 2. The explicit range
    // keeps out digits of other scripts, such as full-width ones, which digitValue would also turn
    // into numbers.
    const QChar c = cmsSet.at(position - 1);
    return (c >= u'0' && c <= u'9') ? c.digitValue() : -1;
}

QString withCmsSetDigit(const QString& cmsSet, int position, int digit)
{
    // With "01", position 5 and digit 1, the text is padded to "0100" and the result is "01001";
    // with "01200", position 2 and digit 0 it is "00200". The position must be at least 1, and the
    // digit a single one, or the later flags would move.
    QString before = cmsSet.left(position - 1);
    before = before.leftJustified(position - 1, u'0');
    return before + QString::number(digit) + cmsSet.mid(position);
}

// The position is bound three times: for the length kept, the length padded to and the start of
// the rest. A stored "01" with position 4 and digit 1 becomes "010", then "0101". IFNULL is needed
// because CONCAT gives NULL as soon as one part is NULL, which would lose the new digit.
void writeCmsSetDigit(Database& db, int position, int digit)
{
    // One statement over the stored value: another PC's digit written
    // meanwhile at another position is kept. A short value is padded first so
    // the digit lands at its own position.
    db.ExecuteSql(u"UPDATE dornsystem.admin_company SET cms_set = CONCAT(RPAD(LEFT(IFNULL(cms_set, ''), ? - 1), "
                  u"? - 1, '0'), ?, SUBSTRING(IFNULL(cms_set, ''), ? + 1)) WHERE inx = ?"_s,
                  {position, position, QString::number(digit), position, db.session().CompanyIndex});
}

std::optional<CompanySettings> readCompanySettings(Database& db)
{
    core::Recordset rs;
    db.OpenRecordset(u"SELECT IFNULL(account_title, ''), cms_set, autofirtday, autoopt, vir_prgcre, settle_div, "
                     u"credit_auto_use, credit_autoday, credit_autoopt, checkexcept_use, ignorenonpay_use, "
                     u"installment_chk_use, kftc_auto_use, kftc_autoday, kftc_autoopt, kftc_autofileflags "
                     u"FROM dornsystem.admin_company WHERE inx = ?"_s,
                     {db.session().CompanyIndex}, rs);
    if (rs.EOF_())
        return std::nullopt;
    CompanySettings s;
    // The indexes follow the order of the select list above, so a column put in the middle moves
    // all those after it.
    s.accountTitle = rs.text(0);
    s.cmsSet = rs.text(1);
    s.autoFirstDays = rs.text(2);
    s.autoOption = rs.text(3);
    s.virtualAccountMode = rs.text(4);
    s.settleDiv = rs.text(5);
    s.creditAutoUse = rs.text(6);
    s.creditAutoDays = rs.text(7);
    s.creditAutoOption = rs.text(8);
    s.checkExceptUse = rs.text(9);
    s.ignoreNonpayUse = rs.text(10);
    s.installmentCheckUse = rs.text(11);
    s.kftcAutoUse = rs.text(12);
    s.kftcAutoDays = rs.text(13);
    s.kftcAutoOption = rs.text(14);
    s.kftcAutoFileFlags = rs.text(15);
    return s;
}

void writeCompanySwitch(Database& db, CompanySwitch which, bool on)
{
    // A column name cannot be a bound value, so it is put into the text from this fixed set. A new
    // enumerator needs its own case, or the statement would have no column.
    QString column;
    switch (which) {
    case CompanySwitch::CheckExcept:
        column = u"checkexcept_use"_s;
        break;
    case CompanySwitch::IgnoreNonpay:
        column = u"ignorenonpay_use"_s;
        break;
    case CompanySwitch::InstallmentCheck:
        column = u"installment_chk_use"_s;
        break;
    }
    db.ExecuteSql(u"UPDATE dornsystem.admin_company SET "_s + column + u" = ? WHERE inx = ?"_s,
                  {on ? u"Y"_s : u"N"_s, db.session().CompanyIndex});
}

void setProgramOption(core::AppContext& context, int index, bool on)
{
    // The limit comes from the table of ini keys; an index outside it changes neither the file nor
    // the session.
    if (index < 0 || index >= static_cast<int>(core::LoginIniKeys::ProgramOptionSwitches.size()))
        return;
    context.loginIni().write(core::LoginIniKeys::ProgramOptionSwitches[index], on ? u"YES"_s : u"NO"_s);
    context.session().ProgramOptions[index] = on ? 1 : 0;
}

void setItemsUnused(Database& db, bool ticked)
{
    db.session().setOption(core::ProgramOption::WithoutItems, ticked);
    // The stored digit is the reverse of the tick: ticked writes 0, unticked writes 1.
    writeCmsSetDigit(db, CmsSet::ItemsUnused, ticked ? 0 : 1);
}

void setVirtualAccountMode(Database& db, int item)
{
    db.ExecuteSql(u"UPDATE dornsystem.admin_company SET vir_prgcre = ? WHERE inx = ?"_s,
                  {QString::number(item), db.session().CompanyIndex});
    // The row keeps the item number itself, the session only whether it differs from 0.
    db.session().VirtualAccountUse = item != 0;
}

void setSearchStyle(Database& db, int item)
{
    writeCmsSetDigit(db, CmsSet::SearchStyle, item);
    db.session().MemberSearchStyle[0] = static_cast<int16_t>(item);
}

void setFixedColumns(core::AppContext& context, int columns)
{
    context.session().FixedGridColumns = static_cast<int16_t>(columns);
    context.loginIni().write(core::LoginIniKeys::FixingCol, QString::number(columns));
}

core::Result<void> setMonthDivide(Database& db, bool thisMonth)
{
    core::SessionState& session = db.session();
    // Set before the columns are built at the end, as that call gets nothing but the session and
    // must find the new month there.
    session.MonthDivide = thisMonth;
    // Going back to this month leaves position 7 as it is: automatic sales turned off here are not
    // turned on again.
    if (!thisMonth)
        writeCmsSetDigit(db, CmsSet::AutoSales, 1);
    db.ExecuteSql(u"UPDATE dornsystem.admin_company SET monthdivide = ? WHERE inx = ?"_s,
                  {thisMonth ? u"Y"_s : u"N"_s, session.CompanyIndex});
    // Comes after the writes, so a failure returned from here does not mean that the month stayed
    // as it was.
    return exporting::BuildMemberColumns(session);
}

bool billingConflicts(int billingBothItem, int withdrawalBothItem)
{
    // Only the pair of 2 and 2 conflicts; either choice may be combined with the other items.
    return billingBothItem == 2 && withdrawalBothItem == 2;
}

QString passbookPreview(const QString& accountTitle, int noteItem)
{
    // Notes 1 and 2 cut the title to six characters and add two full-width digits, eight
    // characters at most; a shorter title is not padded. With another note the whole title stands.
    switch (noteItem) {
    case 1:
        return accountTitle.left(6) + u"２０"_s;
    case 2:
        return accountTitle.left(6) + u"１２"_s;
    default:
        return accountTitle;
    }
}

QString cleanSenderName(const QString& typed)
{
    QString name = typed;
    name.remove(u'\r').remove(u'\n').remove(u'"').remove(u'\'');
    return name;
}

void saveSenderName(core::AppContext& context, const QString& name)
{
    context.loginIni().write(core::LoginIniKeys::SmsSendName, name);
    // The sender name is the client's: a branch or agency in support mode
    // writes the head office's row, as every login's SMS reads it from there.
    context.db().ExecuteSql(u"UPDATE dornsystem.admin_company SET sendname = ? WHERE inx = ?"_s,
                            {name, context.session().CompanyIndex});
}

std::optional<int16_t> parseMonthLimit(const QString& typed)
{
    const QString t = typed.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    if (!shared::IsDigits(t))
        return std::nullopt;
    bool ok = false;
    const int value = t.toInt(&ok);
    // A number too long for an int clears ok. One that fits an int may still exceed the int16_t
    // returned: 32767 passes, 32768 gives nothing.
    if (!ok || value > 32767)
        return std::nullopt;
    return static_cast<int16_t>(value);
}

void saveMonthLimit(Database& db, int16_t months)
{
    const core::SessionState& s = db.session();
    // The agency is tested first because an agency login can carry a branch number too; in the
    // other order its limit would go to the branch's row.
    if (s.AgencyIndex > 0) {
        db.ExecuteSql(u"UPDATE dornsystem.company_agency SET month_max = ? WHERE rootinx = ? AND aginx = ?"_s,
                      {months, s.CompanyIndex, s.AgencyIndex});
    } else if (s.BranchIndex > 0) {
        db.ExecuteSql(u"UPDATE dornsystem.company_branch SET month_max = ? WHERE perinx = ? AND brinx = ?"_s,
                      {months, s.CompanyIndex, s.BranchIndex});
    } else {
        db.ExecuteSql(u"UPDATE dornsystem.admin_company SET month_max = ? WHERE inx = ?"_s, {months, s.CompanyIndex});
    }
    db.session().MonthMax = months;
}

bool setExcelFolder(core::AppContext& context, const QString& before, const QString& now)
{
    if (now == before)
        return false;
    context.session().ExcelFolder = now;
    context.loginIni().write(core::LoginIniKeys::Excel, now);
    return true;
}

core::Result<bool> setBackupFolder(core::AppContext& context, const QString& before, const QString& now)
{
    // An unchanged path ends here, so the folder tree is not made again for it.
    if (now == before)
        return false;
    context.session().BackupFolder = now;
    context.loginIni().write(core::LoginIniKeys::FileBack, now);
    const QString login = platform::joinPath(now, context.session().LoginId);
    // The login's folder has to exist before the kind folders are made inside it. The session and
    // Login.ini already hold the new path at this point, so a failure from here on is returned
    // with the new setting kept.
    if (auto made = shared::MakeFolderIfMissing(login); !made)
        return core::Failure{made.error()};
    for (const char16_t* kind : {u"EB11", u"EB12", u"EB13", u"EB14", u"EB15", u"EB16", u"EB21", u"EB22", u"EI13"}) {
        if (auto made = shared::MakeFolderIfMissing(platform::joinPath(login, QString::fromUtf16(kind))); !made)
            return core::Failure{made.error()};
    }
    return true;
}

void setCmsProFolder(core::AppContext& context, const QString& now)
{
    // Takes no earlier value, unlike the two setters above, and so writes on each call.
    context.session().CmsProFolder = now;
    context.loginIni().write(core::LoginIniKeys::CmsPro, now);
}

} // namespace velto::settings
