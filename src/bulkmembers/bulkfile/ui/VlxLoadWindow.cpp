/*
 * Builds a small modal window that hands a member list over to an Excel workbook. The user picks
 * which of two numbers identifies the members, and the run button starts runExcel, which reads the
 * list from the database, writes it to disk and only then opens the workbook. A failed write or
 * open shows its error and leaves the window up for another try; an empty list or a successful
 * open closes it.
 */
#include "bulkmembers/bulkfile/ui/VlxLoadWindow.h"

#include "platform/Paths.h"
#include "core/AppContext.h"
#include "core/ui/DialogFrame.h"
#include "bulkmembers/bulkfile/BulkWorkbooks.h"
#include "bulkmembers/bulkfile/WorkbookHandOver.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace velto::bulkmembers {

VlxLoadWindow::VlxLoadWindow(core::AppContext& context, QWidget* parent) : PopupDialog(parent), m_context(context)
{
    setObjectName(u"frmVLXLoad"_s);
    setModal(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 12);
    auto* body = new QVBoxLayout;
    body->setContentsMargins(16, 8, 16, 0);
    auto* prompt = new QLabel(u"Excel에서 사용할 관리번호를 선택 하십시오."_s, this);
    prompt->setObjectName(u"Label4"_s);
    body->addWidget(prompt);
    m_byPayer = new QRadioButton(u"납부자번호"_s, this);
    m_byPayer->setObjectName(u"Option2_0"_s);
    // Both buttons have this window as parent, so Qt keeps them exclusive. One is checked from the
    // start, and runExcel needs to ask only this one.
    m_byPayer->setChecked(true);
    m_byExtKey = new QRadioButton(u"외부참조키"_s, this);
    m_byExtKey->setObjectName(u"Option2_1"_s);
    auto* options = new QHBoxLayout;
    options->addWidget(m_byPayer);
    options->addWidget(m_byExtKey);
    body->addLayout(options);
    m_run = new QPushButton(u"Excel 실행"_s, this);
    m_run->setObjectName(u"scrBTN_0"_s);
    body->addWidget(m_run);
    layout->addLayout(body);
    core::DialogFrame* strip = installFrame(QString());
    strip->titleLabel()->setObjectName(u"Label2"_s);
    strip->closeImage()->setObjectName(u"img2"_s);
    resize(340, 140);
    connect(m_run, &QPushButton::clicked, this, &VlxLoadWindow::runExcel);
}

VlxLoadWindow::~VlxLoadWindow() = default;

void VlxLoadWindow::setTitle(const QString& title)
{
    frame()->setTitle(title);
    setWindowTitle(title);
}

void VlxLoadWindow::runExcel()
{
    const core::SessionState& session = m_context.session();
    const MemberListFile list = memberListFile(m_context.db(), session, m_byPayer->isChecked());
    const core::Result<void> written =
        writeMemberListFile(platform::joinPath(session.AppFolder, u"expexcel/setting2.ini"_s), list.lines);
    if (!written) {
        m_context.messages().show(written.error());
        return;
    }
    // The file has already been written at this point, even without members; only the opening of
    // the workbook is skipped.
    if (list.members == 0) {
        m_context.messages().show(u"변경대상을 찾을 수 없습니다."_s);
        accept();
        return;
    }
    // The write must come first, because the workbook reads the file once it is open.
    const core::Result<void> opened = bulkmembers::openBulkWorkbook(
        m_context.programs(), platform::joinPath(session.AppFolder, u"expexcel/edituser.xls"_s));
    if (!opened) {
        m_context.messages().show(opened.error());
        return;
    }
    accept();
}

} // namespace velto::bulkmembers
