#include "platform/Cp949.h"
#include "fuzz/FuzzTarget.h"
#include "print/HandOffFile.h"
#include "print/PageLayout.h"

using namespace Qt::StringLiterals;

namespace {

// Counts the pages as the print program's painter receives them.
class CountingSink final : public velto::print::PageSink
{
public:
    void addPage(const velto::print::Page& page) override
    {
        ++received;
        if (page.number != received)
            __builtin_trap();
        count = page.count;
    }
    int received = 0;
    int count = 0;
};

} // namespace

// prnlist.prn is written by the printing screens, but it lies in the program
// folder where anything may overwrite it. The first byte picks the template the
// print program was started with; the rest is the file. Whatever the file
// says, the reader answers a document or a refusal, and a document lays out
// into exactly the pages the layout announced, numbered from 1.
VELTO_FUZZ_TARGET(print_handoff)
{
    if (size == 0)
        return;
    const int templateNumber = data[0] % 12;
    const QByteArray file = velto::fuzz::bytes(data + 1, size - 1);
    const velto::core::Result<velto::print::PrintDocument> document = velto::print::readHandOff(file, templateNumber);
    if (document) {
        (void)velto::print::problemNotice(*document);
        (void)velto::print::paperFor(*document);
        CountingSink sink;
        const int pages = velto::print::layOut(*document, sink);
        if (pages != sink.received || (pages > 0 && sink.count != pages))
            __builtin_trap();
    }

    // What a writer hands over splits back into the same cells: no typed text
    // moves a value to another cell.
    const QStringList values = velto::platform::Cp949::decode(file).split(u'\x01');
    QStringList cleaned;
    for (const QString& value : values)
        cleaned.append(velto::print::cellText(value));
    if (velto::print::splitCells(velto::print::joinCells(values)) != cleaned)
        __builtin_trap();
}
