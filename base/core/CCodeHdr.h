#pragma once

#include <QString>

#include <array>

// The user's captions for the leading letters of unit-price codes (S to Z and
// A to P), kept in section CodeTable of the system ini file.
class CCodeHdr
{
public:
    CCodeHdr();

    QString FileName; // path of "Vrk.ini"

    // Loads the captions; false, keeping the current ones, when the file does
    // not exist.
    bool Read();
    // The caption of the code's first letter for a basic or construction
    // code, else an empty text.
    [[nodiscard]] QString GetComment(const QString& code) const;

private:
    std::array<QString, 26> captions_; // by letter, "A" first; Q and R unused
};
