#pragma once

#include <QList>

#include <array>

class QComboBox;
class QGridLayout;
class QLabel;
class QWidget;

namespace velto::core {
struct UserSettingKey;
} // namespace velto::core

namespace velto::platform {
class UserSettings;
} // namespace velto::platform

namespace velto::members {

// The thirteen filter lists cbo1(i) of the member filter screens (6 and 8 do
// not exist) with their captions, in the four rows both screens show:
// 회원 상태, 지사, 대리점, 담당자 / 수금 방식, 매출 구분, 미수금, 이체예정일 /
// 관리 A to C, 영수처리방식 / CMS 상태. The member-state, sales-kind and
// receivable lists hold their fixed entries; the rest are the screen's to fill.
struct FilterLists
{
    std::array<QComboBox*, 15> cbo{};
    std::array<QLabel*, 3> infoCaptions{}; // info(0) to info(2)
    QGridLayout* grid = nullptr;           // columns 0 to 7; the fourth row's columns 2 on are the caller's
};

// salesKindExtras stand right of the sales-kind list (the instalment check box).
FilterLists buildFilterLists(QWidget* parent, const QList<QWidget*>& salesKindExtras = {});

// A list's saved position under key followed by the list's number; the key's
// default when none is saved or it is no number.
int savedListPosition(const platform::UserSettings& store, const core::UserSettingKey& key, int list);
// Saves the position of every list that exists, disabled ones too.
void saveListPositions(platform::UserSettings& store, const core::UserSettingKey& key,
                       const std::array<QComboBox*, 15>& cbo);

} // namespace velto::members
