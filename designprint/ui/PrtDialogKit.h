#pragma once

#include "report/ui/PrtDialogKeys.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QList>
#include <QString>

#include <array>
#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

class CVrkSekkei;
class QBoxLayout;
class QGroupBox;
class QHBoxLayout;
class QPushButton;
class QWidget;

// What the main program's print-option dialogs share beyond their keys:
// their command bar and option groups, and the settings they store through
// CVrkKiteiIO.
namespace PrtDialogKit {

// Writes a settings section through CVrkKiteiIO; a failure is reported with
// the form's caption. True when written.
bool saveKitei(int section, const QString& caption);

// Before the job's price is printed or previewed (the cover, 設計総括表):
// when the overhead of a side in sides has not been computed since the design
// document was last saved, says so and asks whether to go on all the same
// (No is the default). True to go on.
[[nodiscard]] bool confirmKeihi(const CVrkSekkei& document, const QList<int>& sides, bool preview,
                                const QString& caption);

struct Command {
    QString text;
    QString name;
    std::function<void()> onClick;
};

// The bar every print dialog opens with: 閉じる ("cmdClose", running onClose)
// and ﾌﾟﾘﾝﾀ設定 ("cmdPrinter", the printer set-up), then the output commands
// left to right. The caller may add more to the bar.
QHBoxLayout* commandBar(QWidget* form, std::function<void()> onClose,
                        const std::vector<Command>& outputs);

// The preview, print and CSV commands named "cmdPrt_<index>" with the index
// 1, 0 and 2 they hand to onOutput.
std::vector<Command> numberedOutputs(const std::function<void(int)>& onOutput);

// The buttons that open the table-name-and-footer dialog ("cmdHyomei") and
// the page-number options ("cmdPageOpt").
QPushButton* hyomeiButton(QWidget* form);
QPushButton* pageOptButton(QWidget* form);

using Choices = std::initializer_list<std::pair<int, QString>>;

// An option group: one radio button per choice in row, named "<name>_<id>",
// a click handing the choice's id to onPick.
QButtonGroup* optionGroup(QWidget* frame, QBoxLayout* row, const QString& name, Choices choices,
                          std::function<void(int)> onPick);

// The frames 頁 (optP: 1 付与する, 0 付与しない) and フッタ (optF: 1 表示する,
// 0 表示しない; optFP: 0 左端, 1 中央, 2 右端). onPick gets the group's
// place (0 optP, 1 optF, 2 optFP) and the id picked.
struct PageFooter {
    QGroupBox* page = nullptr;
    QGroupBox* footer = nullptr;
    std::array<QButtonGroup*, 3> groups{};
};
PageFooter pageAndFooter(QWidget* form, const std::function<void(int, int)>& onPick);

// Checks in each group the button of the id its field holds.
template <class Param, size_t N>
void checkChoices(const std::array<QButtonGroup*, N>& groups, const Param& param,
                  qint32 Param::* const (&fields)[N])
{
    for (size_t i = 0; i < N; ++i) {
        if (QAbstractButton* b = groups[i]->button(param.*fields[i]))
            b->setChecked(true);
    }
}

} // namespace PrtDialogKit
