/*
 * Turns the explorer's request into a modal print window and sends its codes to the class that
 * prints the chosen kind. printList fills the list through PrtTaisho, then sets databases and
 * paths, all before exec, because printNow reads them from the form. Each call of printNow builds
 * a new printing object.
 */
#include "pricelib/ui/frmVrkPrtItiran.h"

#include "platform/msg/MessageService.h"
#include "platform/ui/BusyScope.h"
#include "pricelib/core/CGyo.h"
#include "pricelib/core/CKisotan.h"
#include "pricelib/core/CSekou.h"

namespace Melwick {

frmVrkPrtItiran::frmVrkPrtItiran(QWidget* parent)
    : PrtWindowBase(QStringLiteral("frmVrkPrtItiran"), QStringLiteral("一覧表印刷"), 5640, 0,
                    parent)
{}

void frmVrkPrtItiran::PrtTaisho(const QString& code)
{
    // With pcnt 3 the list gets 4 entries and the code goes to index 3; a negative pcnt counts as
    // 0. A pcnt below the present end shortens the list.
    const qsizetype size = qMax<qsizetype>(0, pcnt) + 1;
    codes_.resize(size);
    codes_[size - 1] = code;
}

void frmVrkPrtItiran::printList(const Request& request, QWidget* parent)
{
    if (request.codes.isEmpty()) {
        MsgBox(QStringLiteral("印刷対象単価を選択して下さい"), vbExclamation,
               QStringLiteral("単価一覧印刷"));
        return;
    }
    frmVrkPrtItiran form(parent);
    form.pcnt = 0;
    form.PrtTaisho(request.parentCode);
    for (qsizetype k = 0; k < request.codes.size(); ++k) {
        // PrtTaisho reads pcnt, so it is set before each call. For codes A and B the list ends as
        // parent, A, B with pcnt 2.
        form.pcnt = qint32(k + 1);
        form.PrtTaisho(request.codes[k]);
    }
    form.TanKbn = request.TanKbn;
    form.db0 = request.db0;
    form.db1 = request.db1;
    form.Fini = request.Fini;
    form.Cini = request.Cini;
    form.FmtPath = request.FmtPath;
    form.TbPathC = request.TbPathC;
    form.exec();
}

qint32 frmVrkPrtItiran::printNow(bool preview, const QString& formatName)
{
    const PrintOptions& o = options();
    // The three print methods take the same arguments, so only the object and the method differ
    // per kind.
    auto call = [&](auto& target, auto member) {
        target.CIni = Cini;
        target.FmtPath = FmtPath;
        return (target.*member)(codes_, pcnt, preview, o.PageDisp, o.FirstPageNo, o.FooterDisp,
                                o.FooterPoint_H, o.GouDisp, o.CodeDisp, o.Kananuki, this,
                                formatName);
    };
    switch (TanKbn) {
    case 1: {
        CKisotan kiso;
        kiso.setDb(db0);
        return call(kiso, &CKisotan::PrintKisotan);
    }
    case 2: {
        CSekou sekou;
        sekou.setDb(db1);
        return call(sekou, &CSekou::PrintSekou1);
    }
    case 3: {
        CGyo gyo;
        gyo.setDb(db1);
        return call(gyo, &CGyo::PrintSekouGyo);
    }
    default:
        return 0;
    }
}

} // namespace Melwick
