/*
 * Opens the evidence popup for a fake calling screen and works it through its buttons, with file
 * dialogs answered and messages collected by the test context. A picked file is checked for size
 * and extension against the chosen kind, previewed if it is a picture, and handed to the caller on
 * confirmation. For a card whose state says a file is set, the popup looks in an FTP store and
 * shows the stored file through a web page instead. Local FTP and HTTP peers play those servers
 * where a test needs them.
 */
#include "members/registration/ui/AgreementEvidencePopup.h"

#include "platform/InstallSettings.h"
#include "platform/Paths.h"
#include "core/SessionState.h"
#include "support/Files.h"
#include "support/Find.h"
#include "support/Peers.h"
#include "support/TestContext.h"
#include "support/TestEnvironment.h"
#include "support/TestSecrets.h"

#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QWebEngineView>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;
using namespace velto;
using namespace velto::members;
using platform::joinPath;
using test::find;

namespace {

// A screen that opens the popup, as the registration screen or the card does.
class TestCaller final : public AgreementEvidenceCaller
{
public:
    // The number tells the popup who opened it: the tests use 21 for the registration screen and
    // 22 for the card.
    explicit TestCaller(int caller) : m_callerNo(caller) {}
    // Null once a test has reset the window to play a closing screen.
    QWidget* callerWindow() override { return window.get(); }
    int popupCaller() const override { return m_callerNo; }
    QString customerName() const override { return name; }
    // Returns the present value, so a test can switch to another member while the popup is open.
    QString shownMemberKey() const override { return member; }
    QString agreeStateCaption() const override { return state; }
    QString loadedPayerNumber() const override { return u"0000001234"_s; }
    // Given in its short form; the stored file names in the card tests carry this bank as 004.
    QString loadedBankCode() const override { return u"4"_s; }
    QString loadedAccountNo() const override { return u"110-22"_s; }
    // Appends instead of overwriting, so a test can prove that nothing was handed over by the
    // unchanged count.
    void takeEvidence(const EvidenceChoice& choice) override { taken.append(choice); }

    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    QString name = u"홍길동"_s;
    QString member = u"1234"_s;
    QString state = u"미설정"_s;
    QList<EvidenceChoice> taken;

private:
    int m_callerNo;
};

class AgreementEvidencePopupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The two sites differ only in the port, which lets a test tell from the address which of
        // them a page belongs to. Tests that need a page to load replace both.
        t.install.webBase = u"http://127.0.0.1:1"_s;
        t.install.webEditionSite = u"http://127.0.0.1:2"_s;
        // The blank is deliberate: it stays as it is in the store's folder name but must be
        // encoded in the viewer address.
        t.session.HeadOfficeId = u"dorn 01"_s;
    }
    // Runs before the fixture's members are destroyed, so a popup still open goes while the
    // context it was opened with is alive.
    void TearDown() override { AgreementEvidencePopup::closeAll(); }

    QString file(const QString& name, int size)
    {
        const QString path = joinPath(test::tempFolder(), name);
        test::writeFile(path, QByteArray(size, 'x'));
        return path;
    }
    // Writes a real JPEG, since the preview needs something it can decode. The single colour
    // compresses well, which helps to keep even the larger pictures under the size limit for a
    // pick.
    QString picture(const QString& name, int w, int h)
    {
        QImage image(w, h, QImage::Format_RGB32);
        image.fill(Qt::darkGreen);
        const QString path = joinPath(test::tempFolder(), name);
        EXPECT_TRUE(image.save(path, "JPG"));
        return path;
    }
    // The answer must be queued before the click, because the click opens the dialog.
    void pick(AgreementEvidencePopup* popup, const QString& path)
    {
        t.fileDialogs.answer(path);
        find<QPushButton>(popup, u"scrBTN_2"_s)->click();
    }

    test::TestContext t;
};

// Starts with the webBase given in SetUp; the two have to be changed together.
const QString kUrlCompressor = u"http://127.0.0.1:1/web_velto/agree_img_compressor_vb.php"_s;

TEST_F(AgreementEvidencePopupTest, OpensOnKindOneWithTheCompressorPage)
{
    TestCaller caller(21);
    // For the registration screen a blank name leaves the brackets out of the heading. The card
    // below shows them even when the name is empty.
    caller.name = u"  "_s;
    AgreementEvidencePopup* popup = AgreementEvidencePopup::open(t.ctx, caller);
    EXPECT_EQ(popup->objectName(), u"popupFrm21_EI"_s);
    EXPECT_FALSE(popup->isModal());
    EXPECT_EQ(find<QLabel>(popup, u"Label2"_s)->text(), u"CMS 출금동의자료 설정"_s);
    EXPECT_EQ(popup->chosenKind(), 1);
    EXPECT_EQ(popup->chosenFilter(), AgreementEvidencePopup::kPictureFilter);
    EXPECT_TRUE(find<QRadioButton>(popup, u"Opt_FKind_1"_s)->isChecked());
    EXPECT_FALSE(find<QRadioButton>(popup, u"Opt_FKind_2"_s)->isEnabled());
    EXPECT_EQ(popup->viewerUrl(), QUrl(kUrlCompressor));
    // The width is 829 pixels, and 829 * 15 = 12435.
    EXPECT_EQ(find<QWidget>(popup, u"Picture1"_s)->width() * 15, 12435);

    TestCaller card(22);
    card.name.clear();
    AgreementEvidencePopup* second = AgreementEvidencePopup::open(t.ctx, card);
    EXPECT_EQ(find<QLabel>(second, u"Label2"_s)->text(), u"CMS 출금동의자료 설정 []"_s);
}

TEST_F(AgreementEvidencePopupTest, OpensCentredOverTheWindowThatOpenedIt)
{
    TestCaller caller(21);
    caller.window->setGeometry(300, 200, 900, 700);
    // Shown before the popup opens, so that there is a placed window to centre on.
    caller.window->show();
    AgreementEvidencePopup* popup = AgreementEvidencePopup::open(t.ctx, caller);
    const QPoint owner = caller.window->frameGeometry().center();
    const QPoint centre = popup->frameGeometry().center();
    // The horizontal and vertical distances are added up and may come to 4 pixels, which leaves
    // room for rounding and frames.
    EXPECT_LE((owner - centre).manhattanLength(), 4)
        << centre.x() << "," << centre.y() << " against " << owner.x() << "," << owner.y();
}

// Walks one popup through both sides of each size limit and through matching and wrong extensions.
// Since the popup is reused, a refused pick must also drop the file accepted before it: d.jpg is
// refused after c.JPG was taken, and the path is empty afterwards.
TEST_F(AgreementEvidencePopupTest, PickedFilesAreCheckedBySizeAndExtension)
{
    struct Case
    {
        int kind;
        QString name;
        int size;
        QString message; // empty: the file stays chosen
    };
    const QString size = u"\n선택한 파일 크기 : "_s;
    // 100 and 299,999 bytes pass, 99 and 300,000 do not. The size in the message has at least four
    // digits, so 99 reads 0,099. tiny.wav is both too small and of the wrong type for kind 1, and
    // only the size is reported, so that check comes first.
    const QList<Case> cases = {
        {1, u"a.jpg"_s, 99, u"100Byte 이상의 출금동의자료 파일을 선택 하십시오."_s + size + u"0,099 byte"_s},
        {1, u"b.jpg"_s, 100, {}},
        {1, u"c.JPG"_s, 299999, {}},
        {1, u"d.jpg"_s, 300000,
         u"300,000Byte(300Kbyte) 미만의 출금동의자료 파일을 선택 하십시오."_s + size + u"300,000 byte"_s},
        {1, u"e.wav"_s, 200,
         u"선택한 출금동의자료의 확장자가 자료구분값[서면]과 맞지 않습니다.\n알맞은 자료로 다시 선택 하십시오."_s},
        {1, u"tiny.wav"_s, 50, u"100Byte 이상의 출금동의자료 파일을 선택 하십시오."_s + size + u"0,050 byte"_s},
        {3, u"f.pdf"_s, 500, {}},
        {4, u"g.WMA"_s, 500, {}},
        {5, u"h.jpg"_s, 500,
         u"선택한 출금동의자료의 확장자가 자료구분값[ARS]과 맞지 않습니다.\n알맞은 자료로 다시 선택 하십시오."_s},
    };
    TestCaller caller(21);
    AgreementEvidencePopup* popup = AgreementEvidencePopup::open(t.ctx, caller);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        find<QRadioButton>(popup, u"Opt_FKind_"_s + QString::number(c.kind))->click();
        t.messages.clear(); // a kind change re-checks the file still chosen
        const QString path = file(c.name, c.size);
        pick(popup, path);
        if (c.message.isEmpty()) {
            EXPECT_TRUE(t.messages.texts().isEmpty());
            EXPECT_EQ(popup->chosenPath(), path);
            // The extension is kept in lower case, so c.JPG gives jpg.
            EXPECT_EQ(popup->chosenExt(), c.name.section(u'.', -1).toLower());
            EXPECT_EQ(find<QLabel>(popup, u"Lbl_fileurl"_s)->text(), path);
        } else {
            EXPECT_EQ(t.messages.texts(), QStringList{c.message}) << "one refusal, then the pick stops";
            // value(0) returns a default entry if the list is empty, so a missing message fails
            // the test without ending it in a crash.
            EXPECT_EQ(t.messages.entries().value(0).title, u"확인"_s);
            EXPECT_TRUE(popup->chosenPath().isEmpty());
            EXPECT_TRUE(find<QLabel>(popup, u"Lbl_fileurl"_s)->text().isEmpty());
        }
    }
    EXPECT_EQ(t.fileDialogs.requests.last().title, u"CMS 출금동의자료 선택"_s);
    // The last case has kind 5, so the dialog offered sound files.
    EXPECT_EQ(t.fileDialogs.requests.last().filter, AgreementEvidencePopup::kSoundFilter);
}

TEST_F(AgreementEvidencePopupTest, AKindChangeRecheckesTheChosenFile)
{
    TestCaller caller(21);
    AgreementEvidencePopup* popup = AgreementEvidencePopup::open(t.ctx, caller);
    pick(popup, file(u"scan.jpg"_s, 400));
    // 400 bytes is a valid size, so only the extension can fail here. The file is dropped, but the
    // newly clicked kind stays.
    find<QRadioButton>(popup, u"Opt_FKind_4"_s)->click();
    EXPECT_EQ(t.messages.texts(), QStringList{u"선택한 출금동의자료의 확장자가 자료구분값[녹취]과 맞지 않습니다.\n"
                                              u"알맞은 자료로 다시 선택 하십시오."_s});
    EXPECT_TRUE(popup->chosenPath().isEmpty());
    EXPECT_EQ(popup->chosenKind(), 4);
    // For recordings a label takes the place of the web page, and going back to kind 1 restores
    // the page.
    EXPECT_TRUE(find<QLabel>(popup, u"Label7"_s)->isVisibleTo(popup));
    EXPECT_FALSE(popup->webViewer()->isVisibleTo(popup));
    find<QRadioButton>(popup, u"Opt_FKind_1"_s)->click();
    EXPECT_TRUE(popup->webViewer()->isVisibleTo(popup)) << "the image-size page again";

    // A file that shrank below 30 bytes since the pick: cleared, the clicked kind holds.
    t.messages.clear();
    const QString shrinking = file(u"shrink.jpg"_s, 200);
    pick(popup, shrinking);
    // The pick saw 200 bytes, so the message about 20 shows that the size is read again from disk.
    // The lower limit named here is 30 bytes, not the 100 that applies to a pick.
    test::writeFile(shrinking, QByteArray(20, 'x'));
    find<QRadioButton>(popup, u"Opt_FKind_3"_s)->click();
    EXPECT_EQ(t.messages.texts(), QStringList{u"30Byte 이상의 출금동의자료 파일을 선택 하십시오.\n"
                                              u"선택한 파일 크기 : 0,020 byte"_s});
    EXPECT_TRUE(popup->chosenPath().isEmpty());
    EXPECT_EQ(popup->chosenKind(), 3);
    EXPECT_TRUE(find<QRadioButton>(popup, u"Opt_FKind_3"_s)->isChecked());
}

// The picture is scaled to a width of 12180 units, 15 to a pixel, and its height follows in
// proportion. Whatever exceeds the 7920 units of visible height becomes the scroll range.
TEST_F(AgreementEvidencePopupTest, PreviewIsFullWidthAndScrollsWhatIsTaller)
{
    TestCaller caller(21);
    AgreementEvidencePopup* popup = AgreementEvidencePopup::open(t.ctx, caller);
    auto* image = find<QLabel>(popup, u"Img_EI"_s);
    auto* scroll = find<QScrollBar>(popup, u"VScroll1"_s);
    struct Case
    {
        int w, h;
        bool scrolls;
        int maximum;
    };
    // 400x600 gives 12180 * 600 / 400 = 18270, so 10350 remain to scroll. 40x1600 gives 487200,
    // whose rest is cut to the maximum of 32767. 600x300 gives 6090, which fits without scrolling.
    for (const Case& c : {Case{400, 600, true, 18270 - 7920}, Case{40, 1600, true, 32767}, Case{600, 300, false, 0}}) {
        pick(popup, picture(u"p%1.jpg"_s.arg(c.h), c.w, c.h));
        // The generated picture has to pass the size check, or the preview would have nothing to
        // show.
        ASSERT_EQ(popup->chosenPath().isEmpty(), false);
        EXPECT_FALSE(image->pixmap().isNull());
        EXPECT_EQ(image->width() * 15, 12180);
        EXPECT_EQ(image->height(), 12180 * c.h / c.w / 15);
        EXPECT_EQ(scroll->isEnabled(), c.scrolls);
        if (c.scrolls) {
            EXPECT_EQ(scroll->maximum(), c.maximum);
            EXPECT_EQ(scroll->pageStep(), c.maximum / 2);
            // The bar counts in the same units as the height: 1500 / 15 moves the picture up by
            // 100 pixels.
            scroll->setValue(1500);
            EXPECT_EQ(image->y(), -100);
        }
    }
    // pdf and an undecodable picture: no preview.
    find<QRadioButton>(popup, u"Opt_FKind_3"_s)->click();
    pick(popup, file(u"doc.pdf"_s, 500));
    EXPECT_EQ(popup->chosenExt(), u"pdf"_s);
    // The pick looks at name and size, not at the content, so the file is accepted although it
    // cannot be decoded. The empty pixmap also shows that the last picture's preview is gone.
    pick(popup, file(u"broken.gif"_s, 500));
    EXPECT_EQ(popup->chosenExt(), u"gif"_s);
    EXPECT_TRUE(image->pixmap().isNull());
}

TEST_F(AgreementEvidencePopupTest, ChoiceIsHandedBackOnlyToTheScreenAndMemberThatOpenedIt)
{
    TestCaller caller(21);
    // The date handed over with the choice comes from this clock.
    t.clock.set(QDateTime(QDate(2026, 3, 5), QTime(9, 30)));
    AgreementEvidencePopup* popup = AgreementEvidencePopup::open(t.ctx, caller);
    // Confirming without a file only gives a message; the popup stays open for another try.
    find<QPushButton>(popup, u"scrBTN_0"_s)->click();
    ASSERT_EQ(t.messages.entries().size(), 1);
    EXPECT_EQ(t.messages.lastText(), u"선택한 CMS 출금동의자료 파일이 없습니다."_s);
    EXPECT_EQ(t.messages.entries().last().title, u"VeltoCMS"_s);
    EXPECT_TRUE(popup->isVisible());

    const QString scan = file(u"scan.JPG"_s, 500);
    pick(popup, scan);
    // Turns null by itself when the popup is deleted, which makes it possible to ask about the
    // popup after it is gone.
    QPointer<AgreementEvidencePopup> guard(popup);
    find<QPushButton>(popup, u"scrBTN_0"_s)->click();
    ASSERT_EQ(caller.taken.size(), 1);
    EXPECT_EQ(caller.taken[0].kind, 1);
    EXPECT_EQ(caller.taken[0].ext, u"jpg"_s);
    EXPECT_EQ(caller.taken[0].path, scan);
    EXPECT_EQ(caller.taken[0].date.date(), QDate(2026, 3, 5));
    // The deletion is deferred and no event loop is running here, so the pending delete has to be
    // delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(guard.isNull()) << "the popup closes";

    // Another member shown meanwhile: nothing goes back.
    popup = AgreementEvidencePopup::open(t.ctx, caller);
    pick(popup, scan);
    // The popup was opened for member 1234. Confirming now must not attach that member's file to
    // 99, so the count stays at the one choice from before.
    caller.member = u"99"_s;
    find<QPushButton>(popup, u"scrBTN_0"_s)->click();
    EXPECT_EQ(caller.taken.size(), 1);

    // Cancel leaves the caller alone; a new popup closes the one still open.
    caller.member = u"1234"_s;
    popup = AgreementEvidencePopup::open(t.ctx, caller);
    pick(popup, scan);
    guard = popup;
    // Same screen number but a different caller object, so a choice that went to the wrong one
    // would show in its list.
    TestCaller other(21);
    AgreementEvidencePopup* next = AgreementEvidencePopup::open(t.ctx, other);
    // Accepts a popup that is already deleted as well as one that is only hidden and still waits
    // for its deletion.
    EXPECT_FALSE(guard && guard->isVisible());
    find<QPushButton>(next, u"scrBTN_1"_s)->click();
    EXPECT_EQ(caller.taken.size(), 1);
    EXPECT_TRUE(other.taken.isEmpty());

    // The caller's window closing takes the popup with it.
    popup = AgreementEvidencePopup::open(t.ctx, caller);
    pick(popup, scan);
    guard = popup;
    // Destroys the window while a file is chosen; the popup must go without handing that file
    // over.
    caller.window.reset();
    EXPECT_FALSE(guard && guard->isVisible());
    EXPECT_EQ(caller.taken.size(), 1);
}

// The card's state decides whether the store is searched. The file found there is displayed, but
// it does not count as a file the user has chosen.
TEST_F(AgreementEvidencePopupTest, CardAtSetShowsTheStoredFileInTheViewer)
{
    const QString root = test::tempFolder();
    const QString folder = joinPath(root, u"html/veltocmskr/web_velto/data/ea_file/dorn 01/ei13/agreefile"_s);
    QDir().mkpath(folder);
    // The name is made of member, bank, account, day and kind. The content does not matter, as
    // only the address of the viewer page is compared.
    test::writeFile(joinPath(folder, u"1234_004_110-22_20260301_1.jpg"_s), "stored");
    std::unique_ptr<test::Peer> peer = test::Peer::startFtp(root, u"evid"_s, test::kTestEvidencePassword);
    ASSERT_NE(peer, nullptr);
    t.install.evidenceHost = u"127.0.0.1"_s;
    t.install.evidencePort = peer->port();
    t.install.evidenceUser = u"evid"_s;
    t.install.evidencePassword = test::kTestEvidencePassword;

    TestCaller card(22);
    card.state = u"설정함"_s;
    AgreementEvidencePopup* popup = AgreementEvidencePopup::open(t.ctx, card);
    // The blank in the office id becomes a plus sign in the query, while the folder above has it
    // unchanged.
    EXPECT_EQ(popup->viewerUrl().toString(QUrl::FullyEncoded).toStdString(),
              "http://127.0.0.1:2/html/af_viewer.html?comid=dorn+01&afn=1234_004_110-22_20260301_1.jpg");
    EXPECT_EQ(find<QLabel>(popup, u"Lbl_fileurl"_s)->text(), u"1234_004_110-22_20260301_1.jpg"_s);
    // The label now shows a file name, yet confirming still reports that nothing was chosen.
    find<QPushButton>(popup, u"scrBTN_0"_s)->click();
    EXPECT_EQ(t.messages.lastText(), u"선택한 CMS 출금동의자료 파일이 없습니다."_s);
    AgreementEvidencePopup::closeAll();

    // Another state, or the registration screen, never looks in the store.
    card.state = u"전송함"_s;
    // The store is still running and still holds the file, so the compressor page here is due to
    // the state alone.
    popup = AgreementEvidencePopup::open(t.ctx, card);
    EXPECT_EQ(popup->viewerUrl(), QUrl(kUrlCompressor));
}

// The viewing area loads its pages from the operator's web server: the
// image-size page for the registration screen, and for a card at "설정함" the
// stored file in the viewer, its query values percent-encoded on the way.
TEST_F(AgreementEvidencePopupTest, ViewerPagesLoadFromTheWebServer)
{
    std::unique_ptr<test::Peer> web = test::Peer::startHttp();
    ASSERT_NE(web, nullptr);
    t.install.webBase = web->baseUrl();
    t.install.webEditionSite = web->baseUrl();
    // An ampersand sent as it is would end the comid value after "dorn", and the blank needs
    // encoding too.
    t.session.HeadOfficeId = u"dorn&01 a"_s;
    // The spy is attached after open(), which works because the page finishes loading only once
    // wait() runs the event loop. No signal within 20 seconds, or a failed load, returns false.
    const auto load = [](AgreementEvidencePopup* popup) {
        QSignalSpy loaded(popup->webViewer(), &QWebEngineView::loadFinished);
        EXPECT_TRUE(loaded.wait(20000) || !loaded.isEmpty());
        return !loaded.isEmpty() && loaded.last().value(0).toBool();
    };

    TestCaller registration(21);
    AgreementEvidencePopup* popup = AgreementEvidencePopup::open(t.ctx, registration);
    ASSERT_TRUE(load(popup));
    // The title comes from the page itself, so it proves the content arrived and not just that a
    // load ended.
    EXPECT_EQ(popup->webViewer()->title(), u"이미지 크기 줄이기"_s);
    EXPECT_TRUE(web->requests().contains(u"/web_velto/agree_img_compressor_vb.php"_s))
        << web->requests().join(u' ').toStdString();
    AgreementEvidencePopup::closeAll();

    const QString root = test::tempFolder();
    const QString stored = u"1234_004_110-22_20260301_1.jpg"_s;
    // The office id is used unencoded in the folder name, ampersand and blank included.
    test::writeFile(joinPath(root, u"html/veltocmskr/web_velto/data/ea_file/dorn&01 a/ei13/agreefile"_s, stored),
                    "stored");
    std::unique_ptr<test::Peer> store = test::Peer::startFtp(root, u"evid"_s, test::kTestEvidencePassword);
    ASSERT_NE(store, nullptr);
    t.install.evidenceHost = u"127.0.0.1"_s;
    t.install.evidencePort = store->port();
    t.install.evidenceUser = u"evid"_s;
    t.install.evidencePassword = test::kTestEvidencePassword;
    TestCaller card(22);
    card.state = u"설정함"_s;
    popup = AgreementEvidencePopup::open(t.ctx, card);
    ASSERT_TRUE(load(popup));
    // The viewer page puts the decoded comid and file name into its title, so a value cut off at
    // the ampersand would show here.
    EXPECT_EQ(popup->webViewer()->title(), u"동의자료 보기 dorn&01 a / "_s + stored) << "both values arrive whole";
    // The request as the server received it: the ampersand went out as %26 and the blank as a plus
    // sign.
    EXPECT_TRUE(web->requests().contains(u"/html/af_viewer.html?comid=dorn%2601+a&afn="_s + stored))
        << web->requests().join(u' ').toStdString();
}

} // namespace
