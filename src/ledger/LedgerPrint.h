#pragma once

#include "core/Result.h"
#include "shared/WorkLogPrint.h"
#include "print/HandOffFile.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <optional>
#include <utility>

namespace velto::core {
class Database;
struct SessionState;
} // namespace velto::core

namespace velto::ledger {

inline constexpr int kLedgerTemplate = 7;
inline constexpr int kWorkLogTemplate = 8;

// The ledger export: the file's title and the heading above its table. It
// offers the list's columns up to its column count minus 3 (0 to 7).
inline constexpr char16_t kLedgerExportTitle[] = u"원장정보";
inline constexpr char16_t kLedgerExportHeading[] = u"매 출 / 수 금";

// What the ledger print takes from the card window.
struct LedgerPrintInput
{
    QString header;                // the ledger's title line (userinfo), as shown
    QString customerName;          // the card's customer name
    std::array<QString, 6> totals; // the six total boxes, as shown
    QStringList columnTitles;      // the list's titles; columns 0 to 7 are printed
    QList<QStringList> rows;       // the list's rows in its order
};

// The ledger print file (template 7): the title without its first character,
// "[M]합계" with the totals, "[M]원장 내역" with the titles and one line per
// row, the last cell of a row without "[S]". An empty list is refused with
// "인쇄할 데이타가 없습니다.".
core::Result<print::HandOff> ledgerHandOff(const QString& company, const LedgerPrintInput& input);

// A box's text in a print format: read as a number (separators allowed) and
// written "#,0" (decimals 0) or "#,0.0" (decimals 1); an empty text stays
// empty and a text that is no number stays as it is.
QString printFigure(const QString& text, int decimals);

// Nothing-found is answered when the member row is gone.
core::Result<shared::WorkLogMember> ReadWorkLogMember(core::Database& db, const QString& memberKey);

// The texts the work-log print shows for the branch and agency choosers: those
// of the schedule search screen when it is open (openScreen), else what it
// would show on opening: head office "전체"/"전체", a branch its name and
// "전체", an agency its branch's and its own name. The screen is never loaded
// for them.
std::pair<QString, QString> ReadChooserTexts(core::Database& db,
                                             const std::optional<std::pair<QString, QString>>& openScreen = {});

// The six captions of the client fields from the session's member column titles.
std::array<QString, 6> clientCaptions(const core::SessionState& session);

// The work-log print file (template 8): captions, extra titles, the 35 member
// cells, then the first 20 entries with the key cell open-ended.
print::HandOff workLogHandOff(const QString& company, const shared::WorkLogPrint& input);

} // namespace velto::ledger
