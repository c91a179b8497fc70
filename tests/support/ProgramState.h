#pragma once

#include "TestFolders.h"
#include "base/core/CFolTbl.h"
#include "job/core/VrkDec.h"
#include "platform/text/Cp932.h"
#include "pricelib/core/CVrkBunrui.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

// The main program's state for one test: every global of VrkDec back to its
// value before start-up, the program folder and system root of a TestFolders,
// and the start-up folders derived from them (with the client and system
// folders made). Header only, so that any test binary that links shell_core
// can use it.
//
// Tests that write ini files call VrkDec::InitPaths() again to read them.
class ProgramState
{
public:
    ProgramState()
    {
        reset();
        VrkDec::InitPaths();
        QDir().mkpath(VrkDec::gCliPath);
        QDir().mkpath(VrkDec::gSysPath);
    }
    ~ProgramState() { reset(); }
    ProgramState(const ProgramState&) = delete;
    ProgramState& operator=(const ProgramState&) = delete;

    [[nodiscard]] const TestFolders& folders() const { return folders_; }
    [[nodiscard]] QString programDir() const { return folders_.programDir(); }
    [[nodiscard]] QString clientDir() const { return VrkDec::gCliPath; }
    [[nodiscard]] QString systemIni() const { return programDir() + QStringLiteral("/Vrk.ini"); }
    [[nodiscard]] QString clientIni() const { return clientDir() + QStringLiteral("/vrk5cli.ini"); }

    // Writes text as code page 932 with CR LF line ends ("\n" in the text).
    static void writeText(const QString& path, const QString& text)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QString crlf = text;
        crlf.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
        writeBytes(path, text::toCp932(crlf));
    }
    static void writeBytes(const QString& path, const QByteArray& bytes)
    {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            file.write(bytes) != bytes.size())
            qFatal("cannot write test file %s", qPrintable(path));
    }

    // Every global as it is before start-up.
    static void reset()
    {
        using namespace VrkDec;
        for (QString* text :
             {&gWinPath, &gProgPath, &gTitle, &gSysPath, &gCliPath, &gFmtPath, &gSamplePath,
              &gCorvanPath, &gSekotanPath, &gKisotanPath, &gTempPath, &gKojiFol, &gKojiHozonmei,
              &gLoginPassword, &gCorvanFol, &gSekotanFol, &gKisotanFol})
            text->clear();
        gVariantMode = 0;
        gSekkeiType = 0;
        gPasswordUse = 0;
        gMasterFlag = 0;
        gKit = {};
        gHyomeiFoot = {};
        gPageOpt = {};
        gKeihiRitu = {};
        gKekkaTyoku = {};
        gPasswordTbl = {};
        for (TblList* list :
             {&gTantoTbl, &gTaniMeiTbl, &gTekiyoTbl, &gSikiTbl, &gKjkbnTbl, &gGyosyaTbl,
              &gFooterTbl, &gWordTbl, &gKosWordTbl, &gJKTWordTbl, &gUntWordTbl})
            *list = {};
        gKaishaTbl = {};
        gFolTbl = {};
        gBunruiTbl = {};
    }

private:
    TestFolders folders_;
};
