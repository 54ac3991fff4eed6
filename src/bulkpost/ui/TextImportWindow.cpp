/*
 * Stages a text file of postings in the database, previews the checked rows and passes an
 * error-free run on to the apply dialog. SaveFileName and SetSavetime together name the staged
 * run: openFile sets them after a successful import, and the preview, the apply dialog and the
 * deletes all take them. KeyDiv goes into the import and also picks the preview's columns. Both
 * discardRun and closeEvent delete the pending rows before they clear the two keys.
 */
#include "bulkpost/ui/TextImportWindow.h"

#include "platform/FileDialog.h"
#include "platform/MessageBox.h"
#include "platform/ui/FlexGrid.h"
#include "core/AppContext.h"
#include "core/LoginIni.h"
#include "core/Recordset.h"
#include "core/ui/GridColumns.h"
#include "core/ui/WheelHook.h"
#include "shared/WorkTables.h"
#include "bulkpost/TextBatches.h"
#include "bulkpost/TextImport.h"
#include "bulkpost/ui/TextBatchesWindow.h"
#include "bulkpost/ui/TextDialogs.h"

#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace velto::bulkpost {

TextImportWindow::TextImportWindow(core::AppContext& context, QWidget* parent) : QWidget(parent), m_context(context)
{
    setObjectName(u"frmDoc58_1"_s);
    // The controls come first because clearPreview and the wheel hook below use the grid and
    // labels made here. KeyDiv must also be read before clearPreview, which picks the columns by
    // it.
    buildControls();
    SaveFileName.clear();
    SetSavetime.clear();
    KeyDiv = storedKeyKind(m_context.db());
    // The run list makes the staging table on opening; reached by another road, so does this window.
    (void)shared::EnsureWorkTable(m_context.db(), shared::WorkTableKind::TextImport);
    OptimizeTextTable(m_context.db());
    clearPreview();
    m_context.wheelHook().followActivation(this);
    m_context.wheelHook().follow(m_preview);
}

TextImportWindow::~TextImportWindow() = default;

void TextImportWindow::buildControls()
{
    auto* path = new QLabel(u"▶ 부가서비스 > TEXT 매출수금 일괄등록"_s, this);
    path->setObjectName(u"Label1"_s);

    auto* fileRow = new QHBoxLayout;
    m_path = new QLineEdit(this);
    m_path->setObjectName(u"inidta_0"_s);
    m_path->setReadOnly(true);
    m_open = new QToolButton(this);
    m_open->setObjectName(u"txtopen"_s);
    m_open->setText(u"TEXT화일 열기"_s);
    m_apply = new QPushButton(u"적용하기"_s, this);
    m_apply->setObjectName(u"scrmenu"_s);
    // Stays off until openFile has staged a run without errors; discardRun switches it off again.
    m_apply->setEnabled(false);
    m_rowCount = new QLabel(u"0 건"_s, this);
    m_rowCount->setObjectName(u"rtnSearch"_s);
    fileRow->addWidget(new QLabel(u"화일명"_s, this));
    fileRow->addWidget(m_path, 1);
    fileRow->addWidget(m_open);
    fileRow->addWidget(m_rowCount);
    fileRow->addWidget(m_apply);

    m_preview = new platform::FlexGrid(this);
    m_preview->setObjectName(u"MSH1"_s);

    // The help panel: the file's two forms, the rules and the counts.
    auto* help = new QVBoxLayout;
    help->addWidget(new QLabel(u"1. 화일작성 예제"_s, this));
    help->addWidget(
        new QLabel(u"- 일반형식 (매출,수금액 등록)\n   매출,105,500,06-09-20\n   수금,105,500,06-09-25"_s, this));
    help->addWidget(new QLabel(
        u"- 품목수량 등록형식\n   매출,105,500,06-09-20,9월이용료,,1\n   수금,105,500,06-09-25,9월이용료,,1"_s, this));
    const QString helpTexts[] = {
        u"① 매출,수금 구분\n② 납부자번호 또는 외부참조키\n③ 단가 \n④ 매출일자, 수금일자\n⑤ 품목명\n⑥ 규격\n⑦ 수량"_s,
        u"※ 형식A인 경우 품목명,규격,수량 자동등록 됨\n※ 텍스트 일괄등록은 월1회 규정이 적용 되지\n   않습니다.\n"
        u"※ Text 화일열기시에 납부자번호,외부참조키\n   구분을 반드시 확인하십시요."_s,
        u"※ 처리순서는 위부터 순차적으로 처리됩니다."_s,
    };
    for (int i = 0; i < 3; ++i) {
        auto* box = new QPlainTextEdit(helpTexts[i], this);
        box->setObjectName(u"Text1_"_s + QString::number(i));
        box->setReadOnly(true);
        box->setMaximumHeight(i == 0 ? 130 : i == 1 ? 90 : 36);
        help->addWidget(box);
    }
    help->addWidget(new QLabel(u"처리결과"_s, this));
    m_counts = new QLabel(this);
    m_counts->setObjectName(u"Label8"_s);
    m_blocked = new QLabel(u"적용불가"_s, this);
    m_blocked->setObjectName(u"Label9"_s);
    m_blocked->setStyleSheet(u"color: red; font-weight: bold"_s);
    m_extKeyNote = new QLabel(u"※ 외부참조키 기준일 경우 중복등록된 모든 고객의 원장에 추가됩니다."_s, this);
    m_extKeyNote->setObjectName(u"Label10"_s);
    m_extKeyNote->setWordWrap(true);
    help->addWidget(m_counts);
    help->addWidget(m_blocked);
    help->addWidget(m_extKeyNote);
    help->addStretch();
    auto* helpPanel = new QWidget(this);
    helpPanel->setObjectName(u"rightView"_s);
    helpPanel->setLayout(help);
    helpPanel->setFixedWidth(300);
    m_blocked->hide();
    m_extKeyNote->hide();

    auto* body = new QHBoxLayout;
    body->addWidget(m_preview, 1);
    body->addWidget(helpPanel);

    // The wait panel is in no layout: openFile lays it over the preview by copying the grid's
    // geometry.
    m_wait = new QFrame(this);
    m_wait->setObjectName(u"span1"_s);
    m_wait->setFrameShape(QFrame::StyledPanel);
    m_wait->setAutoFillBackground(true);
    auto* waitLayout = new QVBoxLayout(m_wait);
    waitLayout->addWidget(new QLabel(u"TEXT화일을 읽고 있습니다. 잠시만 기다려 주십시오."_s, m_wait), 0,
                          Qt::AlignCenter);
    m_wait->hide();

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(path);
    layout->addLayout(fileRow);
    layout->addLayout(body, 1);

    connect(m_open, &QToolButton::clicked, this, &TextImportWindow::openFile);
    connect(m_apply, &QPushButton::clicked, this, &TextImportWindow::applyRun);
}

// Fills the grid from an empty recordset, with the columns of the current KeyDiv, and resets the
// counts. It touches neither the run's keys nor the apply button; discardRun handles those.
void TextImportWindow::clearPreview()
{
    core::fillGrid(*m_preview, core::Recordset(), textPreviewColumns(KeyDiv));
    m_rowCount->setText(u"0 건"_s);
    m_counts->clear();
    m_blocked->hide();
}

void TextImportWindow::discardRun()
{
    // The delete needs both keys, so it has to come before they are cleared; the other way round
    // the staged rows could no longer be named. The preview is left alone, so openFile calls
    // clearPreview on the paths that end without a new run.
    DeletePendingRows(m_context.db(), SaveFileName, SetSavetime);
    SetSavetime.clear();
    SaveFileName.clear();
    m_path->clear();
    m_apply->setEnabled(false);
}

void TextImportWindow::openFile()
{
    // The former run goes before the dialog opens, so cancelling the choice also leaves the window
    // without a run.
    discardRun();
    platform::FileDialogRequest request;
    request.folder = core::SystemDriveRoot(m_context.install());
    request.title = u"VeltoCMS 일괄등록/변경 파일 열기"_s;
    request.filter = u"TEXT 파일(*.txt)|*.txt"_s;
    request.fileName = u"*.txt"_s;
    const QString chosen = m_context.fileDialogs().openFile(request);
    if (chosen.isEmpty()) {
        clearPreview();
        return;
    }
    const platform::MessageBox messages = m_context.messages();
    if (!isTextPostingFileName(chosen)) {
        messages.show(u"VeltoCMS 일괄등록/변경 파일(*.txt)을 선택 하십시오."_s);
        clearPreview();
        return;
    }
    m_path->setText(chosen);
    m_wait->setGeometry(m_preview->geometry());
    m_wait->show();
    m_wait->raise();
    // repaint draws the panel at once instead of waiting for the event loop; the panel then stays
    // up through the key dialog and the import.
    m_wait->repaint();

    KeyKindDialog dialog(m_context, KeyDiv, this);
    dialog.exec();
    KeyDiv = dialog.keyKind();
    // On None nothing has been imported yet. KeyDiv goes back to the stored kind because
    // clearPreview and the next key dialog both start from it.
    if (KeyDiv == TextKeyKind::None) {
        m_wait->hide();
        m_path->clear();
        KeyDiv = storedKeyKind(m_context.db());
        clearPreview();
        return;
    }
    const QString fileName = textRunFileName(chosen);
    const TextImportRun run = ImportTextFile(m_context.db(), chosen, fileName, KeyDiv);
    m_wait->hide();
    m_extKeyNote->setVisible(KeyDiv == TextKeyKind::ExternalKey);
    // Without staged rows SaveFileName and SetSavetime stay empty, as discardRun left them.
    if (!run.staged()) {
        m_path->clear();
        clearPreview();
        return;
    }
    SaveFileName = run.fileName;
    SetSavetime = run.stamp;
    // A single faulty row blocks the whole run: with 120 rows and 3 errors the button stays off,
    // the red note shows and the label reads 전체 120건중 3오류.
    m_apply->setEnabled(run.counts.errors == 0);
    m_blocked->setVisible(run.counts.errors != 0);
    m_counts->setText(u"전체 "_s + QString::number(run.counts.rows) + u"건중 "_s + QString::number(run.counts.errors)
                      + u"오류 "_s);
    m_rowCount->setText(QString::number(run.counts.rows) + u" 건"_s);
    core::Recordset rs;
    loadTextPreview(m_context.db(), SaveFileName, SetSavetime, KeyDiv, rs);
    core::fillGrid(*m_preview, rs, textPreviewColumns(KeyDiv));
    m_preview->setRow(1);
}

// The dialog's outcome is not read here. Whatever it was, the batch list is reloaded if it is open
// and this window closes, so the run cannot be applied from here a second time.
void TextImportWindow::applyRun()
{
    TextBatchDialog dialog(m_context, TextBatchAction::Apply, SetSavetime, SaveFileName, this);
    dialog.run();
    if (m_opener) {
        if (auto* batches = dynamic_cast<TextBatchesWindow*>(m_opener->findOpen(core::ScreenId::TextSalesCollection)))
            batches->ListdataLoad();
    }
    // Closing deletes what the server did not take.
    if (auto* frame = parentWidget(); frame && frame->inherits("QMdiSubWindow"))
        frame->close();
    else
        close();
}

// Qt passes the close of an MDI frame on to the widget inside, so this cleanup runs whether
// applyRun closes the frame or the window itself.
void TextImportWindow::closeEvent(QCloseEvent* event)
{
    DeletePendingRows(m_context.db(), SaveFileName, SetSavetime);
    SaveFileName.clear();
    SetSavetime.clear();
    QWidget::closeEvent(event);
}

} // namespace velto::bulkpost
