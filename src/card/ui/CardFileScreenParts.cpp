/*
 * Builds the shared file screen in its card form, fills its two grids and wires its export and
 * rollback controls. The controls come from buildCardFileScreen and are passed to the other
 * functions, which keep no state of their own. The connected handlers read the current row and the
 * merchant id when clicked, so they follow later changes of the list or session.
 */
#include "card/ui/CardFileScreenParts.h"

#include "platform/ui/FlexGrid.h"
#include "core/AppContext.h"
#include "core/Database.h"
#include "core/SessionState.h"
#include "core/ui/GridColumns.h"
#include "core/ui/ScreenRoles.h"
#include "shared/ui/RollbackPasswordDialog.h"
#include "export/ui/ExportGridToExcel.h"
#include "channels/Gr15Lists.h"

#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace velto::card {

namespace {

bool cardMerchant(core::AppContext& context)
{
    return !context.db().session().CardMerchantId.isEmpty();
}

} // namespace

shared::FileScreenControls buildCardFileScreen(QWidget* screen, const shared::FileScreenTexts& texts)
{
    shared::FileScreenControls ui = shared::buildFileScreen(screen, texts);
    // The first button becomes the detail's export and is the one connectCardExports connects; the
    // second has no use here and is hidden.
    ui.detailButtons[0]->setObjectName(u"imgSubmnu2"_s);
    ui.detailButtons[1]->hide();
    return ui;
}

bool showCardFiles(const shared::FileScreenControls& ui, const channels::Listing& list, qint64 files)
{
    core::fillGrid(*ui.files, list.rs, list.columns);
    ui.files->setRow(1);
    // The number shown is the caller's count, not the rows of the grid, so both must come from the
    // same period.
    ui.count->setText(QString::number(files) + u" 건 "_s);
    // Without files the detail would still hold the lines of the file shown before, so it is
    // emptied.
    if (files < 1) {
        shared::clearFileDetail(ui);
        return false;
    }
    return true;
}

void showCardDetail(const shared::FileScreenControls& ui, const QString& heading, const channels::Listing& lines)
{
    ui.heading->setText(heading);
    core::fillGrid(*ui.detail, lines.rs, lines.columns);
    ui.detail->setRow(1);
    ui.count2->setText(lines.countText());
}

void connectCardExports(core::AppContext& context, QWidget* screen, const shared::FileScreenControls& ui,
                        const QString& listName, std::span<const int> exported, int fileNameColumn)
{
    // The grid pointers are copied out because the handlers run long after ui, a reference, may be
    // gone. The span is copied only as a view: the array behind exported must outlive the
    // connection, as a constant such as kExported does. The context is held by reference and must
    // outlive it too.
    platform::FlexGrid* files = ui.files;
    platform::FlexGrid* detail = ui.detail;
    QObject::connect(ui.exportFiles, &QToolButton::clicked, screen, [&context, files, listName, exported] {
        if (!cardMerchant(context))
            return;
        exporting::ExportGridToExcel(context, *files, listName, exported, false);
    });
    QObject::connect(ui.detailButtons[0], &QToolButton::clicked, screen, [&context, files, detail, fileNameColumn] {
        if (!cardMerchant(context))
            return;
        // The row is read at the click. Below 1 no file is current, and the export gets an empty
        // name.
        const int row = files->Row();
        exporting::ExportGridToExcel(context, *detail, row >= 1 ? files->TextMatrix(row, fileNameColumn) : QString(),
                                     detail->Cols() - 1, false);
    });
}

void connectCardRollback(core::AppContext& context, QWidget* screen, const shared::FileScreenControls& ui,
                         const std::function<core::ScreenOpener*()>& opener, core::ScreenId rollback,
                         const std::function<void()>& reload)
{
    // The opener is asked at each use, not at connection time. When it returns null no screen
    // opens, but the list is still reloaded.
    const auto openRollback = [opener, rollback, reload] {
        if (core::ScreenOpener* screens = opener())
            screens->run(rollback);
        reload();
    };
    QObject::connect(ui.rollback, &QPushButton::clicked, screen, openRollback);
    QObject::connect(ui.rollbackShortcut, &QShortcut::activated, screen, [&context, screen, openRollback] {
        // A refused password ends here, before both the rollback screen and the reload.
        if (!shared::askRollbackPassword(context, screen))
            return;
        openRollback();
    });
}

} // namespace velto::card
