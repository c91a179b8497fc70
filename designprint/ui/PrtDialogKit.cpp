/*
 * Builds the widget pieces that the print-option dialogs share, and handles two exchanges with the
 * user: a failed save of settings, and going on while overhead is uncomputed. Each signal
 * connection names the form or frame as its context, so it ends when that widget is destroyed. The
 * dialog's callbacks are copied or moved into those connections, because a click comes long after
 * the building call has returned. Output buttons are described as Command values first and turned
 * into buttons by the command bar.
 */
#include "designprint/ui/PrtDialogKit.h"

#include "designprint/core/VrkPrtSub.h"
#include "designprint/ui/frmVrkPageOptInp.h"
#include "designprint/ui/frmVrkPrtHyomeiFootInp.h"
#include "job/core/CVrkKiteiIO.h"
#include "job/core/VrkIniFileIO.h"
#include "platform/msg/MessageService.h"
#include "report/ui/PrtDlgApi.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>

namespace PrtDialogKit {

// Both ini paths have to be set before save, index 0 for the system file and index 2 for the
// client file. A failure is reported here, so the caller needs no message of its own.
bool saveKitei(int section, const QString& caption)
{
    CVrkKiteiIO io;
    QString path;
    VrkIniFileIO::GetIniFileName(0, path);
    io.setFileNameSystem(path);
    VrkIniFileIO::GetIniFileName(2, path);
    io.setFileNameClient(path);
    io.setSection(section);
    if (io.save())
        return true;
    MsgBox(QStringLiteral("設定を保存できませんでした"), vbCritical, caption);
    return false;
}

// An empty sides list has nothing pending and returns true without a question. One pending side is
// enough to ask, and then only Yes lets the output go on.
bool confirmKeihi(const CVrkSekkei& document, const QList<int>& sides, bool preview,
                  const QString& caption)
{
    const bool pending = std::any_of(sides.begin(), sides.end(), [&document](int side) {
        return VrkPrtSub::KeihiPending(document, side);
    });
    if (!pending)
        return true;
    const QString question = preview ? QStringLiteral("このままプレビューしますか")
                                     : QStringLiteral("このまま印刷しますか");
    return MsgBox(QStringLiteral("経費計算が行われていません\n\n"
                                 "経費、工事価格、消費税等相当額、工事費計は 0 のままです。\n") +
                      question,
                  vbYesNo | vbQuestion | vbDefaultButton2, caption) == vbYes;
}

// The returned layout has no parent yet, so the caller has to add it to the form's own layout. The
// order of outputs is the order on screen.
QHBoxLayout* commandBar(QWidget* form, std::function<void()> onClose,
                        const std::vector<Command>& outputs)
{
    auto* bar = new QHBoxLayout;
    auto* close = commandButton(form, QStringLiteral("閉じる"), QStringLiteral("cmdClose"));
    QObject::connect(close, &QPushButton::clicked, form, std::move(onClose));
    auto* printer = commandButton(form, QStringLiteral("ﾌﾟﾘﾝﾀ設定"), QStringLiteral("cmdPrinter"));
    QObject::connect(printer, &QPushButton::clicked, form,
                     [form] { PrtDlgApi::ShowPrinterSetup(form); });
    bar->addWidget(close);
    bar->addWidget(printer);
    for (const Command& command : outputs) {
        auto* b = commandButton(form, command.text, command.name);
        QObject::connect(b, &QPushButton::clicked, form, command.onClick);
        bar->addWidget(b);
    }
    return bar;
}

std::vector<Command> numberedOutputs(const std::function<void(int)>& onOutput)
{
    auto command = [&onOutput](const QString& text, int index) {
        // The inner lambda keeps its own copy of onOutput; the helper around it holds only a
        // reference, which is good for this call alone. The list order is the screen order, not
        // the index order: the first button is cmdPrt_1 and calls onOutput(1), the second is
        // cmdPrt_0.
        return Command{text, QStringLiteral("cmdPrt_%1").arg(index),
                       [onOutput, index] { onOutput(index); }};
    };
    return {command(QStringLiteral("プレビュー"), 1), command(QStringLiteral("印刷"), 0),
            command(QStringLiteral("CSV出力"), 2)};
}

QPushButton* hyomeiButton(QWidget* form)
{
    auto* b = commandButton(form, QStringLiteral("表名・フッタ"), QStringLiteral("cmdHyomei"));
    // The dialog lives inside the click handler and exec blocks until it closes, so each click
    // starts a fresh one and no result comes back to the form.
    QObject::connect(b, &QPushButton::clicked, form, [form] {
        frmVrkPrtHyomeiFootInp dialog(form);
        dialog.exec();
    });
    return b;
}

QPushButton* pageOptButton(QWidget* form)
{
    auto* b =
        commandButton(form, QStringLiteral("頁付与オプション"), QStringLiteral("cmdPageOpt"));
    QObject::connect(b, &QPushButton::clicked, form, [form] {
        frmVrkPageOptInp dialog(form);
        dialog.exec();
    });
    return b;
}

// The ids are set explicitly so that checkChoices can find a button by the stored value. idClicked
// follows a user's click, not setChecked, so showing stored settings does not call onPick.
QButtonGroup* optionGroup(QWidget* frame, QBoxLayout* row, const QString& name, Choices choices,
                          std::function<void(int)> onPick)
{
    // Radio buttons with the same parent exclude one another unless they are grouped. The footer
    // frame holds both optF and optFP, so without separate groups a choice in one would clear the
    // other.
    auto* group = new QButtonGroup(frame);
    for (const auto& [id, text] : choices) {
        auto* b = new QRadioButton(text, frame);
        b->setObjectName(QStringLiteral("%1_%2").arg(name).arg(id));
        group->addButton(b, id);
        row->addWidget(b);
    }
    QObject::connect(group, &QButtonGroup::idClicked, frame, std::move(onPick));
    return group;
}

PageFooter pageAndFooter(QWidget* form, const std::function<void(int, int)>& onPick)
{
    PageFooter frames;
    // Binds a group's place to a copy of onPick: a click on 右端 in the third group calls onPick(2,
    // 2).
    auto pick = [&onPick](int which) { return [onPick, which](int id) { onPick(which, id); }; };
    frames.page = new QGroupBox(QStringLiteral("頁"), form);
    auto* pageRow = new QHBoxLayout(frames.page);
    // The index in groups has to match the number given to pick, and the caller's field array for
    // checkChoices has to follow the same order, since it pairs groups[i] with fields[i].
    frames.groups[0] = optionGroup(frames.page, pageRow, QStringLiteral("optP"),
                                   {{1, QStringLiteral("付与する")}, {0, QStringLiteral("付与しない")}},
                                   pick(0));
    frames.footer = new QGroupBox(QStringLiteral("フッタ"), form);
    auto* footer = new QVBoxLayout(frames.footer);
    auto* showRow = new QHBoxLayout;
    auto* placeRow = new QHBoxLayout;
    frames.groups[1] = optionGroup(frames.footer, showRow, QStringLiteral("optF"),
                                   {{1, QStringLiteral("表示する")}, {0, QStringLiteral("表示しない")}},
                                   pick(1));
    frames.groups[2] = optionGroup(frames.footer, placeRow, QStringLiteral("optFP"),
                                   {{0, QStringLiteral("左端")},
                                    {1, QStringLiteral("中央")},
                                    {2, QStringLiteral("右端")}},
                                   pick(2));
    footer->addLayout(showRow);
    footer->addLayout(placeRow);
    return frames;
}

} // namespace PrtDialogKit
