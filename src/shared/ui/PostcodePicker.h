#pragma once

#include "core/ui/PopupDialog.h"
#include "shared/Postcodes.h"
#include "shared/ui/PickerTargets.h"

#include <QList>
#include <QPointer>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace velto::platform {
class CheckList;
} // namespace velto::platform

namespace velto::core {
class AppContext;
} // namespace velto::core

namespace velto::shared {

// selectpost "우편번호 조회": finds a road-name or parcel-number address and
// writes it into the caller's postcode, address and detail boxes.
class PostcodePicker final : public core::PopupDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PostcodePicker)

public:
    explicit PostcodePicker(core::AppContext& context, QWidget* parent = nullptr);

    // Keeps the caller's boxes and shows the picker modally; returns when it
    // has closed, the boxes holding the picked address or left as they were.
    void setPost(const AddressTarget& target);
    // The same without showing, for a caller (or a test) that shows it itself.
    void setTarget(const AddressTarget& target);

    // The search button, and Enter in the place box.
    void search();
    // The double-click on a result row.
    void pick(int row);

    platform::CheckList* list() const { return m_list; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void provinceChosen(int index);
    void kindChosen();

    core::AppContext& m_context;
    QPointer<QLineEdit> m_postcode;
    QPointer<QLineEdit> m_address;
    QPointer<QLineEdit> m_detail;
    QRadioButton* m_roadName = nullptr;
    QRadioButton* m_parcel = nullptr;
    QComboBox* m_province = nullptr;
    QComboBox* m_district = nullptr;
    QLabel* m_placeLabel = nullptr;
    QLabel* m_numberLabel = nullptr;
    QLabel* m_tilde = nullptr;
    QLineEdit* m_place = nullptr;
    QLineEdit* m_mainNumber = nullptr;
    QLineEdit* m_subNumber = nullptr;
    QPushButton* m_searchButton = nullptr;
    platform::CheckList* m_list = nullptr;
    QList<AddressRow> m_rows;
};

} // namespace velto::shared
