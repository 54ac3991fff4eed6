#include "card/CmemList.h"
#include "card/CpayList.h"
#include "channels/Gr15Lists.h"
#include "channels/PhoneBillLists.h"
#include "kftcfiles/eb13/Eb13List.h"
#include "kftcfiles/ei13/Ei13List.h"
#include "kftcfiles/withdrawal/Eb21List.h"
#include "reports/CmsReport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <span>

using namespace velto;

namespace {

// A list whose export writes the columns named beside its column set.
struct ListExport
{
    const char* list;
    int shown; // the columns of its grid
    std::span<const int> exported;
    std::span<const int> leftOut;
};

int count(std::span<const int> columns, int column)
{
    return static_cast<int>(std::ranges::count(columns, column));
}

} // namespace

// A column added to a list must say whether its export writes it: a column
// in neither set would be left out of the export without a word.
TEST(ListExportColumnsTest, EveryShownColumnIsExportedOrNamedAsLeftOut)
{
    namespace k = kftcfiles;
    namespace ch = channels;
    const ListExport lists[] = {
        {"EB21 files", static_cast<int>(k::eb21FileColumns().size()), k::Eb21Column::kExported,
         k::Eb21Column::kLeftOut},
        {"EB13 files", static_cast<int>(k::eb13FileColumns().size()), k::Eb13Column::kExported,
         k::Eb13Column::kLeftOut},
        {"EI13 files", static_cast<int>(k::ei13FileColumns().size()), k::Ei13Column::kExported,
         k::Ei13Column::kLeftOut},
        {"GR15 files", ch::Gr15FileColumn::Count, ch::Gr15FileColumn::kExported, ch::Gr15FileColumn::kLeftOut},
        {"PHN13 files", ch::Phn13Column::Count, ch::Phn13Column::kExported, ch::Phn13Column::kLeftOut},
        {"PHN21 files", ch::Phn21Column::Count, ch::Phn21Column::kExported, ch::Phn21Column::kLeftOut},
        {"CMEM files", card::CmemColumn::Count, card::CmemColumn::kExported, card::CmemColumn::kLeftOut},
        {"CPAY files", card::CpayColumn::Count, card::CpayColumn::kExported, card::CpayColumn::kLeftOut},
        {"CMS report files", reports::CmsFileColumn::Count, reports::CmsFileColumn::kExported,
         reports::CmsFileColumn::kLeftOut},
    };
    for (const ListExport& l : lists) {
        for (int column = 0; column < l.shown; ++column) {
            const int exported = count(l.exported, column);
            const int leftOut = count(l.leftOut, column);
            EXPECT_EQ(exported + leftOut, 1) << l.list << ", column " << column << ": exported " << exported
                                             << " times, named as left out " << leftOut << " times";
        }
        EXPECT_EQ(static_cast<int>(l.exported.size() + l.leftOut.size()), l.shown)
            << l.list << ": every named column is one the list shows";
        // People and other programs read the files by the list's own order.
        EXPECT_TRUE(std::ranges::is_sorted(l.exported)) << l.list << ": exported in the list's order";
    }
}
