#pragma once

#include "platform/db/Error.h"

#include <QList>
#include <QString>

#include <array>

// One entry of a classification list: a 大分類 fills kbn1 only, a 中分類 kbn1
// and kbn2, a 小分類 all three codes ("01" to "99").
struct CVrkBunruiRec
{
    qint32 key = 0;
    QString kbn1;
    QString kbn2;
    QString kbn3;
    QString Name;
};

// The three lists (大分類, 中分類, 小分類) of one classification tree.
struct CVrkBunruiTree
{
    QList<CVrkBunruiRec> dai;
    QList<CVrkBunruiRec> chu;
    QList<CVrkBunruiRec> sho;
};

// The classification trees of Bunrui.tb: 0 基礎単価, 1 施工単価, 2 建設物価,
// each of three levels. A lower entry belongs to the upper one with the same
// leading codes; `parent` is written but never read, so the codes are what
// ties the levels together.
//
// Properties are read by calling the member without an argument and set by
// calling it with one. Reading walks a loaded tree (Read or ReadEx, GetCount,
// GetBunruiA/B/C); a change fills the current entry's properties and calls one
// of the jet methods, then the displayed object reloads with ReadEx.
class CVrkBunrui
{
public:
    [[nodiscard]] QString Filename() const { return filename_; }
    void Filename(const QString& path) { filename_ = path; }
    // Kept for callers while they edit an entry; nothing here reads it.
    [[nodiscard]] QString kbn() const { return kbn_; }
    void kbn(const QString& code) { kbn_ = code; }
    [[nodiscard]] qint32 key() const { return current_.key; }
    void key(qint32 value) { current_.key = value; }
    [[nodiscard]] QString kbn1() const { return current_.kbn1; }
    void kbn1(const QString& code) { current_.kbn1 = code; }
    [[nodiscard]] QString kbn2() const { return current_.kbn2; }
    void kbn2(const QString& code) { current_.kbn2 = code; }
    [[nodiscard]] QString kbn3() const { return current_.kbn3; }
    void kbn3(const QString& code) { current_.kbn3 = code; }
    [[nodiscard]] QString Name() const { return current_.Name; }
    void Name(const QString& name) { current_.Name = name; }
    [[nodiscard]] qint32 kbn1_cnt() const { return kbn1Count_; }
    void kbn1_cnt(qint32 count) { kbn1Count_ = count; }
    [[nodiscard]] qint32 kbn2_cnt() const { return kbn2Count_; }
    void kbn2_cnt(qint32 count) { kbn2Count_ = count; }
    [[nodiscard]] qint32 kbn3_cnt() const { return kbn3Count_; }
    void kbn3_cnt(qint32 count) { kbn3Count_ = count; }
    [[nodiscard]] QString pass() const { return pass_; }
    void pass(const QString& password) { pass_ = password; }

    // Reloads one tree: 0 基礎単価, 1 施工単価, any other number 建設物価. On
    // failure the tree keeps what it held and the error comes back.
    db::Error ReadEx(qint32 BunruiNo);
    // Reloads the three trees in turn, stopping at the first failure.
    db::Error Read();

    // Mode: 0 大分類, 1 中分類, 2 小分類 of the tree named TblName (基礎単価,
    // 施工単価, 建設物価). Each change runs in one transaction: it either
    // happens whole or leaves the database as it was. A code already used on
    // its level fails with 3022.
    //
    // Deletes the entries of that one level with the current codes; the
    // entries below a deleted one stay and belong again to an entry added
    // later with the same codes.
    db::Error jetDelBunrui(const QString& TblName, qint32 Mode);
    // parent_key[0] is the key of the 大分類 a 中分類 belongs to, parent_key[1]
    // that of the 中分類 a 小分類 belongs to. The database assigns the key.
    db::Error jetAddBunrui(const QString& TblName, qint32 Mode,
                           const std::array<qint32, 2>& parent_key);
    // Rewrites the row of the current key; no such row changes nothing and
    // is no error.
    db::Error jetUpdateBunrui(const QString& TblName, qint32 Mode,
                              const std::array<qint32, 2>& parent_key);

    // Make entry Index (from 1) of a list of tree kbn_no current. An index or
    // tree outside the loaded lists gives false and changes nothing.
    bool GetBunruiC(qint32 kbn_no, qint32 Index);
    bool GetBunruiB(qint32 kbn_no, qint32 Index);
    bool GetBunruiA(qint32 kbn_no, qint32 Index);
    // Sets kbn1_cnt, kbn2_cnt, kbn3_cnt to the list sizes of tree kbn_no.
    void GetCount(qint32 kbn_no);

    // The tree names by tree number, as the table names begin.
    [[nodiscard]] static QString treeName(qint32 BunruiNo);

private:
    bool select(const QList<CVrkBunruiRec>* list, qint32 Index);
    [[nodiscard]] const CVrkBunruiTree* tree(qint32 kbn_no) const;

    QString filename_;
    QString kbn_;
    QString pass_;
    CVrkBunruiRec current_;
    qint32 kbn1Count_ = 0;
    qint32 kbn2Count_ = 0;
    qint32 kbn3Count_ = 0;
    std::array<CVrkBunruiTree, 3> trees_;
};
