#pragma once

#include "../../../conditional/core/CorvanFixture.h"
#include "ProgramState.h"
#include "ScriptedMessages.h"
#include "base/core/VrkDBIO.h"
#include "conditional/core/CorvanSub.h"
#include "conditional/core/JKTEditCom.h"
#include "design/core/CVrkSekkei.h"
#include "design/core/CVrkTanka.h"
#include "design/core/VrkSekkeiCom.h"
#include "tests/design/core/DesignFixture.h"

#include <QDir>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>

// A design document of both sides over the shipped sample price books
// (Tan.ktd, Tan.std and Tan.jkd in three folders), with the calculation
// defaults of the design tests and the scripted message service.
class JokenFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        designfixture::setCalculationKit();
        JKTEditCom::InitJktCom();
        ASSERT_EQ(CorvanFixture::makeStarterFolders(state_.folders().workDir()), QString());
        CorvanSub::LoadSonryoTable();
        VrkSekkeiCom::InitSekkeiFol(doc_);
        doc_.sekkeitaisyo = 1;
        doc_.Title.kisotanfol = JKTEditCom::CurKisotanFol;
        doc_.Title.sekotanfol = JKTEditCom::CurSekotanFol;
        doc_.Title.corvanfol = JKTEditCom::CurCorvanFol;
    }

    [[nodiscard]] QString jkd() const { return JKTEditCom::CurCorvanFol + QStringLiteral("/Tan.jkd"); }

    std::shared_ptr<ClsJKT> shipped(qint32 kno) const
    {
        auto table = std::make_shared<ClsJKT>();
        EXPECT_EQ(JKTEditCom::ReadJkt(jkd(), kno, *table), 0);
        return table;
    }

    // The codes of a side's construction unit prices, in order.
    static QStringList codes(const QList<CVrkSekouTan>& side)
    {
        QStringList out;
        for (const CVrkSekouTan& s : side)
            out << s.Sekou.CODE;
        return out;
    }

    // The unit-price state of the document as text, to compare before and
    // after: every price of both sides with its rows and amounts.
    static QStringList priceState(const CVrkSekkei& doc)
    {
        QStringList out;
        for (const auto* side : {&doc.KisoTanGen, &doc.KisoTanHen}) {
            for (const CVrkKisoTan& k : *side)
                out << k.kisotan.CODE + u'|' + k.kisotan.tanka;
            out << QStringLiteral("--");
        }
        for (const auto* side : {&doc.SekouTanGen, &doc.SekouTanHen}) {
            for (const CVrkSekouTan& s : *side) {
                out << s.Sekou.CODE + u'|' + s.Sekou.tanka + u'|' + s.RWari;
                for (const CGyo& g : s.Sekou.gyo)
                    out << QStringLiteral("  ") + g.CODE + u'|' + g.amount + u'|' + g.siki;
            }
            out << QStringLiteral("--");
        }
        return out;
    }

    ProgramState state_;
    ScriptedMessages messages_;
    CVrkSekkei doc_;
};
