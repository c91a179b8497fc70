#pragma once

#include <QHash>
#include <QRawFont>
#include <QString>

#include <vector>

class QFont;

// Which characters a document drew in which font, so that the text a PDF
// reader extracts can be made the text that was drawn.
//
// Qt's PDF writer names every embedded glyph by the lowest code point the
// font maps to it. A glyph that several code points share therefore reads
// back as the first of them: 工 as the Kangxi radical ⼯ (U+2F2F), ～ as 〜,
// a blank as a tab. Knowing what was drawn with each glyph undoes that.
class PdfTextMap
{
public:
    // The face that draws font, as a number for addText.
    [[nodiscard]] int faceOf(const QFont& font);
    // The face itself, as a laid-out run of glyphs names it: a character the
    // font lacks is drawn from another face.
    [[nodiscard]] int faceOf(const QRawFont& raw);
    void addText(int face, QStringView text);
    void addText(const QFont& font, QStringView text) { addText(faceOf(font), text); }

    // For each code point Qt names a drawn glyph by, the character that was
    // drawn with that glyph, where the two differ. A glyph drawn for two
    // different characters keeps Qt's name: a font entry can read back as
    // one text only.
    [[nodiscard]] QHash<char16_t, char16_t> corrections() const;

private:
    struct Face
    {
        QString key;
        QRawFont raw;
        std::vector<bool> drawn; // by UTF-16 code unit
    };
    std::vector<Face> faces_;
    QHash<QString, int> faceOfFont_;
};
