#pragma once

#include "platform/ui/Fonts.h"

#include <QApplication>
#include <QFont>

// The programs' own font for the widgets made while it lives, the font before
// it back afterwards. Its Japanese glyphs, not the test platform's Latin
// default, decide how wide texts and grid columns come out.
class ProgramFont
{
public:
    ProgramFont() { ui::setDefaultApplicationFont(); }
    ~ProgramFont() { QApplication::setFont(before_); }
    ProgramFont(const ProgramFont&) = delete;
    ProgramFont& operator=(const ProgramFont&) = delete;

private:
    QFont before_ = QApplication::font();
};
