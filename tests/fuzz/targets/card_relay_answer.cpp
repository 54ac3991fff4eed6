#include "platform/Cp949.h"
#include "card/CardRelay.h"
#include "fuzz/FuzzTarget.h"
#include "transfer/RelayLists.h"
#include "transfer/RelayQueue.h"

using namespace Qt::StringLiterals;
using namespace velto::card;

namespace {

// Every record the card relay reads is exactly its layout's bytes long.
void expectLength(const QString& record, const velto::transfer::RecordLayout& layout)
{
    if (velto::platform::Cp949::encode(record).size() != velto::transfer::recordLength(layout))
        __builtin_trap();
}

} // namespace

// The card files' rows (cdmem_detail, cdpay_detail, the company's cms_set and
// the merchant's login) hold what the card screens and other PCs wrote.
// Fields of the input, separated by 0x01, stand for the columns read: the
// statement style is a digit, the statement suffix two characters, and every
// S, H, D and T record keeps its 288 bytes.
VELTO_FUZZ_TARGET(card_relay_answer)
{
    const QStringList f = velto::platform::Cp949::decode(velto::fuzz::bytes(data, size)).split(u'\x01');
    const auto at = [&f](int i) { return f.value(i); };

    const int style = cardStatementStyle(at(0));
    if (style < 0 || style > 9 || statementSuffix(at(1)).size() != 2)
        __builtin_trap();
    const QString fileName = at(2);
    (void)velto::transfer::relayFileDate(fileName);
    const bool mem = fileName.startsWith(u"CMEM"_s);
    const CardMerchant merchant{at(3), at(4)};
    const qint64 count = velto::transfer::shownNumber(at(5));
    const qint64 amount = velto::transfer::shownNumber(at(6));

    expectLength(cardStartRecord(merchant, fileName), cardStartLayout());
    for (const QChar kind : {u'H', u'T'})
        expectLength(cardHeaderRecord(kind, merchant.id, fileName, count, amount),
                     mem ? cardMemHeaderLayout() : cardPayHeaderLayout());
    const CardMemLine memLine{at(7), at(8), at(9), at(10), at(11), at(12), at(13), at(14), at(15)};
    expectLength(cardMemDetailRecord(merchant.id, memLine), cardMemDetailLayout());
    const CardPayLine payLine{at(7), at(16), at(9), at(10), at(1), at(17), at(18), at(19)};
    expectLength(cardPayDetailRecord(merchant.id, payLine, style), cardPayDetailLayout());
}
