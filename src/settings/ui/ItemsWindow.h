#pragma once

#include "settings/ItemRules.h"

#include <QWidget>

#include <array>

class QComboBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace velto::core {
class AppContext;
} // namespace velto::core

namespace velto::platform {
class FlexGrid;
} // namespace velto::platform

namespace velto::settings {

// The item master "품목 관리". Lists and searches the live items,
// adds one, changes one loaded by a double click and removes one; the VAT and
// the total are worked out while an amount is typed. Branch and agency logins
// list and view only.
class ItemsWindow final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ItemsWindow)

public:
    explicit ItemsWindow(core::AppContext& context, QWidget* parent = nullptr);

    // The code lists filled afresh, every choice back to its default, the boxes emptied.
    void resetEditor();
    void showItems();
    void newItem();
    void saveItem();
    void removeItem();
    void loadItem(int row);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buildEditorControls();
    void placeEditor(QWidget* pan);
    QHBoxLayout* buildSearchRow();
    void placeScreen(QWidget* pan, QHBoxLayout* searchRow);
    void connectControls();
    void amountChanged(int index);
    void vatSwitched();
    void modeSwitched();
    void salesKindSwitched();
    // The check's message, then the box it names.
    void refuseAt(const QString& message, int box);
    AmountMode mode() const;
    AmountBoxes amounts() const;
    void setAmounts(const AmountBoxes& boxes);
    ItemForm form() const;

    core::AppContext& m_context;
    // Number, name, spec, memo, supply, tax, total, instalment.
    std::array<QLineEdit*, 8> m_boxes{};
    QComboBox* m_receiptKind = nullptr;
    QComboBox* m_collectionMethod = nullptr;
    QComboBox* m_salesKind = nullptr;
    QComboBox* m_saleDay = nullptr;
    QComboBox* m_collectionDay = nullptr;
    std::array<QRadioButton*, 2> m_vat{};        // 있음, 없음
    std::array<QRadioButton*, 2> m_amountMode{}; // 단가, 합계금액
    QPushButton* m_newButton = nullptr;
    QPushButton* m_saveButton = nullptr; // "추가", or "변경" for a loaded item
    QPushButton* m_searchButton = nullptr;
    QPushButton* m_removeButton = nullptr;
    QLabel* m_instalmentLabel = nullptr;
    QLabel* m_monthsLabel = nullptr;
    QComboBox* m_field = nullptr;
    QLineEdit* m_search = nullptr;
    platform::FlexGrid* m_list = nullptr;
    bool m_applying = false;
};

} // namespace velto::settings
