#include "platform/ui/Pickers.h"

#include <QAbstractItemModel>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QTimer>
#include <QTreeView>

#include <algorithm>

namespace ui {
namespace {

PickerService* gService = nullptr;

// The Qt dialog's list of files opens its size, type and date columns at
// widths made for English texts, which cut a size or a date as the Japanese
// dialog writes them ("12.3 KiB", "2026/01/13 13:07"). Whenever the list
// has changed they are fitted to what the folder shown holds, and the name
// takes what they leave of the list's width: a long file name gives way,
// elided, before a size, a type or a date.
class FileColumnsFit final : public QObject
{
public:
    explicit FileColumnsFit(QTreeView* list) : QObject(list), list_(list)
    {
        due_.setSingleShot(true);
        due_.setInterval(0);
        connect(&due_, &QTimer::timeout, this, &FileColumnsFit::fit);
        QAbstractItemModel* model = list->model();
        for (const auto signal :
             {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
            connect(model, signal, &due_, qOverload<>(&QTimer::start));
        connect(model, &QAbstractItemModel::dataChanged, &due_, qOverload<>(&QTimer::start));
        connect(model, &QAbstractItemModel::layoutChanged, &due_, qOverload<>(&QTimer::start));
        connect(model, &QAbstractItemModel::modelReset, &due_, qOverload<>(&QTimer::start));
        if (auto* files = qobject_cast<QFileSystemModel*>(model))
            connect(files, &QFileSystemModel::directoryLoaded, &due_, qOverload<>(&QTimer::start));
        list->viewport()->installEventFilter(this);
        due_.start();
    }

protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override
    {
        if (event->type() == QEvent::Resize)
            giveNameTheRest();
        return false;
    }

private:
    void fit()
    {
        QHeaderView* header = list_->header();
        const QAbstractItemModel* model = list_->model();
        const QModelIndex folder = list_->rootIndex();
        const int rows = model->rowCount(folder);
        for (int col = 1; col < header->count(); ++col) {
            if (header->isSectionHidden(col))
                continue;
            int widest = header->sectionSizeHint(col);
            for (int row = 0; row < rows; ++row)
                widest = std::max(widest,
                                  list_->sizeHintForIndex(model->index(row, col, folder)).width());
            if (header->sectionSize(col) != widest)
                header->resizeSection(col, widest);
        }
        giveNameTheRest();
    }

    void giveNameTheRest()
    {
        QHeaderView* header = list_->header();
        if (header->count() < 2 || header->isSectionHidden(0))
            return;
        int others = 0;
        for (int col = 1; col < header->count(); ++col) {
            if (!header->isSectionHidden(col))
                others += header->sectionSize(col);
        }
        // A name keeps room for its start and its extension however narrow
        // the dialog is made.
        const int least = list_->fontMetrics().averageCharWidth() * 16;
        const int name = std::max(least, list_->viewport()->width() - others);
        if (header->sectionSize(0) != name)
            header->resizeSection(0, name);
    }

    QTreeView* list_;
    QTimer due_;
};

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
