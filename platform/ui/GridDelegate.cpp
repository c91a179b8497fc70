#include "platform/ui/GridDelegate.h"

#include "platform/ui/Grid.h"
#include "platform/ui/GridModel.h"
#include "platform/ui/GridTextValidator.h"
#include "platform/ui/ToolTips.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QHelpEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QValidator>

#include <algorithm>

namespace {

// A line editor checks each change of its text whole, so an input method's
// conversion holding one character the cell does not take (５０００円 in a
// cell of figures) was refused whole and left the cell empty, where typed
// keys put the figures in and refused 円 alone. The conversion is taken a
// character at a time, as its keys would be: what the cell takes goes in,
// and each character refused is refused as a typed one is. False where the
// editor takes the event as it stands.
bool tookConversionAsKeys(QLineEdit& line, const QInputMethodEvent& event)
{
    const QString& commit = event.commitString();
    const QValidator* rules = line.validator();
    if (commit.isEmpty() || rules == nullptr || line.isReadOnly())
        return false;
    // Where the editor puts a commit: over the selection, or at the caret
    // moved by the replacement the input method asks for.
    QString text = line.text();
    qsizetype at = line.cursorPosition();
    if (line.hasSelectedText()) {
        at = line.selectionStart();
        text.remove(at, line.selectedText().size());
    }
    at = std::clamp<qsizetype>(at + event.replacementStart(), 0, text.size());
    text.remove(at, event.replacementLength());

    QString kept;
    int refused = 0;
    for (qsizetype i = 0; i < commit.size();) {
        const qsizetype n = commit.at(i).isHighSurrogate() && i + 1 < commit.size() ? 2 : 1;
        const QStringView key = QStringView(commit).mid(i, n);
        QString typed = text.left(at) + kept + key.toString() + text.mid(at);
        int caret = int(at + kept.size() + n);
        if (rules->validate(typed, caret) == QValidator::Invalid)
            ++refused;
        else
            kept += key;
        i += n;
    }
    if (refused == 0)
        return false;
    QInputMethodEvent taken(event.preeditString(), event.attributes());
    taken.setCommitString(kept, event.replacementStart(), event.replacementLength());
    QCoreApplication::sendEvent(&line, &taken);
    const auto refuse = [&line, refused] {
        for (int i = 0; i < refused; ++i)
            emit line.inputRejected();
    };
    // The conversion that opens a cell comes while the grid keeps the
    // keyboard, which goes to the editor once the conversion is taken: the
    // refusal then comes where a typed key's does, so that what it shows
    // (a tip under the cell) is not taken away by that move.
    if (line.hasFocus())
        refuse();
    else
        QMetaObject::invokeMethod(&line, refuse, Qt::QueuedConnection);
    return true;
}

} // namespace

GridDelegate::GridDelegate(Grid* grid) : QStyledItemDelegate(grid), m_grid(grid) {}

GridModel* GridDelegate::model() const
{
    return m_grid->gridModel();
}

QRect GridDelegate::comboArrowRect(const QRect& cell)
{
    const int w = std::min(cell.height(), 16);
    return QRect(cell.right() - w + 1, cell.top(), w, cell.height());
}

void GridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                         const QModelIndex& index) const
{
    const int col = index.column() + 1;
    const int row = index.row() + 1;
    const GridModel* m = model();
    const GridCellType& type = m->cellType(col, row);
    QStyle* style = m_grid->style();

    switch (type.kind) {
    case GridCellType::CheckBox:
    case GridCellType::Button:
    case GridCellType::Picture: {
        const bool selected = option.state & QStyle::State_Selected;
        painter->fillRect(option.rect,
                          selected ? option.palette.highlight() : QBrush(m->backColor(col, row)));
        if (type.kind == GridCellType::CheckBox) {
            QStyleOptionButton box;
            const int w = style->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, m_grid);
            const int h = style->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, m_grid);
            box.rect = QStyle::alignedRect(Qt::LeftToRight, m->alignment(col, row), QSize(w, h),
                                           option.rect.adjusted(2, 0, -2, 0));
            box.state = QStyle::State_Enabled |
                        (m->text(col, row) == u"1" ? QStyle::State_On : QStyle::State_Off);
            style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter, m_grid);
        } else if (type.kind == GridCellType::Button) {
            QStyleOptionButton button;
            button.rect = option.rect.adjusted(1, 1, -1, -1);
            button.text = type.caption;
            button.fontMetrics = QFontMetrics(m->font(col, row));
            button.state = QStyle::State_Enabled | QStyle::State_Raised;
            painter->save();
            painter->setFont(m->font(col, row));
            style->drawControl(QStyle::CE_PushButton, &button, painter, m_grid);
            painter->restore();
        } else {
            const QPixmap pixmap = m->image(m->text(col, row));
            if (!pixmap.isNull()) {
                const QSize size = pixmap.size()
                                       .scaled(option.rect.size(), Qt::KeepAspectRatio)
                                       .boundedTo(pixmap.size());
                const QRect target =
                    QStyle::alignedRect(Qt::LeftToRight, m->alignment(col, row), size, option.rect);
                painter->drawPixmap(target, pixmap);
            }
        }
        break;
    }
    case GridCellType::ComboBox:
        QStyledItemDelegate::paint(painter, option, index);
        if (m->isEditable(col, row) && (option.state & QStyle::State_HasFocus)) {
            QStyleOption arrow;
            arrow.rect = comboArrowRect(option.rect).adjusted(3, 3, -3, -3);
            arrow.palette = option.palette;
            arrow.state = QStyle::State_Enabled;
            style->drawPrimitive(QStyle::PE_IndicatorArrowDown, &arrow, painter, m_grid);
        }
        break;
    default:
        QStyledItemDelegate::paint(painter, option, index);
    }

    if (m->hasBorderBelow(row)) {
        painter->save();
        painter->setPen(QPen(Qt::black, 1));
        painter->drawLine(option.rect.bottomLeft(), option.rect.bottomRight());
        painter->restore();
    }
}

QWidget* GridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& /*option*/,
                                    const QModelIndex& index) const
{
    const int col = index.column() + 1;
    const int row = index.row() + 1;
    const GridCellType& type = model()->cellType(col, row);
    QWidget* editor = nullptr;
    if (type.kind == GridCellType::Edit || type.kind == GridCellType::Numeric) {
        auto* line = new QLineEdit(parent);
        line->setFrame(false);
        line->setValidator(new GridTextValidator(type, line));
        line->setAlignment(model()->alignment(col, row));
        connect(line, &QLineEdit::inputRejected, m_grid,
                [grid = m_grid, col, row] { emit grid->inputRefused(col, row); });
        editor = line;
    } else if (type.kind == GridCellType::ComboBox) {
        auto* combo = new QComboBox(parent);
        combo->addItems(type.items);
        combo->setEditable(type.editable);
        if (type.editable)
            combo->setInsertPolicy(QComboBox::NoInsert);
        connect(combo, &QComboBox::activated, this, [this, combo, col, row] {
            emit const_cast<GridDelegate*>(this)->commitData(combo);
            m_grid->comboSelected(col, row);
        });
        editor = combo;
    }
    if (editor) {
        editor->setFont(model()->font(col, row));
        m_grid->m_editor = editor;
    }
    return editor;
}

void GridDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    const int col = index.column() + 1;
    const int row = index.row() + 1;
    QString text = model()->text(col, row);
    if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        if (model()->cellType(col, row).kind == GridCellType::Numeric)
            text.remove(u',');
        line->setText(text);
    } else if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        const int i = combo->findText(text, Qt::MatchExactly);
        combo->setCurrentIndex(i);
        if (combo->isEditable())
            combo->setEditText(text);
    }
}

void GridDelegate::setModelData(QWidget* editor, QAbstractItemModel* itemModel,
                                const QModelIndex& index) const
{
    const int col = index.column() + 1;
    const int row = index.row() + 1;
    QString text;
    if (auto* line = qobject_cast<QLineEdit*>(editor)) {
        text = line->text();
        const GridCellType& type = model()->cellType(col, row);
        if (type.kind == GridCellType::Numeric)
            text = GridTextValidator::normalizedNumber(type, text);
    } else if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        text = combo->currentText();
    } else {
        return;
    }
    itemModel->setData(index, text, Qt::EditRole);
}

void GridDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    if (m_grid->colKind(index.column() + 1) == Grid::ColKind::Path)
        option->textElideMode = Qt::ElideMiddle;
}

QString GridDelegate::shownText(int col, int row) const
{
    return model()->text(col, row);
}

bool GridDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                             const QStyleOptionViewItem& option, const QModelIndex& index)
{
    if (event && event->type() == QEvent::ToolTip && index.isValid()) {
        const int col = index.column() + 1;
        const int row = index.row() + 1;
        const GridCellType::Kind kind = model()->cellType(col, row).kind;
        const QString text = shownText(col, row);
        const QFontMetrics metrics(model()->font(col, row));
        int widest = 0;
        for (const QStringView line : QStringView(text).split(u'\n'))
            widest = std::max(widest, metrics.horizontalAdvance(line.toString()));
        // A text the cell shows elided is shown whole here, as it stands: the
        // tip's label, like every label of the programs, draws no markup, so
        // a stored "<b>" or "&amp;" reads as typed.
        if (kind != GridCellType::CheckBox && kind != GridCellType::Button &&
            kind != GridCellType::Picture && widest > option.rect.width() - m_grid->cellPadding()) {
            ui::showToolTip(event->globalPos(), text, view->viewport(), option.rect);
            return true;
        }
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}

bool GridDelegate::eventFilter(QObject* object, QEvent* event)
{
    auto* editor = qobject_cast<QWidget*>(object);
    if (editor && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (m_grid->keyDownCancelled(key))
            return true;
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            emit commitData(editor);
            emit closeEditor(editor, QAbstractItemDelegate::NoHint);
            m_grid->performEnterAction();
            return true;
        }
    }
    if (event->type() == QEvent::InputMethod) {
        if (auto* line = qobject_cast<QLineEdit*>(object);
            line && tookConversionAsKeys(*line, *static_cast<QInputMethodEvent*>(event)))
            return true;
    }
    return QStyledItemDelegate::eventFilter(object, event);
}
