#pragma once

#include "settings/BranchProfile.h"

#include <QList>
#include <QObject>

#include <array>
#include <functional>

class QFrame;
class QGridLayout;
class QLineEdit;
class QPushButton;
class QWidget;

namespace velto::settings {

// The boxes of the two profile screens (the head office's and a branch's or
// an agency's), in their rows and
// sections, with the keys and the focus frame both screens share: Enter moves
// on as Tab does, Enter in the last box runs the screen's save and then goes
// back to the postcode box, and the frame infocus surrounds the editable box
// that has the focus.
class ProfileBoxes final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ProfileBoxes)

public:
    // The buttons the screen places beside the password and the two postcodes.
    struct Buttons
    {
        QPushButton* password = nullptr;
        QList<QPushButton*> zipcode;
        QList<QPushButton*> mailZipcode;
    };

    ProfileBoxes(QWidget* pan, std::function<void()> enterInLastBox);

    QLineEdit* box(int index) const { return m_boxes.at(static_cast<size_t>(index)); }
    // The grid of rows and sections, the buttons in their places.
    QGridLayout* layout(const Buttons& buttons);

    // The boxes' texts with the blanks around them removed.
    ProfileTexts trimmedTexts() const;
    // Fills the boxes of a load: a box whose column was NULL keeps its text.
    void fill(const LoadedProfile& loaded);

    // Lays a profile screen out: the path strip "▶ 기초환경 > 회사기본정보" on top
    // and the panel centred below it, scrolling when the screen is smaller.
    static void placePanel(QWidget* screen, QWidget* pan);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showFocusFrame(QLineEdit* box);

    QWidget* m_pan;
    std::array<QLineEdit*, kProfileBoxes> m_boxes{};
    QFrame* m_focusFrame = nullptr;
    std::function<void()> m_enterInLastBox;
};

} // namespace velto::settings
