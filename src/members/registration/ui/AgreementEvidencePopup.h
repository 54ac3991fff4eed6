#pragma once

#include "core/ui/PopupDialog.h"

#include <QDateTime>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <array>

class QDateTimeEdit;
class QFrame;
class QLabel;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QWebEngineView;

namespace velto::core {
class AppContext;
} // namespace velto::core

namespace velto::members {

// What "선    택" hands back: the screen's evidence state label (Tag the date,
// tooltip the path) and kind label (caption the kind digit, Tag the extension).
struct EvidenceChoice
{
    QDateTime date;
    int kind = 0;
    QString ext;  // lower case
    QString path; // the chosen source file
};

// The role of a screen that opens the evidence popup: the registration
// screen (21) and the customer card (22).
class AgreementEvidenceCaller
{
public:
    virtual ~AgreementEvidenceCaller() = default;

    // The window the popup belongs to: it closes with it.
    virtual QWidget* callerWindow() = 0;
    // 21 the registration screen, 22 the card.
    virtual int popupCaller() const = 0;
    virtual QString customerName() const = 0;
    // The member shown now; a popup opened for another member hands nothing back.
    virtual QString shownMemberKey() const = 0;
    // The card's member as it loaded it (payer number, bank code of the bank
    // list's tag, account number of the account box's tag) and its evidence
    // state caption; the registration screen answers nothing.
    virtual QString agreeStateCaption() const { return {}; }
    virtual QString loadedPayerNumber() const { return {}; }
    virtual QString loadedBankCode() const { return {}; }
    virtual QString loadedAccountNo() const { return {}; }
    // Writes the choice into the screen's evidence state and kind labels.
    virtual void takeEvidence(const EvidenceChoice& choice) = 0;
};

// The evidence popup "CMS 출금동의자료 설정": the evidence kind, date and file of
// one member, checked, previewed, and handed back to the screen that opened
// it. Not modal: the calling screen stays usable.
class AgreementEvidencePopup final : public core::PopupDialog
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AgreementEvidencePopup)

public:
    static const QString kPictureFilter;
    static const QString kSoundFilter;

    // Closes a popup still open for any screen, then opens one for caller.
    static AgreementEvidencePopup* open(core::AppContext& context, AgreementEvidenceCaller& caller);
    // Closes every open popup without handing anything back (the card calls
    // it when it shows another member).
    static void closeAll();

    ~AgreementEvidencePopup() override;

    int chosenKind() const { return m_chosenKind; }
    QString chosenPath() const { return m_chosenPath; }
    QString chosenExt() const { return m_chosenExt; }
    QString chosenFilter() const { return m_chosenFilter; }
    // The page the viewer was last sent to.
    QUrl viewerUrl() const { return m_viewerUrl; }
    QWebEngineView* webViewer() const { return m_webViewer; }

    // A click on the kind option of that index.
    void changeKind(int index);
    void pickAgreementFile();
    void handBack();
    void showCompressorPage(bool show);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    AgreementEvidencePopup(core::AppContext& context, AgreementEvidenceCaller& caller);
    void buildLayout();
    void firstActivation();
    void showPreview();
    void clearSelection();
    void scrolled(int value);
    void openViewer(const QUrl& url);
    bool refuseSize(qint64 size, qint64 smallest, const QString& largeText);
    QString mismatchText(int kind) const;

    core::AppContext& m_context;
    AgreementEvidenceCaller* m_caller;
    QPointer<QWidget> m_callerWindow;
    QString m_memberKey;

    int m_chosenKind = 1;
    QString m_chosenPath;
    QString m_chosenExt;
    QString m_chosenFilter;
    bool m_activatedOnce = false;
    QUrl m_viewerUrl;

    QLabel* m_title = nullptr;
    std::array<QRadioButton*, 6> m_kinds{};
    QDateTimeEdit* m_date = nullptr;
    QLabel* m_fileUrl = nullptr;
    QFrame* m_picture = nullptr;
    QWebEngineView* m_webViewer = nullptr;
    QLabel* m_image = nullptr;
    QScrollBar* m_scroll = nullptr;
    QLabel* m_noPreview = nullptr;
    std::array<QPushButton*, 4> m_buttons{};
};

} // namespace velto::members
