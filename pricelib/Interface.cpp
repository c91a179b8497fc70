#include "pricelib/Interface.h"

#include "platform/msg/MessageService.h"

#include <exception>

namespace {

const QString ExplorerTitle = QStringLiteral("単価エクスプローラ");

bool notAvailable(Interface& object, const Interface::ExploreCall&)
{
    object.RtStatus = GCRTVAL_CANCEL;
    MsgBox(QStringLiteral("単価エクスプローラはまだ使用できません。"), vbExclamation,
           ExplorerTitle);
    return false;
}

Interface::Explorer& installed()
{
    static Interface::Explorer explorer = notAvailable;
    return explorer;
}

} // namespace

int tankaAttrib(const TankaObject& tanka)
{
    if (const auto* kisotan = std::get_if<CKisotan>(&tanka))
        return kisotan->Attrib;
    if (const auto* sekou = std::get_if<CSekou>(&tanka))
        return sekou->Attrib;
    return -1;
}

Interface::Explorer Interface::setExplorer(Explorer explorer)
{
    Explorer previous = std::move(installed());
    installed() = explorer ? std::move(explorer) : Explorer(notAvailable);
    return previous;
}

bool Interface::ExploreDoModal(CVrkKitei* kit, const QString& Fname0, const QString& Fname1,
                               const QString& Fname2, const QString& Fname3, qint32 TanMode,
                               qint32 flags, std::optional<double>, std::optional<double>,
                               const QString& caption)
{
    const ExploreCall call{kit, Fname0, Fname1, Fname2, Fname3, TanMode, flags, caption};
    try {
        return installed()(*this, call);
    } catch (const std::exception& error) {
        MsgBox(QString::fromUtf8(error.what()), vbExclamation, ExplorerTitle);
        return false;
    }
}
