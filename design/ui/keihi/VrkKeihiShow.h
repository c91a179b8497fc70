#pragma once

#include <QString>

class QWidget;

namespace VrkKeihi {

// The overhead task of the main window on the current job: the result
// window of the job's rule family over the document header's design sides.
// 6 when the job's figures changed, 7 when not (or when the header cannot be
// read), 0 for a rule family the system does not know.
int ShowKeihiKeisan(QWidget* parent, const QString& kojiFol, const QString& hozonmei);

} // namespace VrkKeihi
