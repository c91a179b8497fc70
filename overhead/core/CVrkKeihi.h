#pragma once

#include <QString>

#include <memory>

class CVrkKeihiRec;
namespace db {
class Database;
}

// The overhead of one job: the two rows of 経費計算 in the job database
// "<KojiHozonmei>.qe5" of KojiFol, 設計区分 0 (当初設計) in Gen and 1
// (変更・予算) in Hen. Both calls open the job database and close it before
// they return; they give 0, -2 when the database cannot be opened
// ("工事データファイルが開けません" with the file and why) or the database
// error number, with the text in msg.
class CVrkKeihi
{
public:
    CVrkKeihi();
    ~CVrkKeihi();
    // A copy has records of its own with the same values.
    CVrkKeihi(const CVrkKeihi&);
    CVrkKeihi& operator=(const CVrkKeihi&);

    // Fills Gen and Hen from the first row of each side. -1 with
    // "経費データがありません" when a side has no row: a missing 設計区分 0 row
    // leaves both records as they were, a missing 1 row leaves Gen filled and
    // Hen as it was. A database error changes neither record.
    [[nodiscard]] int ReadKeihi();
    // Replaces every row of the table by the two records in one transaction;
    // on failure the table is left as it was.
    [[nodiscard]] int WriteKeihi();
    // The two calls on a job database the caller holds open; inside the
    // caller's transaction the write is a savepoint, so the caller's commit
    // decides.
    [[nodiscard]] int ReadKeihi(db::Database& database);
    [[nodiscard]] int WriteKeihi(db::Database& database);

    QString KojiFol;
    QString KojiHozonmei;
    QString msg;

    // The records always exist. Editors change them in place; setting one
    // makes the object share the caller's record.
    [[nodiscard]] CVrkKeihiRec& Gen();
    [[nodiscard]] CVrkKeihiRec& Hen();
    [[nodiscard]] const CVrkKeihiRec& Gen() const;
    [[nodiscard]] const CVrkKeihiRec& Hen() const;
    void setGen(std::shared_ptr<CVrkKeihiRec> record);
    void setHen(std::shared_ptr<CVrkKeihiRec> record);

private:
    std::shared_ptr<CVrkKeihiRec> gen_;
    std::shared_ptr<CVrkKeihiRec> hen_;
};
