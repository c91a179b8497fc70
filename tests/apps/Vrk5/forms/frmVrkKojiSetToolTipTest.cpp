#include "CutTexts.h"
#include "FormTesting.h"
#include "JobWindowFixture.h"
#include "ProgramFont.h"
#include "TooltipsOnScreen.h"
#include "apps/Vrk5/forms/frmVrkKojiSet.h"
#include "job/core/VrkSubFol.h"
#include "platform/ui/Grid.h"

#include <QFontMetrics>
#include <QScreen>

using namespace formtesting;

namespace {

class KojiSetToolTipTest : public JobWindowTest
{};

// The longest save name its box takes (229 characters, no blank in it) is
// a line half again as wide as a notebook's screen: resting the pointer on
// it in 工事設定's list shows it whole within the screen, broken into lines
// between its characters, as the plain text it is.
TEST_F(KojiSetToolTipTest, TheLongestSaveNameShowsWholeWithinTheScreen)
{
    const ProgramFont font;
    const QString longest = QStringLiteral("K") + QString(228, u'9');
    ASSERT_EQ(jobfixture::makeJob(jobFol, longest), QString());
    CVrkKojiTitle title;
    title.KojiFol = jobFol;
    title.KojiHozonmei = longest;
    title.MituNo = QStringLiteral("1");
    ASSERT_EQ(title.WriteTitle(), 0) << title.msg.toStdString();
    ASSERT_EQ(jobfixture::makeList(jobFol), QString());
    ASSERT_TRUE(VrkSubFol::RebuildKojiList(jobFol));

    QString folder = jobFol;
    QString job;
    whenModal([&](QDialog* d) {
        QCoreApplication::sendPostedEvents();
        QApplication::processEvents();
        auto* list = child<Grid>(d, "ssK");
        ASSERT_EQ(list->text(1, 1), longest);
        EXPECT_EQ(cuttexts::tooltipOf(*list, 1, 1), longest);
        const QLabel* tip = cuttexts::shownTooltipLabel();
        ASSERT_NE(tip, nullptr);
        ASSERT_GT(QFontMetrics(tip->font()).horizontalAdvance(longest),
                  tip->screen()->availableGeometry().width())
            << "the name is wider than the screen";
        EXPECT_EQ(tooltips::faults(*tip, longest), QStringList());
        EXPECT_LE(tip->width(), tip->screen()->availableGeometry().width());
        child<QAbstractButton>(d, "cmdCancel")->click();
    });
    (void)frmVrkKojiSet::FormShow(nullptr, folder, job);
}

} // namespace
