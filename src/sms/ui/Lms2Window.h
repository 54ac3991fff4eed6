#pragma once

#include "sms/ui/SendScreen.h"

#include <cstdint>

class QComboBox;

namespace velto::sms {

// The result notice of a file. The caller sets noticeFile (the
// file name, or the run number of a donation-receipt run), calls setNoticeKind with
// the notice kind and shows the screen with exec().
class Lms2Window final : public SendScreen
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Lms2Window)

public:
    explicit Lms2Window(core::AppContext& context, SmsModule& sms, QWidget* parent = nullptr);

    QString noticeFile;

    // Result types, template and recipients of a notice kind (1 to 7); any
    // other kind only empties the result-type list.
    void setNoticeKind(int16_t fileKey);

private:
    void resultTypeChanged(int index);
    void loadResultTargets();

    QComboBox* m_resultTypes;
    int16_t m_kind = 0;
};

// The result notice of a file by SMS (this window with setNoticeKind(kind)), modal
// over the screen; without the program's SMS module one is made for the notice.
void showFileNotice(core::AppContext& context, SmsModule* sms, QWidget* screen, const QString& fileName, int kind);

} // namespace velto::sms
