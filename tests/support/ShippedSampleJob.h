#pragma once

#include "job/core/CVrkKojiTitle.h"

#include <QFile>
#include <QString>

// A writable copy of a sample job the build ships ("sample1", "sample2") in a
// folder of the test's own, its unit-price folders pointed at those of the
// build's program folder, as the first start of an installation points them
// at its own: the shipped job names no folder of the build's. "" when made,
// else why not. Header only, for any test binary that links shell_core.
inline QString copyShippedSampleJob(const QString& programFolder, const QString& name,
                                    const QString& folder)
{
    const QString copy = folder + u'/' + name + QStringLiteral(".qe5");
    if (!QFile::copy(programFolder + QStringLiteral("/Sample/") + name + QStringLiteral(".qe5"),
                     copy))
        return name + QStringLiteral(": build ship_samples first");
    QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
    CVrkKojiTitle title;
    title.KojiFol = folder;
    title.KojiHozonmei = name;
    if (title.ReadTitle() != 0)
        return title.msg;
    title.corvanfol = programFolder + QStringLiteral("/Corvan");
    title.sekotanfol = programFolder + QStringLiteral("/Sekotan");
    title.kisotanfol = programFolder + QStringLiteral("/Kisotan");
    if (title.WriteTitle() != 0)
        return title.msg;
    return {};
}
