/*
 * Shows the files of one kind that may be rolled back and rolls back the ticked ones. FileRollback
 * supplies the kind, the rows and the count and does the work; the window turns ticks into file
 * names and reports the result. The list is read on construction and again after a run that
 * handled or skipped files.
 */
#include "shared/ui/RollbackWindow.h"

#include "platform/MessageBox.h"
#include "platform/ui/CheckList.h"
#include "core/AppContext.h"

#include <QApplication>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace velto::shared {

RollbackWindow::RollbackWindow(core::AppContext& context, RollbackKind kind, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::WindowCloseButtonHint),
      m_context(context),
      m_rollback(context.db(), std::move(kind))
{
    // The constructor's kind was moved into m_rollback, so from here on it is read back through
    // m_rollback.
    const QString fileKind = m_rollback.kind().kind;
    // The bank files' windows are named after their kind; the card files' name theirs.
    const RollbackKind& k = m_rollback.kind();
    if (!k.windowName.isEmpty())
        setObjectName(k.windowName);
    else
        setObjectName(fileKind == u"EI13" ? u"frmEi13roolback"_s : u"frmEa"_s + fileKind.mid(2) + u"roolback"_s);
    setWindowTitle(k.caption.isEmpty() ? fileKind + u" 롤백"_s : k.caption);
    auto* layout = new QVBoxLayout(this);
    m_list = new platform::CheckList(this);
    m_list->setObjectName(u"pv1"_s);
    m_run = new QPushButton(u"선택한 파일 롤백 처리"_s, this);
    m_run->setObjectName(u"Command1"_s);
    m_close = new QPushButton(u"닫기"_s, this);
    m_close->setObjectName(u"Command2"_s);
    layout->addWidget(m_list, 1);
    layout->addWidget(m_run);
    layout->addWidget(m_close);
    // A fixed dialog: window managers offer maximise on any window that can grow.
    setFixedSize(640, 360);
    connect(m_run, &QPushButton::clicked, this, &RollbackWindow::rollBackTicked);
    connect(m_close, &QPushButton::clicked, this, &QDialog::accept);
    // Comes last because it uses both the run button and the list.
    loadRollbackList();
}

RollbackWindow::~RollbackWindow() = default;

void RollbackWindow::loadRollbackList()
{
    m_run->setEnabled(m_rollback.rollbackableCount() > 0);
    m_list->Clear();
    // The columns are laid out once; a reload after a rollback only refills the rows.
    const QList<core::GridColumn>& columns = m_rollback.kind().columns;
    if (m_list->Cols() < columns.size()) {
        for (const core::GridColumn& c : columns) {
            // The list's alignment codes: 0 left, 1 centred, 2 right.
            const int alignment = c.alignment == 4 ? 1 : c.alignment == 7 ? 2 : 0;
            // A grid alignment of 7 arrives here as 2, and one of 1 as 0.
            m_list->AddColumn(c.title, c.width, alignment);
        }
    }
    // The file name goes in as the row's key, which rollBackTicked reads back with ItemKey.
    for (const RollbackFile& file : m_rollback.loadRollbackList())
        m_list->AddRow(file.cells, file.fileName);
}

void RollbackWindow::rollBackTicked()
{
    // The close button is off while the rollback runs and on again before either way out of this
    // method.
    m_close->setEnabled(false);
    QStringList ticked;
    for (int row = 0; row < m_list->ListCount(); ++row) {
        if (m_list->Selected(row))
            ticked.append(m_list->ItemKey(row));
    }
    const RollbackRun run = m_rollback.rollBack(ticked);
    m_close->setEnabled(true);
    // No files and none skipped means nothing was ticked or handled. A run that only skipped files
    // goes on to the reload and the note.
    if (run.files == 0 && run.skipped.isEmpty()) {
        m_context.messages().show(u"롤백할 원본을 하나이상 선택 하십시오."_s);
        return;
    }
    loadRollbackList();
    if (const QString note = leftAloneText(run); !note.isEmpty())
        m_context.messages().show(note);
}

void showRollbackWindow(core::AppContext& context, const RollbackKind& kind)
{
    // With no active window the parent is null and the window stands alone. The kind is copied, so
    // the caller's stays intact.
    RollbackWindow window(context, kind, QApplication::activeWindow());
    window.exec();
}

} // namespace velto::shared
