#include "platform/ui/Pickers.h"

#include "platform/ui/ToolTips.h"

#include <QAbstractItemModel>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QHelpEvent>
#include <QTimer>
#include <QTreeView>

#include <algorithm>
#include <vector>

namespace ui {
namespace {

PickerService* gService = nullptr;

// The Qt dialog's list of files opens its size, type and date columns at
// widths made for English texts, which cut a size or a date as the Japanese
// dialog writes them ("12.3 KiB", "2026/01/13 13:07"). Whenever the list
// has changed its columns are fitted to what the folder shown holds, and
// shared out again whenever the list's width changes: a size and a date are
// figures and stand whole; the name takes what they and the type leave of
// the list's width. Where that is too little, the name gives way first, down
// to what keeps it readable, then the type (「Excel 2007 スプレッドシート」
// is wider than a date); where even that does not fit, the name and the
// type share what the figures leave. A name or type cut short (elided, the
// dialog elides in the middle, so a name keeps its extension) is whole in
// its tooltip and again as the user widens the dialog.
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
        // Qt keeps a column at least as wide as its style's header section,
        // more than a name and a type get beside the figures of a chooser
        // narrowed to its least; a character's width keeps the "…" of a cut
        // text in view.
        list->header()->setMinimumSectionSize(fullWidth());
        due_.start();
    }

protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override
    {
        if (event->type() == QEvent::Resize)
            share();
        else if (event->type() == QEvent::ToolTip)
            return showCutText(static_cast<QHelpEvent*>(event));
        return false;
    }

private:
    // The columns of Qt's file system model, in its fixed order.
    enum Column { Name = 0, Size = 1, Type = 2 };

    void fit()
    {
        const QHeaderView* header = list_->header();
        const QAbstractItemModel* model = list_->model();
        const QModelIndex folder = list_->rootIndex();
        const int rows = model->rowCount(folder);
        wanted_.assign(header->count(), 0);
        for (int col = Size; col < header->count(); ++col) {
            int widest = header->sectionSizeHint(col);
            for (int row = 0; row < rows; ++row)
                widest = std::max(widest,
                                  list_->sizeHintForIndex(model->index(row, col, folder)).width());
            wanted_[col] = widest;
        }
        share();
    }

    void share()
    {
        QHeaderView* header = list_->header();
        const int count = header->count();
        if (count <= Type || header->isSectionHidden(Name) || int(wanted_.size()) != count)
            return;
        const auto shown = [header](int col) {
            return !header->isSectionHidden(col);
        };
        int figures = 0;
        for (int col = Size; col < count; ++col) {
            if (col != Type && shown(col))
                figures += wanted_[col];
        }
        const int room = std::max(0, list_->viewport()->width() - figures);
        // Full-width characters, as a Japanese name is written: with ten a
        // name elided in its middle still shows its first few and its
        // extension; with five a type shows what kind of file it is.
        const int nameLeast = fullWidth() * 10;
        int type = shown(Type) ? wanted_[Type] : 0;
        if (type > 0 && room - type < nameLeast) {
            const int typeLeast = std::min(type, fullWidth() * 5);
            type = room - nameLeast >= typeLeast
                       ? room - nameLeast
                       : std::max(header->minimumSectionSize(),
                                  room * typeLeast / (nameLeast + typeLeast));
        }
        const int name = std::max(header->minimumSectionSize(), room - type);

        for (int col = Size; col < count; ++col) {
            if (shown(col))
                resize(col, col == Type ? type : wanted_[col]);
        }
        resize(Name, name);
    }

    [[nodiscard]] int fullWidth() const { return list_->fontMetrics().horizontalAdvance(u'漢'); }

    void resize(int col, int width)
    {
        QHeaderView* header = list_->header();
        if (header->sectionSize(col) != width)
            header->resizeSection(col, width);
    }

    // A text its column shows cut short is shown whole in the cell's
    // tooltip; Qt's model gives its cells none.
    bool showCutText(const QHelpEvent* help)
    {
        const QModelIndex index = list_->indexAt(help->pos());
        if (!index.isValid())
            return false;
        const QRect cell = list_->visualRect(index);
        if (list_->sizeHintForIndex(index).width() <= cell.width())
            return false;
        showToolTip(help->globalPos(), index.data().toString(), list_->viewport(), cell);
        return true;
    }

    QTreeView* list_;
    QTimer due_;
    // What each column asks for to show the folder's texts whole.
    std::vector<int> wanted_;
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
