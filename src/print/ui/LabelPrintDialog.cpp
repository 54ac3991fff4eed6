/*
 * Lets the user choose a label sheet, a range of rows and the content of the labels, then hands
 * them to the print program. showLabelPrint() copies the grid's rows and runs the dialog until it
 * closes. Choosing a sheet fills the ten geometry fields; print() gathers the controls into a
 * form, has it checked and passes on both the form and the checked values. The list choices are
 * read from the login settings at opening and written back when the dialog ends.
 */
#include "print/ui/LabelPrintDialog.h"

#include "platform/MessageBox.h"
#include "platform/ui/FlexGrid.h"
#include "core/AppContext.h"
#include "core/LoginIni.h"
#include "core/SessionState.h"
#include "core/ui/DialogFrame.h"
#include "print/PrintCommand.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace velto::print {

namespace {

// A remembered list index; one outside the list, or no number, opens on entry 0.
int rememberedIndex(const core::LoginIni& ini, const core::LoginIniKey& key, const QComboBox* list)
{
    bool ok = false;
    const int index = ini.read(key).trimmed().toInt(&ok);
    return ok && index >= 0 && index < list->count() ? index : 0;
}

QComboBox* makeList(QWidget* parent, const QString& name, const QStringList& entries)
{
    auto* list = new QComboBox(parent);
    list->setObjectName(name);
    list->addItems(entries);
    return list;
}

} // namespace

LabelPrintDialog::LabelPrintDialog(core::AppContext& context, LabelCaller caller, QList<LabelRow> rows, QWidget* parent)
    : core::PopupDialog(parent), m_context(context), m_caller(caller), m_rows(std::move(rows))
{
    setObjectName(u"frmLabelPrint"_s);
    buildControls();

    const core::LoginIni& ini = m_context.loginIni();
    // A filled combo box already stands on entry 0, and setting 0 again would send no signal.
    // Going through -1 makes the next line send one, so chooseSheet() fills the fields whichever
    // entry was remembered.
    m_sheets->setCurrentIndex(-1);
    m_sheets->setCurrentIndex(rememberedIndex(ini, core::LoginIniKeys::LabelCbo1, m_sheets));
    m_order->setCurrentIndex(rememberedIndex(ini, core::LoginIniKeys::LabelCbo2, m_order));
    m_name->setCurrentIndex(rememberedIndex(ini, core::LoginIniKeys::LabelCbo4, m_name));
    m_code->setCurrentIndex(rememberedIndex(ini, core::LoginIniKeys::LabelCbo5, m_code));
    m_printSettings[0]->setText(u"1"_s);
    // The defaults print each row once, from the first to the last, starting at the first label of
    // the sheet.
    m_printSettings[1]->setText(QString::number(m_rows.size()));
    m_printSettings[2]->setText(u"1"_s);
    m_printSettings[3]->setText(u"1"_s);
}

void LabelPrintDialog::buildControls()
{
    m_sheets = makeList(this, u"Combo1"_s, labelSheetEntries());
    m_order = makeList(this, u"Combo2"_s, {u"순번연속"_s, u"전체인쇄반복"_s});
    m_name = makeList(this, u"Combo4"_s, {u"상호"_s, u"고객명"_s, u"상호(고객명)"_s});
    m_code = makeList(this, u"Combo5"_s, {u"납부자번호"_s, u"외부참조키"_s, u"납부자(외부)"_s, u"표시안함"_s});
    m_sheetPicture = new QLabel(this);
    m_sheetPicture->setObjectName(u"Image4"_s);
    m_sheetPicture->setFrameShape(QFrame::Box);
    m_sheetPicture->setAlignment(Qt::AlignCenter);
    // The sheet's name stands inside the picture's frame, not against it.
    m_sheetPicture->setMargin(4);
    m_sheetPicture->setWordWrap(true);
    m_sheetPicture->setMinimumSize(120, 90);

    const QString fieldCaptions[] = {u"너비"_s, u"높이"_s, u"위쪽여백"_s, u"왼쪽여백"_s, u"열수"_s,
                                     u"행수"_s, u"너비"_s, u"높이"_s,     u"상하간격"_s, u"좌우간격"_s};
    auto* paper = new QGroupBox(u"용지정보"_s, this);
    auto* label = new QGroupBox(u"라벨정보"_s, this);
    auto* paperGrid = new QFormLayout(paper);
    auto* labelGrid = new QFormLayout(label);
    // The order matters: chooseSheet() and form() pair field i with entry i of the geometry.
    // Fields 0 to 3 describe the paper, 4 to 9 the label.
    for (int i = 0; i < 10; ++i) {
        m_fields[i] = new QLineEdit(this);
        m_fields[i]->setObjectName(u"outtxt_"_s + QString::number(i));
        (i < 4 ? paperGrid : labelGrid)->addRow(fieldCaptions[i], m_fields[i]);
    }
    const QString printCaptions[] = {u"시작순번"_s, u"종료순번"_s, u"시작컬럼"_s, u"반복건수"_s};
    auto* settings = new QGroupBox(u"인쇄 설정"_s, this);
    auto* settingsGrid = new QFormLayout(settings);
    // form() reads these by index: 0 is the first row, 1 the last, 2 the starting position and 3
    // the repeat count.
    for (int i = 0; i < 4; ++i) {
        m_printSettings[i] = new QLineEdit(this);
        m_printSettings[i]->setObjectName(u"prntxt_"_s + QString::number(i));
        settingsGrid->addRow(printCaptions[i], m_printSettings[i]);
    }
    settingsGrid->addRow(u"반복방법"_s, m_order);
    auto* content = new QGroupBox(u"인쇄 내용 설정"_s, this);
    auto* contentGrid = new QFormLayout(content);
    contentGrid->addRow(u"상호/고객명"_s, m_name);
    contentGrid->addRow(u"코드표시"_s, m_code);

    m_printButton = new QPushButton(u"인쇄"_s, this);
    m_printButton->setObjectName(u"scrBTN"_s);

    auto* sheetRow = new QHBoxLayout;
    sheetRow->addWidget(m_sheets, 1);
    auto* geometry = new QHBoxLayout;
    geometry->addWidget(m_sheetPicture);
    geometry->addWidget(paper);
    geometry->addWidget(label);
    auto* lower = new QHBoxLayout;
    lower->addWidget(settings);
    lower->addWidget(content);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(sheetRow);
    layout->addLayout(geometry);
    layout->addLayout(lower);
    layout->addWidget(m_printButton, 0, Qt::AlignRight);
    core::DialogFrame* strip = installFrame(u"주소 라벨인쇄"_s);
    strip->closeImage()->setObjectName(u"img2"_s);

    // Connected after the lists are filled, so adding the entries doesn't call chooseSheet() while
    // the fields are still missing.
    connect(m_sheets, &QComboBox::currentIndexChanged, this, &LabelPrintDialog::chooseSheet);
    connect(m_printButton, &QPushButton::clicked, this, &LabelPrintDialog::print);
}

void LabelPrintDialog::chooseSheet(int index)
{
    // -1 arrives when the constructor clears the choice; there is no sheet to show then.
    if (index < 0)
        return;
    m_sheetPicture->setText(labelSheetEntries().value(index));
    if (index == kHandEnteredSheet) {
        const SheetGeometry g = handEnteredGeometry();
        for (int i = 0; i < 10; ++i) {
            m_fields[i]->setText(g[i]);
            // Paper width and height stay locked on the hand-entered sheet; the other eight fields
            // can be edited.
            m_fields[i]->setReadOnly(i < 2);
        }
        return;
    }
    // Cleared before the read, so that a failed one doesn't leave the former sheet's line behind
    // for form() to pick up.
    m_sheetLine.clear();
    const std::optional<SheetGeometry> g = readSheetGeometry(m_context.db(), sheetCode(index));
    if (!g)
        return;
    for (int i = 0; i < 10; ++i) {
        m_fields[i]->setText((*g)[i]);
        m_fields[i]->setReadOnly(true);
    }
    m_sheetLine = geometryLine(*g);
}

// Takes the texts just as typed; turning them into usable values is left to checkLabelPrint().
LabelPrintForm LabelPrintDialog::form() const
{
    LabelPrintForm f;
    f.caller = m_caller;
    f.rowCount = static_cast<int>(m_rows.size());
    f.startRow = m_printSettings[0]->text();
    f.endRow = m_printSettings[1]->text();
    f.startPosition = m_printSettings[2]->text();
    f.repeat = m_printSettings[3]->text();
    f.order = m_order->currentIndex();
    f.nameChoice = m_name->currentIndex();
    f.codeChoice = m_code->currentIndex();
    f.sheet = m_sheets->currentIndex();
    for (int i = 0; i < 10; ++i)
        f.fields[i] = m_fields[i]->text();
    f.sheetLine = m_sheetLine;
    return f;
}

void LabelPrintDialog::print()
{
    const LabelPrintForm f = form();
    const LabelCheck check = checkLabelPrint(f);
    // The checked values go back into the fields before the refusal is looked at, so the user sees
    // what the check made of the input in either case.
    m_printSettings[0]->setText(check.startRow);
    m_printSettings[1]->setText(check.endRow);
    m_printSettings[2]->setText(check.startPosition);
    m_printSettings[3]->setText(check.repeat);
    if (check.refused()) {
        m_context.messages().show(check.refusal);
        return;
    }
    const core::Result<void> printed =
        print::handOffToPrint(m_context.programs(), m_context.install(), m_context.session().AppFolder, kLabelTemplate,
                              labelHandOff(m_context.session().CompanyName, f, check, m_rows));
    // On a failure the dialog stays open with its settings, so the user can try again.
    if (!printed) {
        m_context.messages().show(printed.error());
        return;
    }
    // Closes through done(), which also stores the list choices.
    accept();
}

// In Qt accept() and reject() both end in done(), so the choices are remembered after a cancel as
// well as after a print.
void LabelPrintDialog::done(int result)
{
    core::LoginIni& ini = m_context.loginIni();
    ini.write(core::LoginIniKeys::LabelCbo1, QString::number(m_sheets->currentIndex()));
    ini.write(core::LoginIniKeys::LabelCbo2, QString::number(m_order->currentIndex()));
    ini.write(core::LoginIniKeys::LabelCbo4, QString::number(m_name->currentIndex()));
    ini.write(core::LoginIniKeys::LabelCbo5, QString::number(m_code->currentIndex()));
    core::PopupDialog::done(result);
}

void showLabelPrint(core::AppContext& context, const QString& tag, const platform::FlexGrid& grid, int listCnt,
                    QWidget* parent)
{
    const std::optional<LabelCaller> caller = labelCallerOf(tag);
    // A tag that names no known caller opens no dialog.
    if (!caller)
        return;
    QList<LabelRow> rows;
    // Row 0 is left out, and the shorter of the two limits holds: a count of 50 on a grid with 31
    // rows copies rows 1 to 30.
    for (int r = 1; r <= listCnt && r < grid.Rows(); ++r)
        rows.append(labelRowOf(*caller, [&grid, r](int col) { return grid.TextMatrix(r, col); }));
    LabelPrintDialog dialog(context, *caller, rows, parent);
    // exec() returns when the dialog closes, so a local object is enough.
    dialog.exec();
}

} // namespace velto::print
