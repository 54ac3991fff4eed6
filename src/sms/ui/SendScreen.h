#pragma once

#include "sms/MessageFill.h"

#include <QDialog>
#include <QList>
#include <QString>

#include <optional>

class QCheckBox;
class QFrame;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QVBoxLayout;

namespace velto::platform {
class FlexGrid;
} // namespace velto::platform

namespace velto::core {
class AppContext;
class Recordset;
} // namespace velto::core

namespace velto::sms {

class SmsModule;

// What the two send screens share: the recipient grid, the template with its
// byte counter and placeholder buttons, the SMS/LMS switch, the fill, the
// send with its checks, the busy and progress panels, the hover preview and
// the window placement. The general send screen and the result notice differ
// in where their recipients come from and in a few rules, which they choose
// through Variant.
class SendScreen : public QDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SendScreen)

public:
    ~SendScreen() override;

    platform::FlexGrid* grid() const { return m_recipients; }
    MessageType messageType() const { return m_type; }

    // The handlers of the controls, callable as the user's actions are.
    void apply();
    void send();
    void switchType(MessageType type);
    void selectAll(bool on);
    void toggleRow(int row);
    void insertPlaceholder(const QString& code);
    void adjustRowHeights();

protected:
    enum class Variant {
        General,      // the general send screen: nudges the caret, fills only a changed text
        ResultNotice, // the result notice of a file: fills on every apply
    };

    // Loads the placement and the template, opens the SMS connection (ending
    // the program when it cannot), sets the subject and selects SMS.
    SendScreen(core::AppContext& context, SmsModule& sms, Variant variant, const QString& startTemplate,
               QWidget* parent);

    core::AppContext& context() { return m_context; }
    void setTemplateText(const QString& text);
    // Header row and one empty row.
    void clearGrid();
    // The recipient rows of rs under its field names, with the columns' widths and alignments.
    void fillGrid(const core::Recordset& rs, const QList<int>& widths, const QList<int>& alignments);
    void setCommandsEnabled(bool on);
    void setCountLine(const QString& text);
    // Where a screen adds its own controls beside the SMS/LMS switch.
    QGridLayout* optionArea() const { return m_optionArea; }

    QLabel* m_guideLine = nullptr;
    QLabel* m_amountCaption = nullptr;
    QLabel* m_commaAmountCaption = nullptr;
    QLabel* m_cutNote = nullptr;
    QRadioButton* m_lmsChoice = nullptr;

    void done(int result) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildLayout();
    void nameControls();
    QVBoxLayout* buildMessageSide();
    QGridLayout* buildPlaceholderSide();
    void buildOverlays();
    void connectControls();
    void loadPlacement();
    void savePlacement();
    void unload();
    void fillRecipientMessages();
    void templateKeyReleased();
    // The type the text's length offers: LMS past the SMS limit, SMS again under it.
    std::optional<MessageType> offeredType() const;
    void askLengthQuestion();
    void subjectClicked();
    void showHelp();
    void hover(const QPoint& at);
    void placeOverlays();
    void nudge();
    int markedRows() const;

    core::AppContext& m_context;
    SmsModule& m_sms;
    Variant m_variant;
    MessageType m_type = MessageType::Sms;
    QString m_lastApplied; // the template's tag: the text of the last apply
    bool m_unloaded = false;
    bool m_lengthQuestionDue = false; // asked, or to be asked once the keys already typed are in

    platform::FlexGrid* m_recipients;
    QLabel* m_countLine;
    QCheckBox* m_selectAllBox;
    QCheckBox* m_tallRowsBox;
    QPlainTextEdit* m_template;
    QLabel* m_byteCounter;
    QRadioButton* m_smsChoice;
    QLineEdit* m_subject;
    QLabel* m_subjectCaption;
    QLabel* m_smsLimitNote;
    QPushButton* m_applyButton;
    QPushButton* m_sendButton;
    QPushButton* m_helpButton;
    QFrame* m_help;
    QLabel* m_fillingNotice;
    QFrame* m_sendingPanel;
    QProgressBar* m_sendProgress;
    QLabel* m_sendCounter;
    QFrame* m_preview;
    QLabel* m_previewText;
    QGridLayout* m_optionArea = nullptr;
};

} // namespace velto::sms
