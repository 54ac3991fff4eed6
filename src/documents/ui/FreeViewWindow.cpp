/*
 * Edits four texts in four boxes and either previews or stores them. The constructor fills the
 * boxes from the database or the defaults; preview and apply both read them back through
 * cleanedLines, so a preview shows the same text that apply would store. Box, caption and line
 * share one index from 0 to 3, which ties a refused line to its caption and its box. Only apply
 * writes to the database.
 */
#include "documents/ui/FreeViewWindow.h"

#include "platform/MessageBox.h"
#include "core/AppContext.h"
#include "core/Clock.h"
#include "core/Database.h"
#include "core/SessionState.h"
#include "core/ui/BoxLimit.h"
#include "shared/OperatorPages.h"
#include "shared/TitleDialogs.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWebEngineView>

using namespace Qt::StringLiterals;

namespace velto::documents {

// previewBrowser is not owned: it is held in a QPointer, which turns null if the browser is
// destroyed while the dialog is open.
FreeViewWindow::FreeViewWindow(core::AppContext& context, QWebEngineView* previewBrowser, QWidget* parent)
    : PopupDialog(parent), m_context(context), m_db(context.db()), m_previewBrowser(previewBrowser)
{
    setObjectName(u"frmFreeView"_s);
    setModal(true);
    resize(560, 420);

    const QStringList labels = {u"① 청구서 명"_s, u"② 적용문구"_s, u"③ 적용문구"_s, u"④ 공지사항"_s};
    const QList<int> heights = {28, 44, 44, 96};
    auto* grid = new QGridLayout;
    grid->setContentsMargins(10, 10, 10, 4);
    // The inner layouts set their own spacing: they would take the outer layout's 0,
    // which keeps the title strip flush, and glue the captions, boxes and buttons together.
    grid->setSpacing(6);
    // The order of creation fixes the index: m_boxes[i], labels[i] and stored line i belong
    // together, so a new line must be added at the same place in each list.
    for (int i = 0; i < 4; ++i) {
        auto* box = new QPlainTextEdit(this);
        box->setObjectName(u"SvTxt_"_s + QString::number(i));
        // Tab moves on to the next box; otherwise it would put a tab character into the text.
        box->setTabChangesFocus(true);
        box->setMinimumHeight(heights[i]);
        core::limitBox(box, shared::kBillLineColumn);
        grid->addWidget(new QLabel(labels[i], this), i, 0, Qt::AlignTop);
        grid->addWidget(box, i, 1);
        m_boxes.append(box);
    }
    // Kept for apply, which names the refused line by its caption.
    m_captions = labels;
    auto* note = new QLabel(u"※ 도장이미지는 세금계산서 프로그램에 등록하신 이미지를 사용합니다."_s, this);
    note->setWordWrap(true);

    m_previewButton = new QPushButton(u"미리보기"_s, this);
    m_previewButton->setObjectName(u"scrBTN_0"_s);
    m_applyButton = new QPushButton(u"적용"_s, this);
    m_applyButton->setObjectName(u"scrBTN_1"_s);
    // Enter can press an auto-default button of a dialog, which here would preview or store by
    // accident.
    for (QPushButton* b : {m_previewButton, m_applyButton})
        b->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(10, 4, 10, 10);
    buttons->setSpacing(6);
    buttons->addStretch(1);
    buttons->addWidget(m_previewButton);
    buttons->addWidget(m_applyButton);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);
    layout->addLayout(grid, 1);
    auto* noteRow = new QHBoxLayout;
    noteRow->setContentsMargins(10, 0, 10, 0);
    noteRow->addWidget(note);
    layout->addLayout(noteRow);
    layout->addLayout(buttons);
    installFrame(u"청구서 내용 설정"_s);

    connect(m_previewButton, &QPushButton::clicked, this, &FreeViewWindow::preview);
    connect(m_applyButton, &QPushButton::clicked, this, &FreeViewWindow::apply);

    // The defaults replace the stored lines as a whole, only when reading gives none. They do not
    // fill single gaps.
    const QStringList lines =
        shared::ReadBillLines(m_db, m_db.session().CompanyIndex).value_or(shared::defaultBillLines());
    // value(i) gives an empty text for a list shorter than four, where operator[] would be out of
    // range.
    for (int i = 0; i < 4; ++i)
        m_boxes[i]->setPlainText(lines.value(i));
}

// Returns cleaned copies in box order; the boxes keep what the user typed.
QStringList FreeViewWindow::cleanedLines() const
{
    QStringList lines;
    for (const QPlainTextEdit* box : m_boxes)
        lines.append(shared::cleanBillText(box->toPlainText()));
    return lines;
}

// Works on unsaved text and does not check its length; that check belongs to apply.
void FreeViewWindow::preview()
{
    const QString url = shared::billPreviewUrl(m_context.install(), m_db.session().CompanyIndex,
                                               m_context.clock().pcToday(), cleanedLines());
    // Without the main window's browser the preview opens in the default one.
    if (m_previewBrowser)
        m_previewBrowser->setUrl(QUrl(url));
    else
        m_context.openInDefaultProgram(url);
    Q_EMIT previewOpened(url);
}

// All lines are checked before anything is stored, so one line that is too long leaves the stored
// lines untouched. The dialog stays open after success, ready for further changes.
void FreeViewWindow::apply()
{
    const QStringList lines = cleanedLines();
    // A line is counted as it is stored: a line break takes the marker's bytes.
    for (int i = 0; i < lines.size(); ++i) {
        if (const core::Result<void> fits = core::checkColumn(m_captions.value(i), lines[i], shared::kBillLineColumn);
            !fits) {
            m_context.messages().show(fits.error());
            // The cursor goes to the first line that failed; later lines are not checked until the
            // next try.
            m_boxes[i]->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    shared::SaveBillLines(m_db, m_db.session().CompanyIndex, lines);
    m_context.messages().show(u"정상 적용하였습니다."_s);
}

} // namespace velto::documents
