#pragma once

#include "shared/ui/OrgFilters.h"

#include <QWidget>

#include <array>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace velto::core {
class AppContext;
} // namespace velto::core

namespace velto::platform {
class FlexGrid;
} // namespace velto::platform

namespace velto::documents {

// The address labels "주소라벨출력": the members with a zip code and an address under
// the member filters, sorted by a title click, handed to the label print
// (caller "frm56") or the Excel export.
class AddressLabelScreen final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AddressLabelScreen)

public:
    explicit AddressLabelScreen(core::AppContext& context, QWidget* parent = nullptr);
    ~AddressLabelScreen() override;

    void SearchLabelTargets(bool waitPanel = true);
    void printLabels();
    void exportGrid();
    qint64 foundCount() const { return m_found; }

private:
    void buildControls();
    void LoadLabelFilters();
    void titleClicked(int col);
    void renumber();
    void clearGrid();

    core::AppContext& m_context;
    shared::OrgFilterCascade m_cascade;
    std::array<QComboBox*, 15> m_filterLists{};
    std::array<QLabel*, 3> m_infoCaptions{};
    QComboBox* m_field = nullptr;
    QLineEdit* m_search = nullptr;
    std::array<QPushButton*, 2> m_buttons{}; // the search, the labels
    QToolButton* m_export = nullptr;
    QLabel* m_count = nullptr;
    QLabel* m_wait = nullptr;
    platform::FlexGrid* m_grid = nullptr;
    qint64 m_found = 0;
    int m_sortCol = 0;
    bool m_ascending = false;
};

} // namespace velto::documents
