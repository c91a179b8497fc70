#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// The working program folder the programs run on, made and kept up to date
// from the program image the build assembles. The image is never run on: what
// the programs write there a rebuild would make again. So the working folder
// takes the image's program files whenever they change, and takes each of the
// user's files (databases, jobs, formats, ini and parameter files: anything a
// program writes) only while it is missing; a user's file already there is
// never written, and a new shipped version of it is set beside it.
namespace install {

// The record, in the working folder, of the content each of the user's files
// had when it was last shipped: a new version is told from the user's own
// changes by it.
inline constexpr char kShippedRecord[] = ".shipped";

// What a shipped file whose content changed is set beside the user's copy as:
// the copy's path followed by this.
inline constexpr char kShippedBeside[] = ".new";

// The working folder when none is named: VRK_PROGDIR, else "program" under
// the system root.
[[nodiscard]] QString defaultFolder();

// Whether a file of the image, given by its path inside it ("lib/libdesign.so",
// "Sekotan/Tan.std"), is one that no program writes: the programs (the
// executables beside the folders), their libraries and manual, the templates
// new files are made from, the client folder's seed, the format editor's item
// lists, the search files' classifications and the sample price-book file.
// Every other file is the user's, a new one too until it is named here: it is
// then installed once and never overwritten.
[[nodiscard]] bool isProgramFile(const QString& relativePath, bool executable);

struct Outcome
{
    // Why the install stopped, in English for the build's log; empty when it
    // ran through.
    QString error;
    // The folder did not hold the programs before.
    bool made = false;
    // Program files written because the image holds another version.
    int programFiles = 0;
    // The user's files new in this image, installed (paths inside the folder).
    QStringList added;
    // The user's files whose shipped content changed while the user's copy
    // differs from it, or that are a link naming nothing: the shipped one is
    // set beside each.
    QStringList setBeside;
    // The user's files of a new version that lie in a folder the user linked
    // elsewhere: nothing is written through the link.
    QStringList behindLinks;

    [[nodiscard]] bool ok() const { return error.isEmpty(); }
};

// Makes or updates the working folder from the image. Every file is written
// beside its place and renamed over it, so a kill at any point leaves each
// file whole, old or new; the next run finishes the work. password opens the
// shipped databases, whose content (not their bytes, which a rebuild changes)
// decides whether a new version was shipped.
//
// A symbolic link in the folder is the user's, and nothing is ever written
// through it: a program file's link is replaced by the file, a link on the
// way to a program file stops the install, and a user's file behind a link
// is left as it is (one naming nothing gets the shipped file beside it).
//
// tell gets a line, in English for the build's log, for each thing done that
// the user is to know of, as soon as it is done: before the record that
// keeps it from being told again is written, so a kill in between tells it
// again at the next run rather than never.
[[nodiscard]] Outcome installImage(const QString& image, const QString& folder,
                                   const QString& password,
                                   const std::function<void(const QString&)>& tell = {});

// A copy of the image for a run that must leave both the image and the user's
// folders alone (screenshots, trying a window): the user's files are copied,
// the program files linked. Returns why it failed, or an empty text.
[[nodiscard]] QString makeRunCopy(const QString& image, const QString& folder);

// Client folders made while the programs ran on the image name its folders
// (the current job, the set-unit-price table): in the client folders under
// the system root, those names are turned into the same places in the working
// folder, so the programs no longer write into the image. Returns the files
// changed; error tells, a line each, every file that could not be written
// (empty when none).
[[nodiscard]] QStringList retargetClientFolders(const QString& systemRoot, const QString& image,
                                                const QString& folder, QString& error);

} // namespace install
