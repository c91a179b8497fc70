#pragma once

#include "design/core/SekkeiHyoInp.h"

#include <QHash>
#include <QString>

// Tables 設計書階層 and 1位の単価ヘッダ of a job database as the table-input
// editor and the structure editor read and rewrite them, without the
// document model. Each rewrite is one transaction: on any failure the file
// is left as it was.
class SekkeiHyoStore
{
public:
    enum ReadResult {
        Read = 0,
        NotOpened = 1,
        // A sheet with detail rows (作成区分 1 to 3), or a folder deeper than
        // the three levels the table shows.
        NotTable = 2,
    };

    SekkeiHyoStore(const QString& kojiFol, const QString& hozonmei);

    // The table-input editor's read: folders with their sheets. An empty
    // 設計書階層 gives the skeleton of a new document.
    [[nodiscard]] ReadResult ReadHyoData();
    // The structure editor's read: folders with their sheets' names; no
    // document is refused.
    [[nodiscard]] bool ReadKoseiData();

    // Rewrites both tables from the folders and their sheets, and 設計書ヘッダ
    // with 設計対象 and the shown side. A sheet whose 変更 side follows 当初
    // is written with 当初's figures on both sides. A sheet that came from a stored one
    // keeps what the grid does not show (メモ, 日当り数量, 号, 号表名 and each
    // side's 労務費割増率, 賃金比表使用, 基準数量, 外注区分, 外注業者名); after a
    // successful write every sheet's sourceNo is its new no.
    [[nodiscard]] bool WriteHyoData(SekkeiHyoInp::Folders& folders, qint32 sekkeitaisyo,
                                    qint32 sekkeikubun, QString& description);
    // Rewrites 設計書階層 and hangs every sheet under the new no of the
    // folder whose old no was its parent.
    [[nodiscard]] bool WriteKoseiData(const SekkeiHyoInp::Folders& folders, QString& description);

    // Whether the stored sheet of that no has a 変更 side that follows its
    // 当初 side; keepApart makes it the user's from now on, as a figure
    // typed on 変更・予算 does.
    [[nodiscard]] bool follows(qint32 sourceNo) const;
    void keepApart(qint32 sourceNo);

    [[nodiscard]] const SekkeiHyoInp::Folders& folders() const { return folders_; }
    [[nodiscard]] qint32 sekkeitaisyo() const { return sekkeitaisyo_; }
    [[nodiscard]] qint32 sekkeikubun() const { return sekkeikubun_; }

    // What a stored sheet keeps beyond the grid's columns.
    struct Kept
    {
        struct Side
        {
            QString rwari;
            qint32 rwariHyo = 0;
            QString ksuryo;
            qint32 gaicyu = 0;
            QString gyosyamei;
        };
        QString memo;
        QString suryoDay;
        QString gou;
        QString gouHyomei;
        bool flgHenko = false;
        Side gen;
        Side hen;
    };

private:
    QString kojiFol_;
    QString hozonmei_;
    SekkeiHyoInp::Folders folders_;
    qint32 sekkeitaisyo_ = 0;
    qint32 sekkeikubun_ = 0;
    QHash<qint32, Kept> kept_;
};
