#pragma once

#include <QString>

// The sample jobs an installation ships in its Sample folder: "sample1", a
// river revetment (河川護岸工事), and "sample2", a road improvement
// (道路改良工事), with the folder's job list. They are made by the program's
// own code, as an estimator would make them: the job database from the
// template, the title, the design document built from the starter unit
// prices of the default unit-price folders, both design sides recalculated
// and saved by the steps of the design-document window's save, so every
// stored amount is what the program computes.
namespace samplejobs {

// Builds both jobs and the job list into folder (which must exist and hold
// none of them), reading the templates, the default unit-price folders and
// the shipped defaults from programFolder. The jobs are priced from the
// unit-price folders of programFolder but name them as "<PROGRAM>/Corvan",
// "<PROGRAM>/Sekotan" and "<PROGRAM>/Kisotan": an installation's first start
// points them at its own. Empty on success, else what failed.
[[nodiscard]] QString build(const QString& programFolder, const QString& folder);

} // namespace samplejobs
