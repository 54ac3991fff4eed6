/*
 * Builds an Excel workbook from an archived EB11 file while a progress window follows the records.
 * The folders come first, then the whole file is read into memory, makeEb11Workbook turns its
 * bytes into the workbook's text, and the output is written last. The progress window belongs to
 * the call and is hidden before the closing question; the yields between the steps give it turns
 * to repaint.
 */
#include "transfer/ui/Eb11ToExcel.h"

#include "platform/Cp949.h"
#include "platform/MessageBox.h"
#include "platform/Paths.h"
#include "platform/ui/UiYield.h"
#include "core/AppContext.h"
#include "core/Clock.h"
#include "core/SessionState.h"
#include "shared/FileOps.h"
#include "export/GridExport.h"
#include "export/ui/ExportProgressWindow.h"
#include "transfer/Eb11Workbook.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QSaveFile>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace velto::transfer {

bool EB11toExcel(core::AppContext& context, const QString& path, const QString& title, QWidget* parent)
{
    const core::SessionState& session = context.session();
    const QString folder = platform::joinPath(session.ExcelFolder, u"excel"_s);
    if (!shared::MakeFolderIfMissing(session.ExcelFolder).ok() || !shared::MakeFolderIfMissing(folder).ok())
        return false;
    const QString output =
        platform::joinPath(folder, title + u'_' + exporting::exportTimeStamp(context.clock().pcNow()) + u".xls"_s);

    const platform::UiYield yield({});
    exporting::ExportProgressWindow progress(parent);
    progress.fileLabel()->setText(u"Excel 파일을 생성하고 있습니다."_s);
    progress.show();
    yield();

    QFile in(path);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = in.readAll();
    in.close();
    progress.fileLabel()->setText(output);
    // Records are 120 bytes, so a file of 1200 bytes gives a count of 10, a bar running from 0 to
    // 9 and a caption total of 8.
    const int count = static_cast<int>(bytes.size() / 120);
    progress.progressBar()->setRange(0, std::max(0, count - 1));
    const QString counting = u"정보를 엑셀 변환중 입니다. ("_s + QString::number(count - 2) + u',';
    progress.counterLabel()->setText(counting + u"0)"_s);
    yield();

    const Eb11Workbook book =
        makeEb11Workbook(context.db(), bytes, path.right(8), session.OrgCode, [&](int record, int written) {
            // QProgressBar ignores a value outside its range, so the record number is capped to
            // keep the bar moving to its end.
            progress.progressBar()->setValue(std::min(record, progress.progressBar()->maximum()));
            progress.counterLabel()->setText(counting + QString::number(written) + u')');
            yield();
        });
    if (!book.failure.isEmpty()) {
        progress.hide();
        context.messages().show(book.failure);
        return false;
    }
    QSaveFile file(output);
    const QByteArray text = platform::Cp949::encode(book.text);
    // QSaveFile puts the output in place only at commit, so a failed or short write leaves no
    // partial workbook under the final name.
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit())
        return false;
    progress.hide();
    if (context.messages().ask(eb11WorkbookDoneQuestion(book.total, book.written)))
        context.openInDefaultProgram(output);
    yield();
    if (!session.AppFolder.isEmpty())
        QDir::setCurrent(session.AppFolder);
    return true;
}

} // namespace velto::transfer
