#include "platform/ui/Pickers.h"

#include "platform/ui/FileColumnsFit.h"

#include <QDir>
#include <QFileDialog>
#include <QTimer>
#include <QTreeView>

namespace ui {
namespace {

PickerService* gService = nullptr;

} // namespace

PickerService* setPickerService(PickerService* service)
{
    PickerService* previous = gService;
    gService = service;
    return previous;
}

PickerService& pickerService()
{
    static QtPickers qtPickers;
    return gService ? *gService : qtPickers;
}

QString openFileName(QWidget* owner, const QString& title, const QString& filter,
                     const QString& startFolder, const QString& fileName)
{
    return pickerService().pick(
        owner, {PickRequest::Kind::OpenFile, title, filter, startFolder, fileName});
}

QString saveFileName(QWidget* owner, const QString& title, const QString& filter,
                     const QString& startFolder, const QString& fileName)
{
    return pickerService().pick(
        owner, {PickRequest::Kind::SaveFile, title, filter, startFolder, fileName});
}

QString pickFolder(QWidget* owner, const QString& caption, const QString& startFolder)
{
    return pickerService().pick(owner, {PickRequest::Kind::Folder, caption, {}, startFolder, {}});
}

QStringList nameFiltersFrom(const QString& filter)
{
    QStringList parts = filter.split(u'|');
    if (!parts.isEmpty() && parts.last().isEmpty())
        parts.removeLast();
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QStringList patterns = parts.at(i + 1).split(u';', Qt::SkipEmptyParts);
        filters.append(parts.at(i) + QStringLiteral(" (") + patterns.join(u' ') + u')');
    }
    return filters;
}

QString QtPickers::pick(QWidget* owner, const PickRequest& request)
{
    QFileDialog dialog(owner, request.title);
    if (!request.startFolder.isEmpty())
        dialog.setDirectory(request.startFolder);
    switch (request.kind) {
    case PickRequest::Kind::OpenFile:
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
        break;
    case PickRequest::Kind::SaveFile:
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
        break;
    case PickRequest::Kind::Folder:
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly);
        break;
    }
    if (request.kind != PickRequest::Kind::Folder) {
        const QStringList filters = nameFiltersFrom(request.filter);
        if (!filters.isEmpty())
            dialog.setNameFilters(filters);
        // The system's descriptions name their patterns already
        // ("工事データ (*.qe5)"); the dialog shows the description alone, as
        // the original did, and keeps the patterns it appends for matching.
        dialog.setOption(QFileDialog::HideNameFilterDetails);
        // A proposed name made of wildcards ("*.qe5") is a filter, not a name.
        if (!request.fileName.isEmpty() && !request.fileName.contains(u'*'))
            dialog.selectFile(request.fileName);
    }
    // Qt's dialog makes its widgets as it shows (a desktop's own dialog has
    // none of them and sizes its columns itself).
    QTimer::singleShot(0, &dialog, [&dialog] {
        if (auto* list = dialog.findChild<QTreeView*>(QStringLiteral("treeView")))
            new FileColumnsFit(list);
    });
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    const QStringList chosen = dialog.selectedFiles();
    return chosen.isEmpty() ? QString() : QDir::fromNativeSeparators(chosen.first());
}

} // namespace ui
