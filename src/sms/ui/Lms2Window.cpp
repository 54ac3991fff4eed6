/*
 * Runs the send screen for the result notice of one file, where each notice kind brings its own
 * result types, template and recipients. setNoticeKind stores the kind and fills the combo box;
 * choosing a result type then sets the template and reloads the recipients, while a kind without
 * types loads them directly. showFileNotice wraps the whole run. noticeFile must be set before
 * setNoticeKind, because the recipient query already uses it.
 */
#include "sms/ui/Lms2Window.h"

#include "platform/EventTurns.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/UiYield.h"
#include "core/AppContext.h"
#include "core/LoginIni.h"
#include "core/Recordset.h"
#include "sms/ResultTargets.h"
#include "sms/SendCheck.h"
#include "sms/SmsSender.h"

#include <QApplication>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QRadioButton>

#include <memory>

using namespace Qt::StringLiterals;

namespace velto::sms {

namespace {

// One entry per grid column, matched by position: index 2, at 8200 the widest, is the message
// text.
const QList<int> kWidths = {500, 1200, 8200, 1200, 1200, 1400, 1200, 1200, 1200};
const QList<int> kAlignments = {4, 1, 1, 7, 4, 4, 7, 7, 4};

} // namespace

Lms2Window::Lms2Window(core::AppContext& context, SmsModule& sms, QWidget* parent)
    : SendScreen(context, sms, Variant::ResultNotice, context.loginIni().read(core::LoginIniKeys::SmsMsg3).trimmed(),
                 parent),
      m_resultTypes(new QComboBox(this))
{
    setObjectName(u"frmLMS2"_s);
    setWindowTitle(u"전송 대상 선택"_s);
    m_lmsChoice->setText(u"LMS (2,000byte/44원)"_s);
    m_cutNote->setText(
        u"※ 자동 완성 변수나 특수문자에 따라 고객별 보낼 메세지에 표기된 내용보다 더 잘릴 수 있습니다."_s);
    setCountLine(countLine(0, 0));
    m_resultTypes->setObjectName(u"Combo1"_s);
    m_resultTypes->setMinimumWidth(110);
    optionArea()->addWidget(m_resultTypes, 0, 3);
    clearGrid();
    connect(m_resultTypes, &QComboBox::currentIndexChanged, this, &Lms2Window::resultTypeChanged);
}

void Lms2Window::setNoticeKind(int16_t fileKey)
{
    {
        const QSignalBlocker quiet(m_resultTypes);
        m_resultTypes->clear();
    }
    m_kind = fileKey;
    if (!isNoticeKind(fileKey))
        return;
    const QStringList types = resultTypesOf(fileKey);
    if (!types.isEmpty()) {
        {
            const QSignalBlocker quiet(m_resultTypes);
            m_resultTypes->addItems(types);
            // addItems on an empty box selects the first entry by itself. Going back to -1 makes
            // the setCurrentIndex(0) below a real change; without it no signal would come and
            // nothing would load.
            m_resultTypes->setCurrentIndex(-1);
        }
        m_resultTypes->setCurrentIndex(0); // runs the result-type change
        return;
    }
    m_resultTypes->hide();
    if (fileKey == NoticeKind::DonationReceipt)
        setTemplateText(convertOldForm(donationTemplate()));
    loadResultTargets();
}

void Lms2Window::resultTypeChanged(int index)
{
    if (index < 0)
        return;
    // Replaces the whole template, so edits made for the previous result type are gone.
    setTemplateText(convertOldForm(resultTemplate(context().loginIni(), m_kind, index)));
    loadResultTargets();
}

void Lms2Window::loadResultTargets()
{
    // A kind without result types leaves the box empty at index -1, which counts as type 0 here.
    const int resultType = std::max(0, m_resultTypes->currentIndex());
    const ResultTargets t = LoadResultTargets(context().db(), m_kind, resultType, noticeFile);
    m_guideLine->setText(t.guideLine);
    if (t.titledLabels) {
        m_amountCaption->setText(t.amountTitle + u" :"_s);
        m_commaAmountCaption->setText(t.amountTitle + u"(,) :"_s);
    }
    clearGrid();
    setCountLine(countLine(t.count, t.count));
    platform::UiYield({})();
    if (t.count > 0) {
        core::Recordset rs;
        context().db().OpenRecordset(t.listSql, t.values, rs);
        fillGrid(rs, kWidths, kAlignments);
        setCommandsEnabled(true);
        return;
    }
    context().messages().show(u"조회 대상이 없거나 조회된 회원 중 핸드폰이 등록된 회원이 없습니다."_s);
    clearGrid();
    setCommandsEnabled(false);
}

void showFileNotice(core::AppContext& context, SmsModule* sms, QWidget* screen, const QString& fileName, int kind)
{
    // Declared before the window so that it is destroyed after it: the window's destructor may
    // still close the SMS connection through this module.
    std::unique_ptr<SmsModule> own;
    SmsModule* module = sms;
    if (!module) {
        own = std::make_unique<SmsModule>(context);
        own->LoadSmsSender();
        module = own.get();
    }
    Lms2Window notice(context, *module, screen);
    notice.noticeFile = fileName;
    notice.setNoticeKind(static_cast<int16_t>(kind));
    platform::eventturns::take();
    notice.exec();
}

} // namespace velto::sms
