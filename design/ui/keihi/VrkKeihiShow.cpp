/*
 * Opens the overhead result window for one job: the document header supplies the design sides, the
 * title supplies the rule family, and the window's own answer is handed back unchanged.
 */
#include "design/ui/keihi/VrkKeihiShow.h"

#include "design/core/VrkSekkeiCom.h"
#include "design/ui/keihi/frmVrkKeihiKeisan0.h"
#include "job/core/CVrkKojiTitle.h"
#include "platform/msg/MessageService.h"

namespace VrkKeihi {

int ShowKeihiKeisan(QWidget* parent, const QString& kojiFol, const QString& hozonmei)
{
    const QString caption = QStringLiteral("経費計算");
    qint32 sekkeiTaisyo = 0;
    qint32 sekkeiKubun = 0;
    QString message;
    if (VrkSekkeiCom::ReadSekkeiHeader(kojiFol, hozonmei, sekkeiTaisyo, sekkeiKubun, message) != 0) {
        MsgBox(message, vbCritical, caption);
        return 7;
    }
    CVrkKojiTitle title;
    title.KojiFol = kojiFol;
    title.KojiHozonmei = hozonmei;
    title.ReadChkMode = 0;
    qint32 type = 0;
    // A title that cannot be read does not stop the task: type is still 0, so after the message
    // the job goes on under the land rules. A header that cannot be read, above, ends the call.
    if (title.ReadTitle() != 0) {
        MsgBox(QStringLiteral("経費計算タイプが判別できません。国土交通省で処理します。\r\n") + title.msg,
               vbCritical, caption);
    } else {
        type = title.KeihiType;
    }
    switch (type) {
    case 0:
        return frmVrkKeihiKeisan0::FormShow(parent, KeihiFamily::Land, kojiFol, hozonmei,
                                            sekkeiTaisyo, sekkeiKubun);
    case 1:
        return frmVrkKeihiKeisan0::FormShow(parent, KeihiFamily::Agriculture, kojiFol, hozonmei,
                                            sekkeiTaisyo, sekkeiKubun);
    default:
        return 0;
    }
}

} // namespace VrkKeihi
