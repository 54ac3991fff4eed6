/*
 * Builds the controls of a collection report screen and watches its inputs for changes that make
 * the shown results stale. buildCollectionControls() creates the widgets and stores the kind box,
 * the organisation boxes and the pickers in CollectionFilters, whose start() then fills and
 * connects them. After a search the screen stores the inputs' texts, and a later change to another
 * text calls the screen's clearing function. The remaining functions turn the boxes into a query
 * scope and groupings, and grids into print jobs.
 */
#include "reports/ui/CollectionFilters.h"

#include "platform/EventTurns.h"
#include "platform/ui/FlexGrid.h"
#include "core/AppContext.h"
#include "core/SessionState.h"
#include "export/ui/SetViewListDialog.h"
#include "print/PrintCommand.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace velto::reports {

CollectionFilters::CollectionFilters(core::AppContext& context, QWidget* screen, std::function<void()> clearResults)
    : m_context(context), m_screen(screen), m_clear(std::move(clearResults)), m_cascade(context)
{
}

// Needs the widgets from buildCollectionControls(). The change handlers are connected last, so
// filling the branches and fixing "본사" do not reach changed(). The numbers passed on are 0 for the
// kind, 1 to 3 for the boxes and 4 and 5 for the pickers, the same order as m_remembered.
void CollectionFilters::start()
{
    m_cascade.follow({boxes[0], boxes[1], boxes[2]}, m_screen);
    m_cascade.fillBranches();
    const core::SessionState& s = m_context.session();
    // An agency directly under the head office: "본사" fixed, its agency under it.
    if (s.BranchIndex == 0 && s.AgencyIndex != 0) {
        boxes[0]->setCurrentIndex(1);
        boxes[0]->setEnabled(false);
    }
    QObject::connect(kind, &QComboBox::currentIndexChanged, m_screen, [this] { changed(0); });
    for (int i = 0; i < 3; ++i)
        QObject::connect(boxes[i], &QComboBox::currentIndexChanged, m_screen, [this, i] { changed(1 + i); });
    for (int i = 0; i < 2; ++i)
        QObject::connect(period[i], &QDateEdit::dateChanged, m_screen, [this, i] { changed(4 + i); });
}

// Dates are written in one fixed format, whatever format the pickers display, so remembered and
// current texts stay comparable. Control 5 reads period[1], the end of the period.
QString CollectionFilters::currentText(int control) const
{
    if (control == 0)
        return kind->currentText();
    if (control <= 3)
        return boxes[control - 1]->currentText();
    return period[control - 4]->date().toString(u"yyyy-MM-dd"_s);
}

// An empty remembered text means there is nothing to compare with, so the change is ignored. With
// "CMS" remembered, a switch to "가상계좌" clears the results. Changes made by code, such as a
// refilled box, count like the user's.
void CollectionFilters::changed(int control)
{
    const QString remembered = m_remembered[control].trimmed();
    if (!remembered.isEmpty() && remembered != currentText(control).trimmed())
        m_clear();
}

void CollectionFilters::rememberAll()
{
    for (int i = 0; i < 6; ++i)
        m_remembered[i] = currentText(i);
}

void CollectionFilters::rememberKind()
{
    m_remembered[0] = currentText(0);
}

// Index 0 is "전체" and -1 is no entry; both leave the field of the scope at its default. Branch and
// agency go by the number stored with the entry, the manager by its text, with the kNoManager
// entry replaced instead of passed on as a name.
ReportScope CollectionFilters::scope() const
{
    ReportScope scope;
    if (boxes[0]->currentIndex() > 0)
        scope.branch = boxes[0]->currentData().toInt();
    if (boxes[1]->currentIndex() > 0)
        scope.agency = boxes[1]->currentData().toInt();
    if (boxes[2]->currentIndex() > 0) {
        const QString manager = boxes[2]->currentText();
        scope.manager = manager == QStringView(kNoManager) ? QString(u""_s) : manager;
    }
    return scope;
}

ScopeTexts CollectionFilters::texts() const
{
    return {boxes[0]->currentText(), boxes[1]->currentText(), boxes[2]->currentText()};
}

QString CollectionFilters::chosenBranch() const
{
    return boxes[0]->currentIndex() > 0 ? boxes[0]->currentText() : QString();
}

// A level already narrowed to one entry is left out, as its sums would form a single group. With a
// branch chosen and the other boxes at "전체", the result is "대리점", "담당자".
QStringList CollectionFilters::openGroupings() const
{
    QStringList out;
    if (boxes[0]->currentIndex() <= 0)
        out << u"지사"_s;
    if (boxes[1]->currentIndex() <= 0)
        out << u"대리점"_s;
    if (boxes[2]->currentIndex() <= 0)
        out << u"담당자"_s;
    return out;
}

namespace {

QLabel* label(const QString& name, const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    return l;
}

QComboBox* combo(const QString& name, QWidget* parent)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    return c;
}

} // namespace

// Has to run before CollectionFilters::start(), since it sets the filters' widget pointers. The
// widgets get the screen or its title panel as parent, which deletes them; the returned struct
// holds plain pointers and owns nothing.
CollectionControls buildCollectionControls(QWidget* screen, CollectionFilters& filters, const QString& path,
                                           const QString& title, const QString& dateFormat)
{
    CollectionControls c;
    auto* titlePanel = new QFrame(screen);
    titlePanel->setObjectName(u"rePan"_s);
    titlePanel->setFrameShape(QFrame::StyledPanel);
    auto* titleLayout = new QVBoxLayout(titlePanel);
    auto* caption = label(u"Label2"_s, title, titlePanel);
    QFont bold = caption->font();
    bold.setBold(true);
    caption->setFont(bold);
    titleLayout->addWidget(caption, 0, Qt::AlignCenter);

    c.filterRow = new QHBoxLayout;
    c.filterRow->addWidget(label(u"Label4_2"_s, u"조 회 기 간"_s, screen));
    for (int i = 0; i < 2; ++i) {
        auto* picker = new QDateEdit(screen);
        picker->setObjectName(u"DT1_"_s + QString::number(i));
        picker->setCalendarPopup(true);
        picker->setDisplayFormat(dateFormat);
        filters.period[i] = picker;
    }
    c.filterRow->addWidget(filters.period[0]);
    c.filterRow->addWidget(label(u"Label5"_s, u"∼"_s, screen));
    c.filterRow->addWidget(filters.period[1]);
    filters.kind = combo(u"Combo3"_s, screen);
    c.filterRow->addWidget(label(u"Label4_1"_s, u"수 금 방 식"_s, screen));
    c.filterRow->addWidget(filters.kind);
    c.search = new QPushButton(u"조회"_s, screen);
    c.search->setObjectName(u"scrBTN_0"_s);
    c.filterRow->addWidget(c.search);
    // The organisation boxes on a row of their own: with the period and the
    // method beside them the row would not fit a 1024-pixel screen.
    auto* boxRow = new QHBoxLayout;
    const QString boxCaptions[] = {u"지       사"_s, u"대  리  점"_s, u"담  당  자"_s};
    const QString boxLabels[] = {u"Label4_4"_s, u"Label4_5"_s, u"Label4_0"_s};
    for (int i = 0; i < 3; ++i) {
        filters.boxes[i] = combo(u"cbo1_"_s + QString::number(i + 1), screen);
        // Ties the box's width to the minimum length of 12 characters, so a long branch or manager
        // name does not widen the row.
        filters.boxes[i]->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        filters.boxes[i]->setMinimumContentsLength(12);
        boxRow->addWidget(label(boxLabels[i], boxCaptions[i], screen));
        boxRow->addWidget(filters.boxes[i]);
    }
    boxRow->addStretch();

    c.list = new platform::FlexGrid(screen);
    c.list->setObjectName(u"MSH1"_s);
    c.list->setSortOnHeaderClick(false);

    c.detailRow = new QHBoxLayout;
    c.heading = label(u"Label8"_s, u"파일 상세 내역"_s, screen);
    c.detailRow->addWidget(c.heading);
    c.detailRow->addStretch();
    const QString options[] = {u"요약"_s, u"상세"_s};
    for (int i = 0; i < 2; ++i) {
        // Radio buttons with the same parent exclude each other in Qt, so checking "상세" also
        // unchecks "요약".
        c.views[i] = new QRadioButton(options[i], screen);
        c.views[i]->setObjectName(u"Option1_"_s + QString::number(i));
        c.detailRow->addWidget(c.views[i]);
    }
    c.grouping = combo(u"Combo4"_s, screen);
    c.grouping->addItems({u"지사"_s, u"대리점"_s, u"담당자"_s});
    c.detailRow->addWidget(c.grouping);
    c.detailCount = label(u"rtnSearch2"_s, u"건 "_s, screen);
    c.detailRow->addWidget(c.detailCount);
    const QString tips[] = {u"파일처리결과 출력"_s, u"파일상세내역 출력"_s, {}, {}, u"파일상세내역 조회 항목 설정"_s};
    const QString texts[] = {u"인쇄"_s, u"상세인쇄"_s, u"엑셀"_s, u"상세엑셀"_s, u"항목"_s};
    // The screens connect these buttons by index, so the order of the texts and tips is fixed: 0
    // and 1 print, 2 and 3 export, 4 chooses columns.
    for (int i = 0; i < 5; ++i) {
        c.tools[i] = new QToolButton(screen);
        c.tools[i]->setObjectName(u"imgSubmnu_"_s + QString::number(i));
        c.tools[i]->setText(texts[i]);
        c.tools[i]->setToolTip(tips[i]);
        c.detailRow->addWidget(c.tools[i]);
    }
    c.detail = new platform::FlexGrid(screen);
    c.detail->setObjectName(u"MSH2"_s);

    auto* layout = new QVBoxLayout(screen);
    layout->addWidget(label(u"Label1"_s, path, screen));
    layout->addWidget(titlePanel);
    layout->addLayout(c.filterRow);
    layout->addLayout(boxRow);
    layout->addWidget(c.list, 2);
    layout->addLayout(c.detailRow);
    layout->addWidget(c.detail, 3);

    // Opening: "상세" chosen, "요약" and the grouping off, both grids empty.
    c.views[1]->setChecked(true);
    c.views[0]->setEnabled(false);
    c.grouping->setEnabled(false);
    clearGrid(*c.list);
    clearGrid(*c.detail);
    return c;
}

void handOffReport(core::AppContext& context, const std::optional<PrintJob>& job)
{
    if (!job) {
        context.messages().show(QString::fromUtf16(kNothingToPrint));
        return;
    }
    platform::eventturns::take();
    const core::Result<void> printed = print::handOffToPrint(
        context.programs(), context.install(), context.session().AppFolder, job->templateNumber, job->handOff);
    if (!printed)
        context.messages().show(printed.error());
}

void chooseDetailColumns(core::AppContext& context, QWidget* parent, const QString& formName, const QString& variant)
{
    exporting::SetViewListDialog dialog(context, parent);
    (void)dialog.preLoad(formName, variant);
    dialog.exec();
}

// Row 1 remains as a blank row, so making it current is valid on an empty grid too; callers
// therefore have to test the cell's text. The number of columns is not set here.
void clearGrid(platform::FlexGrid& grid)
{
    grid.Clear();
    grid.setFixedRows(1);
    grid.setRows(2);
}

void CollectionFilters::offerGroupings(QComboBox* grouping, QRadioButton* summary) const
{
    const QStringList groupings = openGroupings();
    {
        // Without the blocker, clear() and addItems() would emit index changes into the screen's
        // grouping handler, which may load sums while the list is still half filled. With nothing
        // open the index is -1.
        const QSignalBlocker block(grouping);
        grouping->clear();
        grouping->addItems(groupings);
        grouping->setCurrentIndex(groupings.isEmpty() ? -1 : 0);
    }
    summary->setEnabled(!groupings.isEmpty());
}

// Copies the header rows as well, so a row number in the copy equals the grid's own: rows[1] is
// the first data row under one header row.
GridCells cellsOf(const platform::FlexGrid& grid)
{
    GridCells cells;
    for (int r = 0; r < grid.Rows(); ++r) {
        QStringList row;
        for (int c = 0; c < grid.Cols(); ++c)
            row << grid.TextMatrix(r, c);
        cells.rows << row;
    }
    return cells;
}

} // namespace velto::reports
