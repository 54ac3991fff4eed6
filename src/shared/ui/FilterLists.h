#pragma once

#include <QList>
#include <QString>

#include <array>
#include <functional>

class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QWidget;

namespace velto::core {
class Database;
struct SessionState;
struct UserSettingKey;
} // namespace velto::core

namespace velto::platform {
class UserSettings;
} // namespace velto::platform

namespace velto::shared {

// The thirteen filter lists boxes[i] of the member filter screens (6 and 8 do
// not exist) with their captions, in the four rows both screens show:
// 회원 상태, 지사, 대리점, 담당자 / 수금 방식, 매출 구분, 미수금, 이체예정일 /
// 관리 A to C, 영수처리방식 / CMS 상태. The member-state, sales-kind and
// receivable lists hold their fixed entries; the rest are the screen's to fill.
struct FilterLists
{
    std::array<QComboBox*, 15> boxes{};
    std::array<QLabel*, 3> infoCaptions{};
    QLabel* dayCaption = nullptr; // the caption of the withdrawal-day list
    QGridLayout* grid = nullptr;  // columns 0 to 7; the fourth row's columns 2 on are the caller's
    // The text search, for the caller to place: the field chooser and the text.
    QComboBox* field = nullptr;
    QLineEdit* search = nullptr;
};

// salesKindExtras stand right of the sales-kind list (the instalment check box).
FilterLists buildFilterLists(QWidget* parent, const QList<QWidget*>& salesKindExtras = {});

// The text search's row, in the grid's fourth row from column 2: the field
// chooser and the text, the commands, the count after a gap (when there is
// one), then the trailing widgets at the right. The grid's own space ends
// beyond the lists.
void placeSearchRow(const FilterLists& lists, const QList<QWidget*>& commands, QWidget* count = nullptr,
                    const QList<QWidget*>& trailing = {});

// A list's saved position under key followed by the list's number; the key's
// default when none is saved or it is no number.
int savedListPosition(const platform::UserSettings& store, const core::UserSettingKey& key, int list);
// The branch list on its saved position under key, when the login
// may choose its branch and the position stands in the list.
void restoreSavedBranch(const platform::UserSettings& store, const core::UserSettingKey& key,
                        const std::array<QComboBox*, 15>& boxes);
// Saves the position of every list that exists, disabled ones too.
void saveListPositions(platform::UserSettings& store, const core::UserSettingKey& key,
                       const std::array<QComboBox*, 15>& boxes);

// The code lists of the bar: 수금 방식 (settleacnt), 영수처리방식 (tallysheet)
// and CMS 상태 (cmsstat), each "전체" first; the member state back to 정상.
void fillCodeFilters(core::Database& db, const std::array<QComboBox*, 15>& boxes);

// 이체예정일 (the withdrawal days in use) and 관리 A to C (the values in use),
// each "전체" first. Without values the days are 1 to 31 and 관리 A to C hold
// only "전체". dayColumn: the member column whose days the day list lists.
void fillDayAndInfoFilters(core::Database& db, const std::array<QComboBox*, 15>& boxes, bool withValues,
                           const QString& dayColumn = QStringLiteral("inday"));

// Whether the column of a catalogue number (position + 1) is chosen by one of
// the bar's own lists and so not offered for the text search: 지사, 대리점 and
// the lists of codes and fixed entries always; 담당자 and 관리 A to C when
// their lists hold the values in use (withValues).
bool chosenByBarList(int number, bool withValues);

// The captions info(0) to info(2): the client's names of 관리 A to C.
void showInfoCaptions(const std::array<QLabel*, 3>& captions, const core::SessionState& s);
// The lists' start: "회원 상태" on "정상" and "수금 방식" on the first method (when there is one).
void chooseOpeningStateAndMethod(const std::array<QComboBox*, 15>& boxes);

// The opening of a member filter screen whose lists are filled: the captions
// of 관리 A to C, the branch saved under key, then the state and the method
// on their start.
void openFilterLists(const std::array<QLabel*, 3>& captions, const std::array<QComboBox*, 15>& boxes,
                     const core::SessionState& s, const platform::UserSettings& store, const core::UserSettingKey& key);

// The field chooser of a text search: the titles of columns (catalogue
// positions, kept as the entries' data) that offered lets through, the first
// one chosen.
void fillFieldChooser(QComboBox* field, const core::SessionState& s, const QList<int>& columns,
                      const std::function<bool(int column)>& offered);

// The lists' positions saved under key once: at the window's close or at its
// end, whichever comes first.
class ListPositionsAtClose final
{
public:
    explicit ListPositionsAtClose(const core::UserSettingKey& key) : m_key(key) {}
    void save(platform::UserSettings& store, const std::array<QComboBox*, 15>& boxes);

private:
    const core::UserSettingKey& m_key;
    bool m_saved = false;
};

} // namespace velto::shared
