#pragma once

#include "core/Database.h"
#include "channels/Gr15Lists.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <utility>

namespace velto::core {
class Database;
struct SessionState;
} // namespace velto::core

namespace velto::platform {
struct InstallSettings;
} // namespace velto::platform

namespace velto::shared {
struct ServerAnswer;
} // namespace velto::shared

namespace velto::donations {

// ---- The receipt screen's frame ----

// The receipt codes a new run is issued with and their legal texts.
struct ReceiptCode
{
    QString entry;     // "[10]특례기부금"
    QString legalText; // "「소득세법」 제34조제2항에 따른 기부금"
};
const QList<ReceiptCode>& receiptCodes();

// The default dates: the receipt date today, the period from 1 January of the
// previous month's year to the last day of the previous month.
struct IssueDates
{
    QDate from;
    QDate to;
    QDate written;
};
IssueDates openingDates(const QDate& today);

// The client's donation-receipt kind (combodata of its "기부금영수증" row in
// the "tallysheet" list); empty when it has none.
QString readDonationReceiptCode(core::Database& db);
QString noDonationReceiptCodeText();

// The social-welfare sheets are offered when the client may see resident
// numbers (ExcelIdPermit read as a number is not 0), in support mode, or when
// its company row has welfare_use "Y".
bool welfareSheetsOffered(const QString& excelIdPermit, bool supportMode, const QString& welfareUse);
QString readWelfareUse(core::Database& db);

// What "연말정산간소화" does for the current run row.
enum class YearEndCheck { Nothing, NoRuns, Before2011, UnsupportedCode, Open };
YearEndCheck checkYearEndHandOver(const QString& runNumber, qint64 runCount, const QString& writtenDay,
                                  const QString& code);
// The message of a refused hand-over and whether it carries the program's title.
QString yearEndCheckText(YearEndCheck check);

// ---- Issue ----

struct IssueChoices
{
    QDate from;
    QDate to;
    QDate written;
    bool normal = true;    // 정상
    bool cancelled = true; // 해지
    bool held = true;      // 보류
    bool byCollections = true;
    bool recreate = false;
    bool mergeMonthly = false;
    QString codeEntry; // the receipt code's entry
    QString legalBasis;
};

// n2: the ticked member states, "(1,3)"; empty when none is ticked.
QString memberStatesText(const IssueChoices& c);
// The legal basis as sent and stamped: trimmed, line breaks removed.
QString issueLegalBasis(const QString& text);
// savetxt: the code and the UTF-8 form of the entry less its first four characters.
QString savetxtOf(const QString& codeEntry);
// n4: the PC's date and time in the Korean workstation form "yyyy-MM-dd 오후 h:mm:ss".
QString workstationTime(const QDateTime& now);
// The receipt service's request (without the time stamp HttpGetText adds).
QString giftIssueUrl(const platform::InstallSettings& install, const core::SessionState& s, const QString& billCode,
                     const IssueChoices& c, const QDateTime& pcNow);

QString issueQuestion();
QString noMemberStateText();
QString emptyLegalBasisQuestion();
QString connectionFailedText();
QString zeroRunsAnswer();

// The highest run number of the client; 0 when it has none.
qint64 highestRun(core::Database& db);

// An issue is a hand-over to the receipt service, recorded while its call
// runs (shared/ScriptCalls.h) under the highest run read before it. One whose
// outcome is unknown holds every issue of the client until support has
// settled the record (the service may have taken the collections and made a
// run, or may still be at it), and the runs made after that highest run are
// listed "확인 필요" in 구분.
struct IssueOutcome
{
    QString text;
    bool serviceAnswer = false; // the service's own text, shown under the program's title
    bool reloadRuns = false;
};
// Sends the issue of the checked choices and records its answer: a complete
// answer other than the zero answer stamps the new run (stampNewRun).
IssueOutcome issueGiftRun(core::Database& db, const QString& billCode, const IssueChoices& c);
// After an answer: stamps the legal basis on the donors of the newest run when
// that run is newer than runBefore (the highest run read before the request).
// Answers whether a run was stamped.
bool stampNewRun(core::Database& db, qint64 runBefore, const QString& legalBasis);

// ---- Runs and donors ----

inline constexpr int kRunPeriod = 0;
inline constexpr int kRunWritten = 1;
inline constexpr int kRunCode = 7;
inline constexpr int kRunNumber = 9;
inline constexpr int kDonorNumber = 1;

// The run list's years: "금년" to "5년 전", "10년 전", "전체".
QStringList runYearChoices();
qint64 countGiftRuns(core::Database& db);
// The runs written from the server's year less the choice's years on, newest first.
channels::Listing ListGiftRuns(core::Database& db, int yearChoice);
QList<core::GridColumn> runColumns();

enum class DonorView { All = 0, Labels = 1, Search = 2 };

// The donor search: a Cbo_search row and a cleaned text; no field when unset.
struct DonorSearch
{
    int field = -1;
    QString text;
    bool isSet() const { return field >= 0 && !text.isEmpty(); }
};
QStringList donorSearchFields();
// The table column of a search field ("out_company" ...).
QString donorSearchColumn(int field);
// The search box's text without quotes, trimmed.
QString cleanDonorSearchText(const QString& text);

// The donors of a run in the view (the label view: only those with an address,
// two more columns), ordered by receipt number; none for a run that is not a number.
channels::Listing ListGiftDonors(core::Database& db, const QString& runNumber, DonorView view,
                                 const DonorSearch& search);
// The statement of that list and its values.
struct DonorStatement
{
    QString sql;
    core::SqlValues values;
};
DonorStatement donorListStatement(const QString& clientDb, qint64 run, DonorView view, const DonorSearch& search);
QList<core::GridColumn> donorColumns(DonorView view);

QString deleteQuestion();
// Deletes a run: un-marks the ledger lines of its period ("yy-mm-dd ~ yy-mm-dd",
// as the run list shows it), deletes the run and its donors, in one transaction.
// Nothing for a run that is not a number.
void DeleteGiftRun(core::Database& db, const QString& runNumber, const QString& period);

// The web edition's print of a run: the page and the values it takes after the
// login (already percent-encoded), the search from CP949.
QList<std::pair<QString, QByteArray>> printFields(const QString& runNumber, const DonorSearch& search);

// ---- Outputs ----
QString noSmsTargetText();
QString noLabelTargetText();
// The last column the donor export offers.
int donorExportLastColumn(int columns, DonorView view);

} // namespace velto::donations
