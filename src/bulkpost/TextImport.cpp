/*
 * Takes one text file from disk to a staged run: stamp and account title first, then the check of
 * the name, the parsing and the staging. A refusal on the way shows a box and returns a run
 * without a stamp. The last choice of key kind is kept in Login.ini by the two functions at the
 * end.
 */
#include "bulkpost/TextImport.h"

#include "platform/MessageBox.h"
#include "core/AppContext.h"
#include "core/Database.h"
#include "core/LoginIni.h"
#include "bulkpost/TextBatchScripts.h"

#include <QFile>

using namespace Qt::StringLiterals;

namespace velto::bulkpost {

TextImportRun ImportTextFile(core::Database& db, const QString& path, const QString& fileName, TextKeyKind keyKind)
{
    const platform::MessageBox messages = db.context().messages();
    TextImportRun run;
    run.fileName = fileName;
    if (fileName.isEmpty() || fileName.size() > kTextFileNameMax) {
        messages.show(u"파일명은 1자에서 60자까지 사용할 수 있습니다."_s);
        return run;
    }
    const TextRunStart start = StartTextRun(db);

    const TextNameUse use = CheckTextFileName(db, fileName);
    // A run of this name whose apply or cancel has an unknown outcome: the
    // server may still post it, so it is neither deleted nor read again.
    if (use.heldRows > 0) {
        messages.show(textBatchUnknownText(TextBatchAction::Apply));
        return run;
    }
    // Held runs are ruled out above because their rows may still be pending and would otherwise be
    // offered for deletion here.
    if (use.pendingOnly()) {
        // A read of this name that was never applied, by this PC or another.
        if (!messages.ask(u"같은 파일명으로 읽은 후 적용하지 않은 자료("_s + QString::number(use.pendingRows)
                          + u"건)가 있습니다.\n\n삭제하고 다시 읽으시겠습니까?"_s))
            return run;
        // The old rows go before the new file is opened, so they stay deleted even if that file is
        // then refused.
        DeleteAllPendingRows(db, fileName);
    } else if (!use.free()) {
        // Applied batches are listed and opened by file name alone, so a second run under the same
        // name would merge with the first.
        messages.show(u"기처리된 파일입니다.\n\n동일한 파일명을 재사용 하실 수 없습니다."_s);
        return run;
    }

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        messages.show(u"파일을 열 수 없습니다.\n\n"_s + path);
        return run;
    }
    const TextPostingRead read = ReadTextPostingFile(file.readAll(), start.accountTitle, keyKind);
    file.close();
    if (!read.ok()) {
        messages.show(read.message());
        return run;
    }
    run.counts = StageTextRun(db, read.postings, fileName, start.stamp, keyKind);
    // Set last, so staged() turns true only after the rows are written. Rows with an error text
    // count as staged too.
    run.stamp = start.stamp;
    return run;
}

TextKeyKind storedKeyKind(core::Database& db)
{
    // Any stored value other than "Y" selects the external key.
    return db.context().loginIni().read(core::LoginIniKeys::TextKeyDiv) == u"Y"_s ? TextKeyKind::PayerNumber
                                                                                  : TextKeyKind::ExternalKey;
}

void storeKeyKind(core::Database& db, TextKeyKind keyKind)
{
    (void)db.context().loginIni().write(core::LoginIniKeys::TextKeyDiv,
                                        keyKind == TextKeyKind::PayerNumber ? u"Y"_s : u"N"_s);
}

} // namespace velto::bulkpost
