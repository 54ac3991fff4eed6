/*
 * Lets the user choose one consent evidence file for a member and passes it, with its kind and
 * date, to the screen that opened the window. The chosen path, extension, kind and file filter are
 * shared state: a pick or a change of kind updates them and checks extension and size again, and a
 * refusal empties the selection. One picture area serves a web view, a scaled image and a
 * no-preview notice, so the code hides one to reveal another. The first show decides whether the
 * web view opens stored evidence or the compressor page. The result leaves through handBack, while
 * other ways of closing drop it.
 */
#include "members/registration/ui/AgreementEvidencePopup.h"

#include "platform/EventTurns.h"
#include "platform/FileDialog.h"
#include "platform/InstallSettings.h"
#include "core/AppContext.h"
#include "core/Clock.h"
#include "core/SessionState.h"
#include "core/ui/DialogFrame.h"
#include "shared/EvidenceStore.h"
#include "shared/FileOps.h"
#include "shared/ServerScript.h"
#include "members/registration/EvidenceFile.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDateTimeEdit>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWebEngineView>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace velto::members {

namespace {

// The sizes below are in twips and are divided by 15 to get pixels: 12435 by 7920 becomes a frame
// of 829 by 528, and 12180 an image width of 812.
constexpr int kTwips = 15;
constexpr int kPictureWidth = 12435;
constexpr int kPictureHeight = 7920;
constexpr int kImageWidth = 12180;

const QString kCompressorPath = u"/web_velto/agree_img_compressor_vb.php"_s;

void letEventsRun()
{
    platform::eventturns::take();
}

// The picture loader: an empty picture for an empty path or a file it cannot decode.
QImage LoadPicture(const QString& strFileName)
{
    if (strFileName.isEmpty())
        return {};
    QImageReader reader(strFileName);
    // Applies the orientation stored in the picture, so the width and height that showPreview
    // scales by are those of the upright image.
    reader.setAutoTransform(true);
    return reader.read();
}

} // namespace

const QString AgreementEvidencePopup::kPictureFilter =
    u"이미지 파일(*.jpg;*.jpeg;*.gif;*.tif;*.pdf)|*.jpg;*.jpeg;*.gif;*.tif;*.pdf"_s;
const QString AgreementEvidencePopup::kSoundFilter = u"음성 파일(*.mp3;*.wav;*.wma)|*.mp3;*.wav;*.wma"_s;

// Closes an earlier popup first, so two never compete to hand evidence back. The returned pointer
// is not owned by the receiver: the popup deletes itself on closing, and the pointer is dead after
// that.
AgreementEvidencePopup* AgreementEvidencePopup::open(core::AppContext& context, AgreementEvidenceCaller& caller)
{
    closeAll();
    auto* popup = new AgreementEvidencePopup(context, caller);
    // A window of its own, centred over the window of the screen that opened it.
    if (QWidget* owner = caller.callerWindow()) {
        // Without this the popup would still have its default size before the first show, and the
        // centre computed on the next line would be off.
        popup->adjustSize(); // the size its layout gives it when shown
        popup->move(owner->window()->frameGeometry().center() - popup->rect().center());
    }
    popup->show();
    return popup;
}

void AgreementEvidencePopup::closeAll()
{
    // Finds popups by type among the top-level windows, which works because the constructor gives
    // them no parent.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* popup = qobject_cast<AgreementEvidencePopup*>(window)) {
            popup->m_caller = nullptr; // closing it hands nothing back
            popup->close();
        }
    }
}

AgreementEvidencePopup::AgreementEvidencePopup(core::AppContext& context, AgreementEvidenceCaller& caller)
    : core::PopupDialog(nullptr, Qt::Tool),
      m_context(context),
      m_caller(&caller),
      m_callerWindow(caller.callerWindow()),
      m_memberKey(caller.shownMemberKey())
{
    setObjectName(u"popupFrm21_EI"_s);
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    // Has to come before changeKind below, which uses the buttons, the notice and the web view
    // without null checks. It also reads m_caller, still set at this point.
    buildLayout();
    // The popup belongs to the screen that opened it: it goes with it.
    if (m_callerWindow) {
        // The caller is dropped before close, so nothing that runs during closing can reach a
        // screen that is being destroyed.
        connect(m_callerWindow, &QObject::destroyed, this, [this] {
            m_caller = nullptr;
            close();
        });
    }

    // Load: kind 1, no file, the current date and time.
    m_date->setDateTime(m_context.clock().pcNow());
    // No file is chosen and the window has not been shown, so this call sets up the widgets for
    // the kind but checks no file and loads no page.
    changeKind(KindPaper);
    m_chosenKind = KindPaper;
    m_chosenFilter = kPictureFilter;
}

AgreementEvidencePopup::~AgreementEvidencePopup() = default;

void AgreementEvidencePopup::buildLayout()
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(6, 0, 6, 6);
    outer->setSpacing(4);

    QString title = u"CMS 출금동의자료 설정"_s;
    const QString name = m_caller->customerName();
    // Caller 22 gets the brackets even around an empty name; for other callers a blank name leaves
    // the title without them.
    if (m_caller->popupCaller() == 22 || !name.trimmed().isEmpty())
        title += u" ["_s + name + u']';
    core::DialogFrame* strip = installFrame(title);
    strip->setObjectName(u"Image1"_s);
    strip->closeImage()->setObjectName(u"img2"_s);
    m_title = strip->titleLabel();
    m_title->setObjectName(u"Label2"_s);

    auto* kindRow = new QHBoxLayout;
    auto* label6 = new QLabel(u"자료구분"_s, this);
    label6->setObjectName(u"Label6"_s);
    kindRow->addWidget(label6);
    auto* picture2 = new QFrame(this);
    picture2->setObjectName(u"Picture2"_s);
    auto* kinds = new QHBoxLayout(picture2);
    kinds->setContentsMargins(0, 0, 0, 0);
    // The digit is the kind value itself: it indexes m_kinds and goes to changeKind, so slot 0
    // stays unused.
    for (int digit = 1; digit <= 5; ++digit) {
        auto* option = new QRadioButton(kindCaption(digit), picture2);
        option->setObjectName(u"Opt_FKind_"_s + QString::number(digit));
        kinds->addWidget(option);
        m_kinds[digit] = option;
        connect(option, &QRadioButton::clicked, this, [this, digit] { changeKind(digit); });
    }
    m_kinds[KindCertified]->setEnabled(false);
    m_kinds[KindCertified]->setToolTip(
        u"공인전자서명 사용을 원하시는 경우 도른CMS(1600-0000)로 문의주시기 바랍니다."_s);
    // setChecked emits toggled but not clicked, so changeKind does not run here, where the widgets
    // it needs are not yet built.
    m_kinds[KindPaper]->setChecked(true);
    kindRow->addWidget(picture2, 1);
    m_date = new QDateTimeEdit(this);
    m_date->setObjectName(u"DT_EI1"_s);
    // The field displays the day alone, but handBack passes on the whole dateTime value.
    m_date->setDisplayFormat(u"yyyy-MM-dd"_s);
    m_date->setCalendarPopup(true);
    m_date->setToolTip(u"신청일자는 신규파일(EB13)생성일자로 자동입력되며, 이 화면에서 일자지정이 무의미 합니다."_s);
    kindRow->addWidget(m_date);
    outer->addLayout(kindRow);

    auto* fileRow = new QHBoxLayout;
    auto* label4 = new QLabel(u"파일선택"_s, this);
    label4->setObjectName(u"Label4"_s);
    fileRow->addWidget(label4);
    m_fileUrl = new QLabel(this);
    m_fileUrl->setObjectName(u"Lbl_fileurl"_s);
    m_fileUrl->setFrameShape(QFrame::StyledPanel);
    m_fileUrl->setMinimumWidth(300);
    fileRow->addWidget(m_fileUrl, 1);
    const QStringList captions{u"선    택"_s, u"취    소"_s, u"찾아보기"_s, u"크기 줄이기"_s};
    // The position in the caption list is the button's meaning elsewhere: 0 hands back, 1 cancels,
    // 2 browses and 3 opens the compressor page. Reordering the captions would break the
    // connections and changeKind, which hides and shows button 3.
    for (int i = 0; i < 4; ++i) {
        m_buttons[i] = new QPushButton(captions[i], this);
        m_buttons[i]->setObjectName(u"scrBTN_"_s + QString::number(i));
    }
    fileRow->addWidget(m_buttons[2]);
    fileRow->addWidget(m_buttons[3]);
    outer->addLayout(fileRow);

    m_picture = new QFrame(this);
    m_picture->setObjectName(u"Picture1"_s);
    m_picture->setFrameShape(QFrame::Box);
    m_picture->setFixedSize(kPictureWidth / kTwips, kPictureHeight / kTwips);
    m_picture->setFocusPolicy(Qt::StrongFocus);
    // What the image leaves free of the frame goes to the scroll bar: 255 twips, or 17 pixels.
    const int scrollWidth = (kPictureWidth - kImageWidth) / kTwips;
    m_image = new QLabel(m_picture);
    m_image->setObjectName(u"Img_EI"_s);
    m_image->setScaledContents(true);
    m_image->setGeometry(0, 0, kImageWidth / kTwips, 0);
    m_scroll = new QScrollBar(Qt::Vertical, m_picture);
    m_scroll->setObjectName(u"VScroll1"_s);
    m_scroll->setGeometry(kImageWidth / kTwips, 0, scrollWidth, m_picture->height());
    m_scroll->setEnabled(false);
    m_scroll->setFocusPolicy(Qt::NoFocus);
    connect(m_scroll, &QScrollBar::valueChanged, this, &AgreementEvidencePopup::scrolled);
    m_noPreview = new QLabel(u"자료구분 값이 녹취, ARS인 경우\n\n미리보기 기능 지원 불가"_s, m_picture);
    m_noPreview->setObjectName(u"Label7"_s);
    m_noPreview->setAlignment(Qt::AlignCenter);
    m_noPreview->setGeometry(0, 0, kImageWidth / kTwips, m_picture->height());
    m_noPreview->hide();
    // Created last, so it lies above the image, the scroll bar and the notice. It must be hidden
    // for them to be seen.
    m_webViewer = new QWebEngineView(m_picture);
    m_webViewer->setObjectName(u"WebViewer"_s);
    m_webViewer->setGeometry(0, 0, m_picture->width(), m_picture->height());
    m_webViewer->hide();
    outer->addWidget(m_picture, 0, Qt::AlignHCenter);

    auto* bottom = new QHBoxLayout;
    auto* frame1 = new QGroupBox(u"※ 사용안내"_s, this);
    frame1->setObjectName(u"Frame1"_s);
    auto* label1 = new QLabel(u"▷ 사용가능한 파일확장자 : jpg, jpeg, gif, tif, mp3, wav, wma, pdf\n"
                              u"▷ 파일크기는 300,000Byte(300KB) 미만으로 제한\n"
                              u"▷ 이미지는 1개 출금동의에 대하여 1장만 업로드 가능\n"
                              u"     (여러장인 경우 고객이 출금동의를 한 내용이 있는 페이지만 업로드)"_s,
                              frame1);
    label1->setObjectName(u"Label1"_s);
    (new QVBoxLayout(frame1))->addWidget(label1);
    auto* frame2 = new QGroupBox(u"※ 주의사항"_s, this);
    frame2->setObjectName(u"Frame2"_s);
    auto* label5 = new QLabel(u"▷ 계좌변경시 동의자료설정이 초기화되므로\n"
                              u"     계좌변경 후 동의자료설정을 다시 해야합니다.\n"
                              u"▷ 이미지가 긴 경우 일부 잘려보일 수 있으나\n"
                              u"     업로드시에는 정상 파일이 업로드됩니다."_s,
                              frame2);
    label5->setObjectName(u"Label5"_s);
    (new QVBoxLayout(frame2))->addWidget(label5);
    bottom->addWidget(frame1, 3);
    bottom->addWidget(frame2, 2);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(m_buttons[0]);
    buttons->addWidget(m_buttons[1]);
    bottom->addLayout(buttons);
    outer->addLayout(bottom);

    connect(m_buttons[0], &QPushButton::clicked, this, &AgreementEvidencePopup::handBack);
    connect(m_buttons[1], &QPushButton::clicked, this, &QWidget::close);
    connect(m_buttons[2], &QPushButton::clicked, this, &AgreementEvidencePopup::pickAgreementFile);
    connect(m_buttons[3], &QPushButton::clicked, this, [this] { showCompressorPage(true); });
}

void AgreementEvidencePopup::showEvent(QShowEvent* event)
{
    // A show event can come more than once; m_activatedOnce keeps the starting page from being
    // chosen again.
    core::PopupDialog::showEvent(event);
    if (!m_activatedOnce)
        firstActivation();
}

void AgreementEvidencePopup::firstActivation()
{
    // From here on changeKind may load the compressor page, which it must not do while the
    // constructor runs.
    m_activatedOnce = true;
    m_webViewer->hide();
    const QString state = m_caller ? m_caller->agreeStateCaption() : QString();
    if (m_caller && m_caller->popupCaller() == 22 && (state == u"전송전" || state == u"설정함")) {
        // The trip through a number removes blanks and leading zeros, so "004" becomes "4"; text
        // that is not a number becomes "0".
        const QString bank = QString::number(m_caller->loadedBankCode().trimmed().toLongLong());
        const QString prefix = accountPrefix(m_caller->loadedPayerNumber().trimmed().toLongLong(), bank3FromCode(bank),
                                             m_caller->loadedAccountNo());
        shared::EvidenceStore store(m_context);
        if (store.findMatching(prefix)) {
            m_webViewer->show();
            QUrl viewer(m_context.install().webEditionSite + u"/html/af_viewer.html"_s);
            // The values are encoded one by one, so that an ampersand in a file name cannot start
            // a new parameter. StrictMode takes the query as already encoded.
            viewer.setQuery(u"comid="_s + shared::UrlEncodeUtf8(m_context.session().HeadOfficeId) + u"&afn="_s
                                + shared::UrlEncodeUtf8(store.lastFoundName),
                            QUrl::StrictMode);
            openViewer(viewer);
            // Only the label gets the stored name. m_chosenPath stays empty, so the select button
            // still reports that no file is chosen until the user picks one.
            m_fileUrl->setText(store.lastFoundName);
            return;
        }
    }
    showCompressorPage(true);
}

void AgreementEvidencePopup::openViewer(const QUrl& url)
{
    // Keeps the address that was asked for, which showCompressorPage compares with; the view's own
    // address may change as the page navigates.
    m_viewerUrl = url;
    m_webViewer->setUrl(url);
}

void AgreementEvidencePopup::showCompressorPage(bool show)
{
    // False does nothing; it does not hide the page.
    if (!show)
        return;
    m_webViewer->show();
    letEventsRun();
    const QUrl page(m_context.install().webBase + kCompressorPath);
    // A compressor page that is already open is not loaded again, so what the user has done in it
    // is kept.
    if (m_viewerUrl != page)
        openViewer(page);
}

QString AgreementEvidencePopup::mismatchText(int kind) const
{
    return u"선택한 출금동의자료의 확장자가 자료구분값["_s + kindCaption(kind) + u"]과 맞지 않습니다.\n"_s
           + u"알맞은 자료로 다시 선택 하십시오."_s;
}

// Shows the size refusal with the size line and clears the selection; false when the size is accepted.
bool AgreementEvidencePopup::refuseSize(qint64 size, qint64 smallest, const QString& largeText)
{
    // The lower limit is tested first, and a smallest of 0 switches that test off. A size equal to
    // kLargestSize is accepted.
    QString text;
    if (size < smallest)
        text = QString::number(smallest) + u"Byte 이상의 출금동의자료 파일을 선택 하십시오."_s;
    else if (size > kLargestSize)
        text = largeText;
    else
        return false;
    m_context.messages().show(text + u"\n선택한 파일 크기 : "_s + sizeForMessage(size) + u" byte"_s);
    clearSelection();
    return true;
}

// Runs for a click on an option and once from the constructor. It hides the kind-dependent
// widgets, stores kind and filter, then tests a file chosen earlier against the new kind. With a
// .jpg chosen, a click on a sound kind shows the mismatch message and empties the selection, while
// the new kind stays.
void AgreementEvidencePopup::changeKind(int index)
{
    if (index < 1 || index > 5)
        return;
    m_webViewer->hide();
    m_noPreview->hide();
    m_buttons[3]->hide();
    // Needed when the call does not come from a click. It emits no clicked signal, so it does not
    // call back into this method.
    if (m_kinds[index] && !m_kinds[index]->isChecked())
        m_kinds[index]->setChecked(true);
    const bool picture = index == KindPaper || index == KindPlainSignature;
    const QString largeText = u"300,000Byte(300Kbyte) 미만의 CMS 출금동의자료 파일을 선택 하십시오."_s;
    // The clicked kind holds, also after a refusal at under 30 bytes, so that
    // the option shown, the kind and its filter always agree.
    m_chosenKind = index;
    m_chosenFilter = picture ? kPictureFilter : kSoundFilter;
    qint64 size = 0;
    if (!m_chosenPath.trimmed().isEmpty()) {
        const core::Result<qint32> read = shared::FileSize(m_chosenPath);
        // A file gone since it was picked is refused like one too small.
        size = read ? *read : 0;
        if (size < smallestSize(SizePath::KindChange)) {
            refuseSize(size, smallestSize(SizePath::KindChange), largeText);
            return;
        }
    }
    const bool chosen = !m_chosenPath.isEmpty();
    if (picture) {
        m_buttons[3]->show();
        // The extension is tested before the upper size limit, so a file failing both gives one
        // message.
        if (chosen && !isPictureExtension(m_chosenExt)) {
            m_context.messages().show(mismatchText(index));
            clearSelection();
        } else if (chosen && refuseSize(size, 0, largeText)) {
            return;
        }
        if (m_activatedOnce)
            showCompressorPage(true);
    } else {
        m_noPreview->show();
        if (chosen && !isSoundExtension(m_chosenExt)) {
            m_context.messages().show(mismatchText(index));
            clearSelection();
        } else if (chosen) {
            refuseSize(size, 0, largeText);
        }
    }
}

void AgreementEvidencePopup::pickAgreementFile()
{
    if (m_chosenKind < 1 || m_chosenKind > 5) {
        m_context.messages().show(u"설정할 출금동의자료의 종류를 먼저 선택 하십시오."_s);
        m_kinds[KindPaper]->setFocus();
        return;
    }
    const QString path = m_context.fileDialogs().openFile(
        platform::FileDialogRequest{QString(), u"CMS 출금동의자료 선택"_s, m_chosenFilter, QString()});
    // Cancelling the dialog also drops a file chosen earlier.
    if (path.isEmpty()) {
        clearSelection();
        return;
    }
    // The path is stored before the checks, so each refusal below has to call clearSelection, or
    // handBack would pass on a refused file.
    m_chosenPath = path;
    // Lower case lets the comparisons with "pdf" and "tif" below match a name such as SCAN.PDF.
    m_chosenExt = extensionOf(path).toLower();
    m_fileUrl->setText(path);
    letEventsRun();
    const core::Result<qint32> size = shared::FileSize(path);
    if (!size) {
        clearSelection();
        return;
    }
    const QString largeText = u"300,000Byte(300Kbyte) 미만의 출금동의자료 파일을 선택 하십시오."_s;
    // The first refusal ends the pick.
    if (*size < smallestSize(SizePath::Pick)) {
        refuseSize(*size, smallestSize(SizePath::Pick), largeText);
        return;
    }
    const bool sound = m_chosenKind == KindRecording || m_chosenKind == KindArs;
    if (sound)
        m_image->clear();
    if (sound ? !isSoundExtension(m_chosenExt) : !isPictureExtension(m_chosenExt)) {
        m_context.messages().show(mismatchText(m_chosenKind));
        clearSelection();
        return;
    }
    if (refuseSize(*size, 0, largeText))
        return;
    letEventsRun();
    // A pdf or tif stays chosen and can be handed back; only its preview is left out.
    if (!sound && m_chosenExt != u"pdf" && m_chosenExt != u"tif")
        showPreview();
}

void AgreementEvidencePopup::showPreview()
{
    if (m_webViewer->isVisible())
        m_webViewer->hide();
    const QImage picture = LoadPicture(m_chosenPath);
    // An undecodable picture empties the preview but keeps the file chosen. The width test also
    // guards the division below.
    if (picture.isNull() || picture.width() == 0) {
        m_image->clear();
        m_image->resize(kImageWidth / kTwips, 0);
        m_scroll->setEnabled(false);
        return;
    }
    const qint64 w = static_cast<qint64>(picture.width()) * kTwips;
    const qint64 h = static_cast<qint64>(picture.height()) * kTwips;
    // Scales to the fixed width with the proportions kept, in 64 bits because the product can
    // exceed 32. A picture of 1624 by 2000 pixels gives 12180 * 30000 / 24360 = 15000 twips, so
    // the label becomes 812 by 1000 pixels.
    const qint64 height = kImageWidth * h / w;
    m_image->setPixmap(QPixmap::fromImage(picture));
    m_image->setGeometry(0, 0, kImageWidth / kTwips, static_cast<int>(height / kTwips));
    m_image->setToolTip(m_chosenPath);
    if (kPictureHeight < height) {
        m_scroll->setEnabled(true);
        // The scroll range is the part that does not fit, in twips. For a height of 15000 it is
        // 7080; at the end the image has moved up 472 pixels and its last 528 fill the frame. The
        // cap of 32767 leaves the bottom of images taller than 40687 twips out of reach.
        const qint64 difference = height - kPictureHeight;
        const int maximum = difference < 32767 ? static_cast<int>(difference) : 32767;
        m_scroll->setMaximum(maximum);
        m_scroll->setPageStep(maximum / 2);
        // Comes after setMaximum, which may pull an old value down to the new range and move the
        // image; this brings it back to the top.
        m_scroll->setValue(0);
    } else {
        m_scroll->setEnabled(false);
    }
}

void AgreementEvidencePopup::scrolled(int value)
{
    // The bar counts twips, so the image moves one pixel for 15 steps.
    m_image->move(0, -value / kTwips);
    m_picture->setFocus();
}

// An empty m_chosenPath is what the other methods read as no file chosen. Kind, filter and date
// are kept for the next pick.
void AgreementEvidencePopup::clearSelection()
{
    m_image->clear();
    m_image->setToolTip(QString());
    m_fileUrl->clear();
    m_chosenExt.clear();
    m_chosenPath.clear();
}

void AgreementEvidencePopup::handBack()
{
    if (m_chosenPath.isEmpty()) {
        m_context.messages().show(u"선택한 CMS 출금동의자료 파일이 없습니다."_s, platform::Buttons::Ok,
                                  platform::MessageBox::programTitle());
        return;
    }
    // Only to the screen that opened it, while it still shows the same member.
    if (m_caller && m_callerWindow && m_caller->shownMemberKey() == m_memberKey)
        m_caller->takeEvidence(EvidenceChoice{m_date->dateTime(), m_chosenKind, m_chosenExt, m_chosenPath});
    // Follows takeEvidence, since the choice is built from these members. If the caller is gone or
    // shows another member, the choice is dropped and the popup closes all the same.
    clearSelection();
    close();
}

void AgreementEvidencePopup::closeEvent(QCloseEvent* event)
{
    // Replaces the loaded page, so it does not keep running until the deferred deletion takes the
    // view away.
    openViewer(QUrl(u"about:blank"_s));
    // Emptied before events run, so a select click arriving during closing finds no file to hand
    // back.
    m_chosenPath.clear();
    letEventsRun();
    core::PopupDialog::closeEvent(event);
}

} // namespace velto::members
