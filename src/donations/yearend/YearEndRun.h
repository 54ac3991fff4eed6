#pragma once

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

namespace velto::core {
class Database;
} // namespace velto::core

namespace velto::donations {

// The run a year-end screen is made for: its receipt date and receipt code.
struct YearEndRun
{
    QString repDay; // giftbill.rep_day, yyyymmdd
    QString code;   // giftbill.b1, as stored
};

// The run row of that run number; nothing when there is none.
std::optional<YearEndRun> ReadYearEndRun(core::Database& db, const QString& runNumber);

// The receipt codes the year-end files are made for: "10", "20", "30", "31",
// "40", "41" and "42", compared as stored ("10 " is refused).
bool yearEndCodeAccepted(const QString& code);
inline constexpr char16_t kYearEndNoRun[] = u"해당일자에 연말정산간소화 소득공제파일을 생성 할 수 없습니다.";
inline constexpr char16_t kYearEndCodeRefused[] =
    u"지원하지 않는 기부금영수증 코드입니다. 도른CMS(1600-0000)로 문의주시기 바랍니다.";

// The file date of a run: the date of its rep_day (yyyymmdd); invalid when the text is no date.
QDate yearEndFileDate(const QString& repDay);

// The run number bound into the statements: the digits as a number, so that
// "0000000012" and 12 select the same run.
QVariant runKey(const QString& runNumber);

// One entry of the legal-basis code list: dr_law_code with its dr_inx.
struct LegalCodeEntry
{
    QString code;
    qint64 key = 0;
};
// The catalogue's codes in the order the database returns them.
QList<LegalCodeEntry> ReadLegalCodes(core::Database& db);

// The kinds of file the year-end screen makes.
enum class YearEndFileKind : int { YearEndForm = 0, EReceiptForm = 1, KeepCopy = 2 };
QStringList yearEndFileKinds();

// The refusals and the confirmation of the make-file command.
inline constexpr char16_t kYearEndNoneTicked[] = u"선택된 고객이 없습니다.";
QString yearEndNoCodeText();
QString yearEndConfirmText(YearEndFileKind kind, qint64 ticked);

// CreateGiftScratch: the client's scratch table of the year-end form,
// giftbill_l01, when it does not exist.
void CreateGiftScratch(core::Database& db);

} // namespace velto::donations
