#pragma once

#include "mainwin/Eb11Status.h"
#include "mainwin/MenuLayout.h"

#include <QWidget>

#include <array>

class QLabel;
class QPushButton;

namespace velto::core {
class AppContext;
} // namespace velto::core

namespace velto::mainwin {

class FilePanel;

// leftView: the group title subtop, the button list subMenu(0) with
// btnmenu(0) to btnmenu(13), the file panel subMenu(1) in the same place,
// and at the bottom the EB11 summary, the receivables summary and the
// remote-support block, stacked upwards from the bottom edge.
class LeftPanel final : public QWidget
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LeftPanel)

public:
    // Without a context (the session has no central connection) the three
    // bottom blocks stay empty placeholders. eb11Check makes the EB11 block's
    // status check.
    explicit LeftPanel(core::AppContext* context, const Eb11KftcCheckFactory& eb11Check = {},
                       QWidget* parent = nullptr);

    QLabel* title() const { return m_title; }
    QWidget* buttonList() const { return m_buttonList; }
    FilePanel* filePanel() const { return m_filePanel; }
    QPushButton* button(int i) const;

    // The file panel or the button list, one of them at a time.
    void showFilePanel(bool filePanel);
    // The captions, tops and visibility of a group's button list.
    void applyButtons(const std::array<PanelButton, kPanelButtons>& buttons);

    QWidget* eb11Block() const { return m_eb11; }
    QWidget* receivablesBlock() const { return m_receivables; }
    QWidget* remoteBlock() const { return m_remote; }
    // The EB11 summary's refresh, when that block is in place.
    void refreshEb11Summary();
    // Tops of the three bottom blocks after a change of the panel's height.
    void stackBottomBlocks();

Q_SIGNALS:
    void buttonClicked(int i);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void removeEb11Underline();

    QLabel* m_title = nullptr;
    QWidget* m_buttonList = nullptr;
    FilePanel* m_filePanel = nullptr;
    std::array<QPushButton*, kPanelButtons> m_buttons{};
    QWidget* m_eb11 = nullptr;
    QWidget* m_receivables = nullptr;
    QWidget* m_remote = nullptr;
};

} // namespace velto::mainwin
