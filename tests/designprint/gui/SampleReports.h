#pragma once

#include "designprint/gui/VrkPrt.h"

#include <QString>

#include <vector>

// Every kind of page the main program prints, recorded from the sample jobs
// the build ships as the print windows record them: the design document on
// both shipped formats, the summary sheet in each layout, with and without
// wrapped names, for one side and for both, the statements, the table-input
// document and the estimate-job list; and the design document and summary
// sheet of a new job. Each option that prints a text is on; page numbers
// stand at the left below the table and footers at the right, or in the
// middle on the design document.
namespace samplereports {

struct Run
{
    QString name; // the job and what was printed, for messages
    VrkPrt::Pages pages;
};

// Copies the sample jobs into folder and records their reports there. Needs
// the program state of a test (ProgramState); false with the reason in
// error when a job does not load or a run fails.
[[nodiscard]] bool record(const QString& folder, std::vector<Run>& runs, QString& error);

} // namespace samplereports
