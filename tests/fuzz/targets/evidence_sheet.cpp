#include "platform/SheetReader.h"
#include "fuzz/FuzzTarget.h"
#include "members/registration/AgreementBulk.h"

using namespace Qt::StringLiterals;

// The evidence workbook names each new member's agreement file; the client's
// staff write it. Its read answers the titles and three cells of every row,
// one entry per row FreeXL gives, or the format refusal.
VELTO_FUZZ_TARGET(evidence_sheet)
{
    // The sheet reader program's faults of our code fail the run; FreeXL's stay contained.
    const velto::fuzz::ChildReports reports({u"libfreexl.so"_s});
    const QString path = velto::fuzz::scratchFile(data, size, u"agree.xls"_s);
    const velto::core::Result<velto::members::AgreementSheet> sheet = velto::members::readSheetFile(path);
    if (!sheet)
        return;
    const std::optional<velto::platform::SheetTable> table = velto::platform::readSheet1(path);
    if (!table || table->rows.size() != sheet->rows.size())
        __builtin_trap();
    for (const velto::members::SheetCells& cells : sheet->rows)
        if (cells.keyBlank != cells.text[0].isEmpty())
            __builtin_trap();
}
