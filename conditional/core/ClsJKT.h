#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <vector>

// The in-memory form of one conditional unit-price table (条件単価表) and its
// rows, choices, variables and method conditions. Plain containers: they check
// nothing and never touch a database. Every list is 1-based; children are held
// by reference, so an entry read from a list and changed is changed in the
// table.

// A 1-based list of shared entries with a count kept apart from the storage,
// as the table editor relies on: a count may be overwritten without resizing,
// and a slot that holds nothing reads as a new empty entry, never as a null.
template <typename T> class JktSlots
{
public:
    [[nodiscard]] qint32 count() const { return count_; }
    void setCount(qint32 count) { count_ = count; }

    [[nodiscard]] std::shared_ptr<T> at(qint32 index) const
    {
        if (index >= 1 && std::size_t(index) <= slots_.size() && slots_[std::size_t(index - 1)])
            return slots_[std::size_t(index - 1)];
        return std::make_shared<T>();
    }
    void set(qint32 index, std::shared_ptr<T> entry)
    {
        if (index < 1)
            return;
        if (slots_.size() < std::size_t(index))
            slots_.resize(std::size_t(index));
        slots_[std::size_t(index - 1)] = std::move(entry);
    }
    void append(std::shared_ptr<T> entry)
    {
        set(count_ + 1, std::move(entry));
        ++count_;
    }
    // index runs from 1 to count + 1; the entries from index on move up.
    void insert(qint32 index, std::shared_ptr<T> entry)
    {
        if (index < 1)
            return;
        if (slots_.size() < std::size_t(count_ + 1))
            slots_.resize(std::size_t(count_ + 1));
        for (qint32 k = count_; k >= index; --k)
            slots_[std::size_t(k)] = slots_[std::size_t(k - 1)];
        if (slots_.size() < std::size_t(index))
            slots_.resize(std::size_t(index));
        slots_[std::size_t(index - 1)] = std::move(entry);
        ++count_;
    }
    void remove(qint32 index)
    {
        if (index < 1 || index > count_)
            return;
        for (qint32 k = index; k < count_ && std::size_t(k) < slots_.size(); ++k)
            slots_[std::size_t(k - 1)] = slots_[std::size_t(k)];
        --count_;
    }
    void clear()
    {
        count_ = 0;
        slots_.assign(1, nullptr);
    }

private:
    std::vector<std::shared_ptr<T>> slots_;
    qint32 count_ = 0;
};

// One unit-price choice of a price row (条件単価表単価選択).
class ClsTSel
{
public:
    QString TCode;
    QString meisyo;
    QString Kikaku;
};

// One operation unit price of a price row (条件単価表運転単価). gyono is the
// position of the offered choice the entry belongs to, kept for rows of kind
// 6 only (0 in rows of kind 3).
class ClsUSel
{
public:
    QString TCode;
    QString Shiki;
    qint32 gyono = 0;
};

// One formula choice of a variable (条件単価表式選択).
class ClsSSel
{
public:
    QString SelectName;
    QString Shiki;
};

// The method conditions (工法条件) of a table: Setteiflg 1 means the rows
// take their quantity formula from JShiki(condition) instead of Shiki.
class ClsKohoJoken
{
public:
    qint32 Setteiflg = 0;
    QString Title;
    QString SelNo;

    [[nodiscard]] qint32 JokenCnt() const { return count_; }
    // Overwrites the count only.
    void setJokenCnt(qint32 count) { count_ = count; }
    [[nodiscard]] QString Joken(qint32 j) const;
    void setJoken(qint32 j, const QString& text);

    void JokenClear();
    void AddJoken(const QString& text);
    void DelJoken(qint32 j);

private:
    QStringList names_;
    qint32 count_ = 0;
};

// Row kinds (明細.区分).
namespace JktRowKind {
constexpr qint32 Tanka = 1;
constexpr qint32 TankaSentaku = 2;
constexpr qint32 Unten = 3;
constexpr qint32 Syozappi = 4;
constexpr qint32 Issiki = 5;
constexpr qint32 UntenSentaku = 6;
} // namespace JktRowKind

// Variable kinds (変数.区分).
namespace JktHensuKind {
constexpr qint32 ShikiSentaku = 101;
constexpr qint32 SuchiNyuryoku = 102;
constexpr qint32 SuchiShikiHyo = 103;
} // namespace JktHensuKind

// One price row (条件単価表明細).
class ClsTGyo
{
public:
    qint32 GNo = 0;
    qint32 Kubun = 0;
    QString TankaCode;
    QString meisyo;
    QString SelNo;
    QString Kikaku;
    QString Tani;
    // A percentage as text, "○" (the row is in the common sundries base), or
    // empty.
    QString SyozappiRitu;
    QString Shiki;

    [[nodiscard]] QString JShiki(qint32 j) const;
    void setJShiki(qint32 j, const QString& text);
    // Sizes JShiki to s..e, keeping the texts it holds (s is 1 in practice).
    void ReserveJShikiArea(qint32 s, qint32 e);
    void JShikiClear();

    [[nodiscard]] qint32 TankaCnt() const { return tankaSel_.count(); }
    void setTankaCnt(qint32 count) { tankaSel_.setCount(count); }
    [[nodiscard]] std::shared_ptr<ClsTSel> TankaSel(qint32 j) const { return tankaSel_.at(j); }
    void setTankaSel(qint32 j, std::shared_ptr<ClsTSel> choice)
    {
        tankaSel_.set(j, std::move(choice));
    }
    void TankaClear() { tankaSel_.clear(); }
    void AddTanka(std::shared_ptr<ClsTSel> choice) { tankaSel_.append(std::move(choice)); }
    void DelTanka(qint32 j) { tankaSel_.remove(j); }

    [[nodiscard]] qint32 UntenCnt() const { return unten_.count(); }
    void setUntenCnt(qint32 count) { unten_.setCount(count); }
    [[nodiscard]] std::shared_ptr<ClsUSel> UntenTanka(qint32 j) const { return unten_.at(j); }
    void setUntenTanka(qint32 j, std::shared_ptr<ClsUSel> entry)
    {
        unten_.set(j, std::move(entry));
    }
    void UntenTClear() { unten_.clear(); }
    void AddUntenT(std::shared_ptr<ClsUSel> entry) { unten_.append(std::move(entry)); }
    void DelUntenT(qint32 j) { unten_.remove(j); }

private:
    QStringList jshiki_ = QStringList(1);
    JktSlots<ClsTSel> tankaSel_;
    JktSlots<ClsUSel> unten_;
};

// One variable (条件単価表変数).
class ClsHGyo
{
public:
    qint32 GNo = 0;
    qint32 Kubun = 0;
    QString Title;
    QString SelNo;
    qint32 SuHyoKno = 0;
    QString SuHyoName;
    QString ValName;
    QString KeisanJuni;
    qint32 SyosuKeta = 0;
    // 0 四捨五入, 1 切り上げ, 2 切り捨て.
    qint32 marume = 0;
    double Jogen = 0;
    double Kagen = 0;
    // Those of 小数桁, 丸め, 数値入力上限 and 数値入力下限 that were stored as
    // no figure can be read or held (text that is no number, a figure past
    // the range), as stored, by column; each reads as 0 beside them and is
    // written back as it stands. Empty once the variable is entered anew.
    QHash<QString, QVariant> Unread;

    [[nodiscard]] qint32 ShikiCnt() const { return shiki_.count(); }
    void setShikiCnt(qint32 count) { shiki_.setCount(count); }
    [[nodiscard]] std::shared_ptr<ClsSSel> ShikiSel(qint32 j) const { return shiki_.at(j); }
    void setShikiSel(qint32 j, std::shared_ptr<ClsSSel> choice)
    {
        shiki_.set(j, std::move(choice));
    }
    void ShikiClear() { shiki_.clear(); }
    void AddShiki(std::shared_ptr<ClsSSel> choice) { shiki_.append(std::move(choice)); }
    void DelShiki(qint32 j) { shiki_.remove(j); }

private:
    JktSlots<ClsSSel> shiki_;
};

// One conditional unit-price table (a row of 条件単価表ヘッダ with its
// children).
class ClsJKT
{
public:
    QString DBunrui;
    QString TBunrui;
    QString SBunrui;
    QString ABunrui;
    qint32 kno = 0;
    QString taioucode;
    QString meisyo;
    QString Kikaku;
    QString Tani;
    // As stored; a figure past the range stays as the database holds it
    // (Inf for 1e2000000) for every reader to refuse by name.
    double Ksuryo = 0;
    // 基準数量 as stored where it is text that is no number ("abc", "NaN"),
    // which the database keeps as text beside a Ksuryo of 0; empty for a
    // figure. It is written back as it stands, never as 0.
    QString KsuryoText;
    QString Tekiyo;
    qint32 TreeDispNo = 0;

    [[nodiscard]] std::shared_ptr<ClsKohoJoken> KohoJoken() const { return kohoJoken_; }
    void setKohoJoken(std::shared_ptr<ClsKohoJoken> conditions)
    {
        kohoJoken_ = conditions ? std::move(conditions) : std::make_shared<ClsKohoJoken>();
    }

    [[nodiscard]] qint32 TankaCnt() const { return tanka_.count(); }
    void setTankaCnt(qint32 count) { tanka_.setCount(count); }
    [[nodiscard]] std::shared_ptr<ClsTGyo> TankaGyo(qint32 i) const { return tanka_.at(i); }
    void setTankaGyo(qint32 i, std::shared_ptr<ClsTGyo> row) { tanka_.set(i, std::move(row)); }
    void AddTanka(std::shared_ptr<ClsTGyo> row) { tanka_.append(std::move(row)); }
    // Gives the row the smallest row number no other row has.
    void InsertTanka(qint32 i, std::shared_ptr<ClsTGyo> row);
    void DeleteTanka(qint32 i) { tanka_.remove(i); }

    [[nodiscard]] qint32 HensuCnt() const { return hensu_.count(); }
    void setHensuCnt(qint32 count) { hensu_.setCount(count); }
    [[nodiscard]] std::shared_ptr<ClsHGyo> HensuGyo(qint32 i) const { return hensu_.at(i); }
    void setHensuGyo(qint32 i, std::shared_ptr<ClsHGyo> variable)
    {
        hensu_.set(i, std::move(variable));
    }
    void AddHensu(std::shared_ptr<ClsHGyo> variable) { hensu_.append(std::move(variable)); }
    void InsertHensu(qint32 i, std::shared_ptr<ClsHGyo> variable);
    void DeleteHensu(qint32 i) { hensu_.remove(i); }

private:
    std::shared_ptr<ClsKohoJoken> kohoJoken_ = std::make_shared<ClsKohoJoken>();
    JktSlots<ClsTGyo> tanka_;
    JktSlots<ClsHGyo> hensu_;
};
