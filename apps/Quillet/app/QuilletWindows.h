#pragma once

#include "conditional/core/CorvanSub.h"

#include <QList>
#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <optional>

class ClsJKT;
class ClsKohoJoken;
class QWidget;
struct QuilletContext;

// The windows of the table editor program that its later folders bring,
// reached from the main window through these slots. An empty slot leaves
// its commands disabled with 「この機能はまだ使用できません。」.
namespace QuilletWindows {

// What the table editor opens on: mode 1 a new table with the method
// conditions set already, 2 a copy of table kno, 3 table kno itself; the
// class path and ツリー表示順 it files a new or copied table under.
struct JktEditRequest
{
    int mode = 3;
    qint32 kno = 0;
    std::array<QString, 4> bunrui;
    qint32 treeDispNo = 0;
    QString dbName;
    std::shared_ptr<ClsKohoJoken> kohoJoken;
    // The program's state, for the windows of the editor's Options menu.
    QuilletContext* context = nullptr;
};

// An operating-cost table chosen in the list's select mode: its title and
// its lines as read when it was chosen.
struct UntenChoice
{
    CorvanSub::KihonUntenTitleRec title;
    QList<CorvanSub::KihonUntenDataRec> rows;
};

struct Openers
{
    // 工法条件設定 for a new table: true after OK with the conditions set.
    std::function<bool(QWidget* parent, ClsKohoJoken& conditions)> kohoJokenNew;
    // 条件単価: 0 saved, -1 closed without saving, else the error number of
    // an opening that failed (shown already).
    std::function<qint32(QWidget* parent, const JktEditRequest& request)> jktEdit;
    // The main program's unit picker: the unit in and out; true after OK.
    std::function<bool(QWidget* parent, QString& unit)> taniSel;
    // テスト実行（条件入力） on the table as the editor holds it, with the
    // Tan.jkd it belongs to; the caller's table is left as it is.
    std::function<void(QWidget* parent, const ClsJKT& table, const QString& dbName)> testRun;
    // 基本運転単価表 and 損料算定表, kept by the user.
    std::function<void(QWidget* parent, QuilletContext& context)> kihonUnten;
    std::function<void(QWidget* parent, QuilletContext& context)> sonryo;
    // The operating-cost list as a picker, opened on the preselected code:
    // the table chosen, or nothing after ｷｬﾝｾﾙ.
    std::function<std::optional<UntenChoice>(QWidget* parent, const QString& preselect)>
        kihonUntenSelect;
    // 条件単価併合, and 基本運転単価表併合 (kind 1) and 損料算定表併合 (kind 2):
    // 0 after the dialog, -1 when the folder choice was cancelled, else the
    // error number (shown already). A run that ended with 「終了しました」
    // sets the context's jktMergeDone.
    std::function<qint32(QWidget* parent, QuilletContext& context)> mergeJkt;
    std::function<qint32(QWidget* parent, QuilletContext& context, int kind)> mergeUntenSonryo;
};

[[nodiscard]] Openers& openers();

} // namespace QuilletWindows
