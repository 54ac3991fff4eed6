#include "shared/ui/WebPostWindow.h"

#include "platform/InstallSettings.h"
#include "core/ui/DialogFrame.h"
#include "support/Find.h"
#include "support/TestContext.h"
#include "support/TestEnvironment.h"
#include "members/registration/ui/WebProssWindow.h"

#include <QHash>
#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWebEngineView>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace velto;
using velto::test::find;

namespace {

constexpr int kDeadlineMs = 15000;
const QString kPostcodePath = u"/dornkelt/etc_load/daum_postcode_iframe.php"_s;

// The operator's web server for these cases: answers each path with its page
// and keeps the paths asked for.
class PageServer final
{
public:
    PageServer()
    {
        m_server.listen(QHostAddress::LocalHost);
        QObject::connect(&m_server, &QTcpServer::newConnection, &m_server, [this] { accept(); });
    }

    void page(const QString& path, const QString& html) { m_pages.insert(path, html); }
    QString base() const { return u"http://127.0.0.1:"_s + QString::number(m_server.serverPort()); }
    // The pages asked for (the browser's own icon requests left out).
    QStringList requested() const
    {
        QStringList pages = m_requested;
        pages.removeIf([](const QString& target) { return target.startsWith(u"/favicon"_s); });
        return pages;
    }

private:
    void accept()
    {
        while (QTcpSocket* socket = m_server.nextPendingConnection()) {
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { answer(socket); });
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    }

    void answer(QTcpSocket* socket)
    {
        m_buffers[socket] += socket->readAll();
        const QByteArray& request = m_buffers[socket];
        if (!request.contains("\r\n\r\n"))
            return;
        const QString target = QString::fromLatin1(request.split(' ').value(1));
        m_buffers.remove(socket);
        m_requested.append(target);
        const QString path = target.section(u'?', 0, 0);
        const bool known = m_pages.contains(path);
        const QByteArray body = known ? m_pages.value(path).toUtf8() : QByteArray("<html><body>없음</body></html>");
        QByteArray reply = (known ? "HTTP/1.1 200 OK\r\n" : "HTTP/1.1 404 Not Found\r\n");
        reply += "Content-Type: text/html; charset=utf-8\r\nConnection: close\r\nContent-Length: "
                 + QByteArray::number(body.size()) + "\r\n\r\n" + body;
        socket->write(reply);
        socket->disconnectFromHost();
    }

    QTcpServer m_server;
    QHash<QString, QString> m_pages;
    QHash<QTcpSocket*, QByteArray> m_buffers;
    QStringList m_requested;
};

QString resultPage(const QString& postcode, const QString& address)
{
    return u"<html><body><form><input type=hidden id=postcode value=\"%1\">"
           u"<input type=hidden id=selAddress value=\"%2\"></form>선택됨</body></html>"_s.arg(postcode, address);
}

class WebPost : public ::testing::Test
{
protected:
    void SetUp() override
    {
        t.install.webBase = server.base();
        postnum.setText(u"00000"_s);
        address.setText(u"이전 주소"_s);
        detail.setText(u"이전 상세"_s);
    }

    // Runs setPost with a deadline; during() runs once the window's event loop is going.
    bool runPost(const std::function<void()>& during = {})
    {
        QTimer::singleShot(0, &window, [this, during] {
            if (during)
                during();
        });
        bool timedOut = false;
        QTimer::singleShot(kDeadlineMs, &window, [this, &timedOut] {
            timedOut = true;
            window.reject();
        });
        window.setPost(&postnum, &address, &detail);
        return !timedOut;
    }

    PageServer server;
    test::TestContext t;
    shared::WebPostWindow window{t.ctx};
    QLineEdit postnum;
    QLineEdit address;
    QLineEdit detail;
};

TEST_F(WebPost, ChosenAddressLandsInTheCallersBoxes)
{
    server.page(kPostcodePath, resultPage(u"06236"_s, u"서울특별시 강남구 테헤란로 123"_s));
    ASSERT_TRUE(runPost());
    EXPECT_EQ(window.result(), QDialog::Accepted);
    EXPECT_EQ(window.pageUrl(), server.base() + kPostcodePath);
    EXPECT_EQ(postnum.text(), u"06236"_s);
    EXPECT_EQ(address.text(), u"서울특별시 강남구 테헤란로 123"_s);
    // The detail box is held, never written.
    EXPECT_EQ(detail.text(), u"이전 상세"_s);
}

TEST_F(WebPost, FirstLoadBeforeAChoiceWritesNothingAndStaysOpen)
{
    server.page(kPostcodePath, resultPage(QString(), QString()));
    server.page(u"/choice"_s, resultPage(u"48058"_s, u"부산광역시 해운대구 우동"_s));
    QSignalSpy reads(&window, &shared::WebPostWindow::documentRead);
    bool openAfterFirst = false;
    QString postAfterFirst;
    ASSERT_TRUE(runPost([&] {
        // Wait for the first page to be read, then make the user's choice.
        if (reads.isEmpty() && !reads.wait(kDeadlineMs))
            return;
        openAfterFirst = window.isVisible();
        postAfterFirst = postnum.text();
        find<QWebEngineView>(window, u"WB1"_s)->setUrl(QUrl(server.base() + u"/choice"_s));
    }));
    EXPECT_TRUE(openAfterFirst);
    EXPECT_EQ(postAfterFirst, u"00000"_s);
    EXPECT_EQ(reads.value(0).value(0).toString(), u""_s);
    EXPECT_EQ(postnum.text(), u"48058"_s);
    EXPECT_EQ(address.text(), u"부산광역시 해운대구 우동"_s);
}

TEST_F(WebPost, ValuesInAFrameLoadedLaterAreRead)
{
    // The search page shows its result in a frame of its own after a while.
    server.page(kPostcodePath, u"<html><body>검색<input id=postcode value=\"\"><iframe id=f></iframe>"
                               u"<script>setTimeout(function () { document.getElementById('f').src = '/frame'; }, 200);"
                               u"</script></body></html>"_s);
    server.page(u"/frame"_s, resultPage(u"34126"_s, u"대전광역시 유성구 대학로 99"_s));
    ASSERT_TRUE(runPost());
    EXPECT_EQ(postnum.text(), u"34126"_s);
    EXPECT_EQ(address.text(), u"대전광역시 유성구 대학로 99"_s);
    EXPECT_TRUE(server.requested().contains(u"/frame"_s));
}

TEST_F(WebPost, PostcodeWithoutAddressEmptiesTheAddressBox)
{
    // Values set by the page's own script count as well as those in the markup.
    server.page(kPostcodePath, u"<html><body><input id=postcode><span id=selAddress></span>"
                               u"<script>document.getElementById('postcode').value = '63309';</script>"
                               u"</body></html>"_s);
    ASSERT_TRUE(runPost());
    EXPECT_EQ(postnum.text(), u"63309"_s);
    EXPECT_EQ(address.text(), u""_s);
    EXPECT_EQ(detail.text(), u"이전 상세"_s);
}

TEST_F(WebPost, CloseImageLeavesTheBoxesAsTheyWere)
{
    server.page(kPostcodePath, resultPage(QString(), QString()));
    QSignalSpy reads(&window, &shared::WebPostWindow::documentRead);
    ASSERT_TRUE(runPost([&] {
        if (reads.isEmpty() && !reads.wait(kDeadlineMs))
            return;
        find<QToolButton>(window, u"imgClose"_s)->click();
    }));
    EXPECT_EQ(window.result(), QDialog::Rejected);
    EXPECT_EQ(reads.count(), 1);
    EXPECT_EQ(postnum.text(), u"00000"_s);
    EXPECT_EQ(address.text(), u"이전 주소"_s);
    EXPECT_EQ(detail.text(), u"이전 상세"_s);
}

TEST_F(WebPost, TitleStripCarriesTheTitle)
{
    EXPECT_EQ(find<core::DialogFrame>(window)->title(), u"우편번호 조회(웹)"_s);
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::FramelessWindowHint));
}

TEST(WebPross, OneWindowKeepsTheNumberItWasLoadedWith)
{
    test::TestContext t;
    QPointer<members::WebProssWindow> slot; // the opener's
    PageServer server;
    server.page(u"/dornkelt/cs_load/hometaxapi_chkcomnum_get.php"_s, u"<html><body>계속사업자</body></html>"_s);
    t.install.webBase = server.base();
    const QString expected = server.base() + u"/dornkelt/cs_load/hometaxapi_chkcomnum_get.php?comnum=1234567890"_s;

    QPointer<members::WebProssWindow> first = members::WebProssWindow::openIn(slot, t.ctx, u"1234567890"_s);
    first->showWindow();
    EXPECT_TRUE(first->isVisible());
    EXPECT_FALSE(first->isModal());
    EXPECT_EQ(first->pageUrl(), expected);
    EXPECT_EQ(find<core::DialogFrame>(first)->title(), u"국세청 사업자등록상태조회"_s);
    ASSERT_TRUE(QTest::qWaitFor([&] { return server.requested().size() == 1; }, kDeadlineMs));
    EXPECT_EQ(server.requested().value(0), u"/dornkelt/cs_load/hometaxapi_chkcomnum_get.php?comnum=1234567890"_s);

    // A second lookup while it is open only brings the same window forward.
    members::WebProssWindow* second = members::WebProssWindow::openIn(slot, t.ctx, u"9876543210"_s);
    EXPECT_EQ(second, first.data());
    second->showWindow();
    EXPECT_EQ(second->pageUrl(), expected);
    QTest::qWait(300);
    EXPECT_EQ(server.requested().size(), 1);

    // The close image unloads it; the next lookup loads afresh.
    find<QToolButton>(first, u"imgClose"_s)->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());
    QPointer<members::WebProssWindow> third = members::WebProssWindow::openIn(slot, t.ctx, u"9876543210"_s);
    third->showWindow();
    EXPECT_TRUE(third->pageUrl().endsWith(u"comnum=9876543210"_s));
    third->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace
