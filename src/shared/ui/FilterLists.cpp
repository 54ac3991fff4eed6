/*
 * Builds the filter combos of a member list, fills them and keeps their positions in the user
 * settings. The combos live in an array of 15 slots, and the slot number ties everything together:
 * object names, captions, list contents and settings keys. Build first, then fill, then open the
 * lists, because a saved position is accepted only if the filled combo has such an entry. What is
 * saved is the position, not the text or code, so it depends on the order of the entries.
 */
#include "shared/ui/FilterLists.h"

#include "platform/UserSettings.h"
#include "core/Registry.h"
#include "core/SessionState.h"
#include "shared/MemberSearch.h"
#include "shared/MemberValueLists.h"
#include "shared/ui/CodeCombo.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

using namespace Qt::StringLiterals;

namespace velto::shared {

namespace {

// The list number is appended to the key's text: a key "pos" gives "pos7" for list 7.
QString keyName(const core::UserSettingKey& key, int list)
{
    return QString::fromUtf16(key.key) + QString::number(list);
}

} // namespace

FilterLists buildFilterLists(QWidget* parent, const QList<QWidget*>& salesKindExtras)
{
    FilterLists out;
    auto& boxes = out.boxes;
    for (int i = 0; i < 15; ++i) {
        // Slots 6 and 8 get no combo, so a loop over the whole array has to test each pointer.
        if (i == 6 || i == 8)
            continue;
        boxes[i] = new QComboBox(parent);
        boxes[i]->setObjectName(u"cbo1_"_s + QString::number(i));
        boxes[i]->setFixedWidth(120);
    }
    boxes[0]->addItems({u"전체"_s, u"정상"_s, u"보류"_s, u"해지"_s});
    boxes[5]->addItem(u"전체"_s);
    boxes[5]->addItems(salesKindChoices());
    boxes[11]->addItem(u"전체"_s);
    boxes[11]->addItems(receivableChoices());

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(6);
    out.grid = grid;
    // Each caption and combo pair takes two grid columns: col 3 puts the caption in column 6 and
    // the combo in 7. The index is the slot, which need not follow the place on the screen. The
    // caption is returned for those that are kept for later changes.
    const auto place = [&](int row, int col, const QString& caption, int index) {
        auto* label = new QLabel(caption, parent);
        label->setObjectName(u"Label4_"_s + QString::number(index));
        grid->addWidget(label, row, col * 2);
        grid->addWidget(boxes[index], row, col * 2 + 1);
        return label;
    };
    place(0, 0, u"회원 상태"_s, 0);
    place(0, 1, u"지     사"_s, 1);
    place(0, 2, u"대  리  점"_s, 2);
    place(0, 3, u"담  당  자"_s, 3);
    place(1, 0, u"수금 방식"_s, 4);
    place(1, 1, u"매출 구분"_s, 5);
    if (!salesKindExtras.isEmpty()) {
        auto* salesKind = new QHBoxLayout;
        salesKind->setSpacing(2);
        salesKind->addWidget(boxes[5]);
        for (QWidget* extra : salesKindExtras)
            salesKind->addWidget(extra);
        salesKind->addStretch();
        grid->addLayout(salesKind, 1, 3);
    }
    place(1, 2, u"미  수  금"_s, 11);
    out.dayCaption = place(1, 3, u"이체예정일"_s, 7);
    const QString infoCaptions[] = {u"관 리 (A)"_s, u"관 리 (B)"_s, u"관 리 (C)"_s};
    for (int i = 0; i < 3; ++i) {
        // Slots 12 to 14 go with captions 0 to 2, which are kept so that showInfoCaptions can
        // replace their texts. Their object names change from Label4_12 and on to info_0 and on.
        out.infoCaptions[i] = place(2, i, infoCaptions[i], 12 + i);
        out.infoCaptions[i]->setObjectName(u"info_"_s + QString::number(i));
    }
    place(2, 3, u"영수처리방식"_s, 10);
    place(3, 0, u"CMS  상태"_s, 9);

    out.field = new QComboBox(parent);
    out.field->setObjectName(u"Combo1"_s);
    out.field->setFixedWidth(120);
    out.search = new QLineEdit(parent);
    out.search->setObjectName(u"search"_s);
    out.search->setFixedWidth(150);
    return out;
}

// Completes the grid made by buildFilterLists. The count may be null and either list of widgets
// may be empty.
void placeSearchRow(const FilterLists& lists, const QList<QWidget*>& commands, QWidget* count,
                    const QList<QWidget*>& trailing)
{
    auto* row = new QHBoxLayout;
    row->addWidget(lists.field);
    row->addWidget(lists.search);
    for (QWidget* command : commands)
        row->addWidget(command);
    if (count) {
        row->addSpacing(12);
        row->addWidget(count);
    }
    row->addStretch();
    for (QWidget* widget : trailing)
        row->addWidget(widget);
    // The row starts at column 2, beside the pair already in columns 0 and 1, and spans six
    // columns to column 7. The stretch goes to the unused column 8, which takes the spare width
    // and keeps the filters together on the left.
    lists.grid->addLayout(row, 3, 2, 1, 6);
    lists.grid->setColumnStretch(8, 1);
}

// Falls back to the key's default when the stored text is not a whole number: "abc" with a default
// of "2" gives 2. A default that is no number either gives 0. The range is not checked here, as
// the size of the combo is not known.
int savedListPosition(const platform::UserSettings& store, const core::UserSettingKey& key, int list)
{
    const QString fallback = QString::fromUtf16(key.fixedDefault);
    bool number = false;
    const int saved =
        store.get(QString::fromUtf16(key.app), QString::fromUtf16(key.section), keyName(key, list), fallback)
            .toInt(&number);
    return number ? saved : fallback.toInt();
}

// The branch combo must be filled before this. With five entries a saved 4 is selected, while 5 or
// -1 leaves the selection alone. A disabled combo keeps its entry whatever was saved.
void restoreSavedBranch(const platform::UserSettings& store, const core::UserSettingKey& key,
                        const std::array<QComboBox*, 15>& boxes)
{
    QComboBox* branch = boxes[1];
    if (!branch->isEnabled())
        return;
    const int saved = savedListPosition(store, key, 1);
    if (saved >= 0 && saved < branch->count())
        branch->setCurrentIndex(saved);
}

void saveListPositions(platform::UserSettings& store, const core::UserSettingKey& key,
                       const std::array<QComboBox*, 15>& boxes)
{
    for (int i = 0; i < 15; ++i) {
        if (boxes[i])
            store.save(QString::fromUtf16(key.app), QString::fromUtf16(key.section), keyName(key, i),
                       QString::number(boxes[i]->currentIndex()));
    }
}

// The answers of the two client lists are dropped: a combo that could not be filled stays as it
// was, and the others are still filled.
void fillCodeFilters(core::Database& db, const std::array<QComboBox*, 15>& boxes)
{
    (void)shared::FillClientCodeCombo(db, boxes[4], u"settleacnt"_s, true);
    (void)shared::FillClientCodeCombo(db, boxes[10], u"tallysheet"_s, true);
    shared::FillCentralCodeCombo(db, boxes[9], u"cmsstat"_s, u"전체"_s);
    boxes[0]->setCurrentIndex(Normal);
}

// Clears each combo before filling it, so it can run again without doubling entries. Without
// values the info combos offer only the first entry, which stands for all.
void fillDayAndInfoFilters(core::Database& db, const std::array<QComboBox*, 15>& boxes, bool withValues,
                           const QString& dayColumn)
{
    QComboBox* days = boxes[7];
    days->clear();
    days->addItem(u"전체"_s);
    if (withValues) {
        days->addItems(dayValues(db, dayColumn));
    } else {
        // With the first entry at position 0, the position equals the day here: position 7 is day
        // 7. With values from the database this does not hold.
        for (int d = 1; d <= 31; ++d)
            days->addItem(QString::number(d));
    }
    for (int i = 0; i < 3; ++i) {
        QComboBox* info = boxes[12 + i];
        info->clear();
        info->addItem(u"전체"_s);
        if (withValues)
            info->addItems(infoValues(db, i + 1));
    }
}

// Numbers 5 to 8 depend on withValues: 6 is true with it and false without. The other listed
// numbers are true either way, and one not listed, such as 38, is false.
bool chosenByBarList(int number, bool withValues)
{
    switch (number) {
    case 3:
    case 4:
    case 33:
    case 34:
    case 35:
    case 36:
    case 37:
    case 39:
    case 48:
        return true;
    case 5:
    case 6:
    case 7:
    case 8:
        return withValues;
    default:
        return false;
    }
}

// Captions 0, 1 and 2 take the member column titles 5, 6 and 7.
void showInfoCaptions(const std::array<QLabel*, 3>& captions, const core::SessionState& s)
{
    for (int i = 0; i < 3; ++i)
        captions[i]->setText(s.MemberColumnTitles[5 + i]);
}

void chooseOpeningStateAndMethod(const std::array<QComboBox*, 15>& boxes)
{
    boxes[0]->setCurrentIndex(Normal);
    // Position 1 is the first entry after the one for all; a combo with fewer than two entries
    // keeps its selection.
    if (boxes[4]->count() > 1)
        boxes[4]->setCurrentIndex(1);
}

// Only the branch comes back from the settings; the state and the collection method get fixed
// opening choices, whatever was saved for them.
void openFilterLists(const std::array<QLabel*, 3>& captions, const std::array<QComboBox*, 15>& boxes,
                     const core::SessionState& s, const platform::UserSettings& store, const core::UserSettingKey& key)
{
    showInfoCaptions(captions, s);
    restoreSavedBranch(store, key, boxes);
    chooseOpeningStateAndMethod(boxes);
}

// Each entry carries its column number as item data, since skipped columns shift the positions: of
// columns 2, 5 and 9 with 5 not offered, 9 stands at position 1. With no column offered nothing is
// selected.
void fillFieldChooser(QComboBox* field, const core::SessionState& s, const QList<int>& columns,
                      const std::function<bool(int column)>& offered)
{
    field->clear();
    for (const int c : columns) {
        if (offered(c))
            field->addItem(s.MemberColumnTitles[c], c);
    }
    field->setCurrentIndex(field->count() > 0 ? 0 : -1);
}

// Only the first call saves; later ones return at once, so positions changed after it are not
// written.
void ListPositionsAtClose::save(platform::UserSettings& store, const std::array<QComboBox*, 15>& boxes)
{
    if (m_saved)
        return;
    m_saved = true;
    saveListPositions(store, m_key, boxes);
}

} // namespace velto::shared
