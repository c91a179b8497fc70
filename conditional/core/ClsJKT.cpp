#include "conditional/core/ClsJKT.h"

#include <set>

namespace {

// The smallest positive row number none of the entries 1..count holds.
template <typename T> qint32 smallestFreeNumber(const JktSlots<T>& list)
{
    std::set<qint32> used;
    for (qint32 i = 1; i <= list.count(); ++i)
        used.insert(list.at(i)->GNo);
    qint32 number = 1;
    while (used.count(number))
        ++number;
    return number;
}

} // namespace

QString ClsKohoJoken::Joken(qint32 j) const
{
    return j >= 1 && j <= names_.size() ? names_[j - 1] : QString();
}

void ClsKohoJoken::setJoken(qint32 j, const QString& text)
{
    if (j < 1)
        return;
    while (names_.size() < j)
        names_.append(QString());
    names_[j - 1] = text;
}

void ClsKohoJoken::JokenClear()
{
    names_.clear();
    count_ = 0;
}

void ClsKohoJoken::AddJoken(const QString& text)
{
    setJoken(count_ + 1, text);
    ++count_;
}

void ClsKohoJoken::DelJoken(qint32 j)
{
    if (j < 1 || j > count_)
        return;
    if (j <= names_.size())
        names_.removeAt(j - 1);
    --count_;
}

QString ClsTGyo::JShiki(qint32 j) const
{
    return j >= 1 && j <= jshiki_.size() ? jshiki_[j - 1] : QString();
}

void ClsTGyo::setJShiki(qint32 j, const QString& text)
{
    if (j < 1)
        return;
    while (jshiki_.size() < j)
        jshiki_.append(QString());
    jshiki_[j - 1] = text;
}

void ClsTGyo::ReserveJShikiArea(qint32 /*s*/, qint32 e)
{
    if (e < 1)
        e = 1;
    while (jshiki_.size() < e)
        jshiki_.append(QString());
    while (jshiki_.size() > e)
        jshiki_.removeLast();
}

void ClsTGyo::JShikiClear()
{
    jshiki_ = QStringList(1);
}

void ClsJKT::InsertTanka(qint32 i, std::shared_ptr<ClsTGyo> row)
{
    if (!row)
        row = std::make_shared<ClsTGyo>();
    row->GNo = smallestFreeNumber(tanka_);
    tanka_.insert(i, std::move(row));
}

void ClsJKT::InsertHensu(qint32 i, std::shared_ptr<ClsHGyo> variable)
{
    if (!variable)
        variable = std::make_shared<ClsHGyo>();
    variable->GNo = smallestFreeNumber(hensu_);
    hensu_.insert(i, std::move(variable));
}
