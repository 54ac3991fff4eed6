/*
 * Builds the numbered edit boxes of a profile panel, arranges them in a grid and moves their texts
 * in and out. The box number ties everything together: it picks the field description, the object
 * name, the place in the grid and the slot in the loaded or returned texts. All boxes and the
 * focus frame are children of the same panel, and one event filter on the boxes handles Enter and
 * moves the frame. The constructor has to come first, since layout() only places boxes that
 * already exist.
 */
#include "settings/ui/ProfileBoxes.h"

#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace velto::settings {

namespace {

QLabel* heading(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setStyleSheet(u"font-weight: bold;"_s);
    return label;
}

} // namespace

ProfileBoxes::ProfileBoxes(QWidget* pan, std::function<void()> enterInLastBox)
    : QObject(pan), m_pan(pan), m_enterInLastBox(std::move(enterInLastBox))
{
    for (int i = 0; i < kProfileBoxes; ++i) {
        auto* b = new QLineEdit(pan);
        b->setObjectName(u"indata_"_s + QString::number(i));
        b->installEventFilter(this);
        const int width = profileField(i).width;
        // Only these widths become a length limit. A box with another width keeps the QLineEdit
        // default of 32767 characters.
        if (width == 7 || width == 14 || width == 30 || width == 32 || width == 255)
            b->setMaxLength(width);
        m_boxes[static_cast<size_t>(i)] = b;
    }
    box(ProfileBox::Id)->setReadOnly(true);
    // Click focus takes the login and password boxes out of the Tab chain, and so out of the Enter
    // chain, which imitates Tab.
    box(ProfileBox::Id)->setFocusPolicy(Qt::ClickFocus);
    QLineEdit* password = box(ProfileBox::Password);
    password->setEchoMode(QLineEdit::Password);
    password->setMaxLength(32);
    password->setAttribute(Qt::WA_InputMethodEnabled, false);
    password->setFocusPolicy(Qt::ClickFocus);

    m_focusFrame = new QFrame(pan);
    m_focusFrame->setObjectName(u"infocus"_s);
    m_focusFrame->setFrameShape(QFrame::Box);
    m_focusFrame->setStyleSheet(u"QFrame#infocus { border: 2px solid #466198; }"_s);
    // The frame is larger than the box it surrounds, so it must let clicks through to whatever
    // lies beneath its edge.
    m_focusFrame->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_focusFrame->hide();
}

// Returns a grid that no widget owns yet; the caller has to install it. Each call creates new
// captions and headings, so it is meant to run once per panel.
QGridLayout* ProfileBoxes::layout(const Buttons& buttons)
{
    QWidget* pan = m_pan;
    auto* grid = new QGridLayout;
    int row = 0;
    // Reads row by reference, so a pair lands wherever row stands at the call. The caption takes
    // one column and the box the next: column 0 with span 4 fills columns 1 to 4.
    auto pair = [&](int index, const QString& caption, int column, int span = 1) {
        grid->addWidget(new QLabel(caption, pan), row, column);
        grid->addWidget(box(index), row, column + 1, 1, span);
    };
    auto pickers = [](const QList<QPushButton*>& list) {
        auto* line = new QHBoxLayout;
        for (QPushButton* b : list)
            line->addWidget(b);
        return line;
    };
    pair(0, u"아  이  디"_s, 0);
    pair(1, u"비 밀 번 호"_s, 2);
    if (buttons.password)
        grid->addWidget(buttons.password, row, 4);
    ++row;
    grid->addWidget(heading(u"◈ 사업자 정보"_s, pan), row++, 0, 1, 5);
    pair(2, u"상       호"_s, 0);
    pair(3, u"대  표  자"_s, 2);
    ++row;
    pair(4, u"사업자번호"_s, 0);
    pair(5, u"주민/법인번호"_s, 2);
    ++row;
    pair(6, u"우 편 번 호"_s, 0);
    {
        QHBoxLayout* pick = pickers(buttons.zipcode);
        pick->addStretch();
        grid->addLayout(pick, row, 2, 1, 3);
    }
    ++row;
    pair(9, u"업       태"_s, 0);
    pair(10, u"업       종"_s, 2);
    ++row;
    pair(7, u"주       소"_s, 0, 4);
    ++row;
    pair(8, u"상 세 주 소"_s, 0, 4);
    ++row;
    grid->addWidget(heading(u"◈ 연락처(대표자)"_s, pan), row++, 0, 1, 5);
    pair(11, u"전 화 번 호"_s, 0);
    pair(12, u"팩 스 번 호"_s, 2);
    ++row;
    pair(13, u"휴 대 번 호"_s, 0);
    ++row;
    grid->addWidget(new QLabel(u"우편물 수령지"_s, pan), row++, 0, 1, 5);
    pair(14, u"우편 번호"_s, 0);
    {
        QHBoxLayout* pick = pickers(buttons.mailZipcode);
        pick->addWidget(new QLabel(u"이  메  일"_s, pan));
        // Box 17 sits in the line of the postcode buttons, not in a grid cell, and the stretch of
        // 1 gives it the width they leave.
        pick->addWidget(box(17), 1);
        grid->addLayout(pick, row, 2, 1, 3);
    }
    ++row;
    pair(15, u"주     소"_s, 0, 4);
    ++row;
    pair(16, u"상세 주소"_s, 0, 4);
    ++row;
    grid->addWidget(heading(u"◈ 연락처(CMS 담당자)"_s, pan), row++, 0, 1, 5);
    pair(18, u"담 당 자 명"_s, 0);
    pair(19, u"휴 대 번 호"_s, 2);
    ++row;
    pair(20, u"이  메  일"_s, 0, 4);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    return grid;
}

ProfileTexts ProfileBoxes::trimmedTexts() const
{
    ProfileTexts texts;
    for (int i = 0; i < kProfileBoxes; ++i)
        texts[static_cast<size_t>(i)] = box(i)->text().trimmed();
    return texts;
}

void ProfileBoxes::fill(const LoadedProfile& loaded)
{
    for (int i = 0; i < kProfileBoxes; ++i) {
        if (loaded.boxes[static_cast<size_t>(i)])
            box(i)->setText(*loaded.boxes[static_cast<size_t>(i)]);
    }
}

void ProfileBoxes::showFocusFrame(QLineEdit* target)
{
    // Twips: 120 left of and 180 above the box, the box's width plus 180, at least 2475.
    const QRect r = target->geometry();
    // At 15 twips a pixel, 180 is 12 and 2475 is 165. A box 100 wide gets a frame of 165, because
    // 112 is below the minimum; a box 300 wide gets 312.
    const int width = qMax(r.width() + 12, 165);
    m_focusFrame->setGeometry(r.x() - 8, r.y() - 4, width, r.height() + 8);
    // Below its siblings, the frame cannot paint over the box it marks.
    m_focusFrame->lower();
    m_focusFrame->show();
}

bool ProfileBoxes::eventFilter(QObject* watched, QEvent* event)
{
    auto* target = qobject_cast<QLineEdit*>(watched);
    const auto at = std::find(m_boxes.begin(), m_boxes.end(), target);
    // The null test is needed besides the search: while the constructor runs, unfilled slots are
    // null and a null target would match one of them.
    if (!target || at == m_boxes.end())
        return QObject::eventFilter(watched, event);
    const int index = static_cast<int>(at - m_boxes.begin());
    if (event->type() == QEvent::KeyPress) {
        const auto key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (index == ProfileBox::AdminEmail) {
                if (m_enterInLastBox)
                    m_enterInLastBox();
                box(ProfileBox::Zipcode)->setFocus();
            } else {
                // The made-up Tab passes through this filter again, is not Enter and so reaches
                // the box, which moves the focus. Returning true then drops the original Enter.
                QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
                QCoreApplication::sendEvent(target, &tab);
            }
            return true;
        }
    } else if (event->type() == QEvent::FocusIn) {
        // Boxes numbered below Company and read-only boxes get no frame. Losing the focus hides it
        // in every case.
        if (index >= ProfileBox::Company && !target->isReadOnly())
            showFocusFrame(target);
    } else if (event->type() == QEvent::FocusOut) {
        m_focusFrame->hide();
    }
    return QObject::eventFilter(watched, event);
}

void ProfileBoxes::placePanel(QWidget* screen, QWidget* pan)
{
    auto* holder = new QWidget;
    // The side stretches have factor 0 against the panel's 100, so they only receive width the
    // panel cannot take because of its maximum. The scroll area takes ownership of the holder, and
    // the screen must not have a layout yet.
    auto* centre = new QHBoxLayout(holder);
    centre->addStretch();
    centre->addWidget(pan, 100);
    centre->addStretch();
    auto* scroll = new QScrollArea(screen);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(holder);
    auto* path = new QLabel(u"▶ 기초환경 > 회사기본정보"_s, screen);
    path->setObjectName(u"lblPath"_s);
    path->setStyleSheet(u"background-color: #466198; color: white; font-weight: bold; padding: 4px;"_s);
    auto* layout = new QVBoxLayout(screen);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(path);
    layout->addWidget(scroll, 1);
}

} // namespace velto::settings
