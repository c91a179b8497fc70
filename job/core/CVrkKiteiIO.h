#pragma once

#include <QString>

// Reads and writes the defaults records of VrkDec section by section:
// 0 既定値1 and 既定値2 (gKit, client ini), 7 経費率 (gKeihiRitu, system ini),
// 9 表名フッタ (gHyomeiFoot, client ini), 10 頁付与オプション (gPageOpt, client
// ini). Set both file names and the section, then Read or save.
class CVrkKiteiIO
{
public:
    // The most units 金なし数量非表示単位 holds, reading and saving alike.
    static constexpr int MaxHideTani = 31;
    // The most decimals of quantities, unit prices and amounts (数量桁,
    // 単価桁, 金額桁 alike; the least is 0).
    static constexpr qint32 MaxKeta = 3;

    [[nodiscard]] int section() const { return section_; }
    void setSection(int section) { section_ = section; }
    [[nodiscard]] QString FileNameSystem() const { return fileNameSystem_; }
    void setFileNameSystem(const QString& path) { fileNameSystem_ = path; }
    [[nodiscard]] QString FileNameClient() const { return fileNameClient_; }
    void setFileNameClient(const QString& path) { fileNameClient_ = path; }

    // Derives the display and compact number formats and the rounding addend
    // of gKit from its digits and rounding type.
    static void SetFormat();

    // Loads the record of the section; missing files, sections and keys give
    // the defaults. An unknown section shows a message and does nothing.
    void Read();
    // Writes the record of the section, each text so that it reads back
    // whole. False when a key could not be written (the keys before it are
    // written) or the record cannot be stored, with nothing written: more
    // than MaxHideTani hidden units, or a value longer than the reader's
    // 255-byte buffer takes. An unknown section shows a message.
    bool save();

private:
    int section_ = -1;
    QString fileNameSystem_;
    QString fileNameClient_;
};
