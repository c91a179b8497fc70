/*
 * Checks how JKTEditCom calls the price explorer and what it does with the outcome, without
 * opening the explorer. FakeExplorer takes the explorer's place through Interface::setExplorer,
 * notes the flags, file name and default code it is called with, and answers with a set price or
 * none. The tests then compare the call and the caller's variables.
 */
#include "conditional/ui/JKTEditComExplorer.h"

#include "JktUiFixture.h"
#include "pricelib/core/Interface.h"

#include <optional>

namespace {

// Stands in for the library's explorer: records the call and picks the
// given price, or closes without one.
class FakeExplorer
{
public:
    // The handler holds this, so the fake must stay where it was built for as long as it is
    // installed. The destructor puts the previous handler back.
    explicit FakeExplorer(std::optional<CSekou> pick)
        : previous_(Interface::setExplorer(
              [this, pick](Interface& i, const Interface::ExploreCall& call) {
                  call_ = call;
                  defaultCode_ = i.DefaultCode;
                  // The handler returns true with or without a pick, so only tanka and RtStatus
                  // tell the caller that a price was chosen.
                  if (pick) {
                      i.tanka = *pick;
                      i.RtStatus = GCRTVAL_OK;
                  }
                  return true;
              }))
    {}
    ~FakeExplorer() { Interface::setExplorer(previous_); }

    Interface::ExploreCall call_;
    QString defaultCode_;

private:
    Interface::Explorer previous_;
};

class ExplorerPick : public JktUiFixture
{};

TEST_F(ExplorerPick, FlagsFollowTheModeAndTheAccess)
{
    struct Case
    {
        qint32 mode;
        qint32 access;
        qint32 flags;
    };
    // Access 3 gives the bits of access 1 and 2 together: 149 | 18 = 151. The mode adds its own
    // bits to these: 16 for mode 0, 48 for mode 1, 32 for mode 3 and none for mode 5, so access 2
    // gives 18, 50, 34 and 2.
    for (const Case& c :
         {Case{0, 1, 149}, Case{0, 2, 18}, Case{0, 3, 151}, Case{1, 1, 181}, Case{1, 2, 50},
          Case{1, 3, 183}, Case{3, 1, 165}, Case{3, 2, 34}, Case{3, 3, 167}, Case{5, 2, 2}})
        EXPECT_EQ(JKTEditCom::ExplorerFlags(c.mode, c.access), c.flags) << c.mode << c.access;
}

TEST_F(ExplorerPick, APickHandsBackTheFieldsAndTheCodeOpensOnlyItsKind)
{
    CSekou picked;
    picked.CODE = "A0000010";
    picked.Name = "掘削";
    picked.kikaku = "標準";
    picked.Tani = "m3";
    FakeExplorer explorer(picked);
    QString code = "s123";
    QString name, kikaku, tani;
    EXPECT_TRUE(JKTEditCom::SelectTankaByExplorer(3, 3, code, &name, &kikaku, &tani));
    EXPECT_EQ(explorer.call_.flags, 167);
    EXPECT_EQ(explorer.defaultCode_, "") << "a basic code does not open the construction prices";
    EXPECT_TRUE(explorer.call_.Fname1.endsWith("/Tan.std"));
    EXPECT_EQ(code, "A0000010");
    EXPECT_EQ(name, "掘削");
    EXPECT_EQ(tani, "m3");

    // The first pick overwrote the code, so it is set again. This call also leaves out the name,
    // specification and unit, which are optional.
    code = "s123";
    EXPECT_TRUE(JKTEditCom::SelectTankaByExplorer(0, 2, code));
    EXPECT_EQ(explorer.defaultCode_, "s123");
}

TEST_F(ExplorerPick, ClosingWithoutAPickChangesNothing)
{
    FakeExplorer explorer(std::nullopt);
    QString code = "T0001";
    QString name = "old";
    EXPECT_FALSE(JKTEditCom::SelectTankaByExplorer(0, 2, code, &name));
    EXPECT_EQ(code, "T0001");
    EXPECT_EQ(name, "old");
}

} // namespace
