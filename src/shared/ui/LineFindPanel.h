#pragma once

#include "shared/LineFind.h"

#include <QFrame>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace velto::shared {

// The support-mode find panel of the file screens ("세부 조회 설정"): the
// field, the text, "모두 일치", "내역 - 한화면" and the button that puts the
// setting in force and takes it back. A screen may add a row of its own
// (its period) above the button row; the guide text ends the panel.
class LineFindPanel final : public QFrame
{
    Q_OBJECT

public:
    LineFindPanel(const QString& setCaption, const QString& guide, QWidget* parent);

    // The screen's own controls, on the row between the text and the button.
    void addScreenRow(const QList<QWidget*>& widgets);
    void setGuideObjectName(const QString& name);

    // Shows the panel when hidden and hides it when shown; opened while a
    // setting is in force, it shows that setting's field.
    void toggle(bool settingActive);

    // The button: with a text typed, puts the panel's setting into find or,
    // while one is in force, takes it back. Answers false when nothing
    // changed (an empty text).
    bool apply(LineFind& find);

    QCheckBox* oneScreenBox() const { return m_oneScreen; }

Q_SIGNALS:
    void applyClicked();

private:
    QString m_setCaption;
    int m_rememberedField = -1;
    QGridLayout* m_grid = nullptr;
    QComboBox* m_field = nullptr;
    QLineEdit* m_text = nullptr;
    QCheckBox* m_exact = nullptr;
    QCheckBox* m_oneScreen = nullptr;
    QPushButton* m_button = nullptr;
    QToolButton* m_close = nullptr;
    QLabel* m_guide = nullptr;
    int m_screenRow = -1;
};

} // namespace velto::shared
