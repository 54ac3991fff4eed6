#include "platform/SheetReader.h"
#include "bulkmembers/sheet/SheetReading.h"
#include "bulkmembers/sheet/SheetRules.h"
#include "fuzz/FuzzTarget.h"

using namespace Qt::StringLiterals;

namespace {

velto::bulkmembers::SheetSettings settings(const QString& transferMode, bool honoured)
{
    velto::bulkmembers::SheetSettings s;
    s.transferMode = transferMode;
    s.cashReceiptUse = 1;
    s.accountPhoneUse = honoured;
    s.applicationKindHonoured = honoured;
    s.companyName = u"벨토상사"_s;
    s.settleMethods = {{u"CMS"_s, u"무통장입금"_s, u"신용카드결제"_s}, {u"1"_s, u"2"_s, u"5"_s}};
    s.branches = {{u"본사"_s}, {u"0"_s}};
    s.passbookTitles = {{u"벨토회비"_s}, {u"0"_s}};
    s.receiptKinds = {{u"미발행"_s, u"0"_s}, {u"현금영수증"_s, u"9"_s}};
    return s;
}

} // namespace

// The bulk registration workbook is filled in by the client's staff and
// chosen from any folder. Whatever its bytes, FreeXL's read gives a table
// whose rows are as long as its title row, or nothing; and the sheet's check
// gives a grid whose every row has the header's cells (the error list, the
// sheet's cells, the row number).
VELTO_FUZZ_TARGET(sheet_xls)
{
    // The sheet reader program's faults of our code fail the run; FreeXL's stay contained.
    const velto::fuzz::ChildReports reports({u"libfreexl.so"_s});
    const QString path = velto::fuzz::scratchFile(data, size, u"신규.xls"_s);
    const std::optional<velto::platform::SheetTable> sheet = velto::platform::readSheet1(path);
    if (!sheet)
        return;
    for (const QStringList& row : sheet->rows)
        if (row.size() != sheet->titles.size())
            __builtin_trap();
    static const velto::bulkmembers::SheetSettings kinds[] = {settings(u"1"_s, false), settings(u"2"_s, true)};
    for (const velto::bulkmembers::SheetSettings& s : kinds) {
        const velto::bulkmembers::SheetReading reading =
            velto::bulkmembers::ReadRegistrationSheet(*sheet, velto::bulkmembers::SheetRules(s));
        if (!reading.message.isEmpty())
            continue;
        if (reading.rows.size() != sheet->rows.size())
            __builtin_trap();
        for (const QStringList& row : reading.rows)
            if (row.size() != reading.header.size())
                __builtin_trap();
    }
}
