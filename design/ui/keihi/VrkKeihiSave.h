#pragma once

#include <QString>

class CVrkKeihi;
class CVrkKojiTitle;
class CVrkSekkei;

// Saving a job's overhead from the overhead windows: what the result window
// writes when it closes and what an adopted reverse computation writes.
namespace VrkKeihiSave {

// Writes the set (both sides), the title's 工事価格, 消費税 and 工事費 from
// the set's 当初 record and, when given, the design document, in one
// transaction of the job database of the set's KojiFol and KojiHozonmei:
// all of it or nothing. A failure is shown, titled caption ("工事タイトルが
// 保存できません" and the reason for the title), and gives false. title
// receives the title as written.
[[nodiscard]] bool WriteKeihiTitle(CVrkKeihi& keihi, CVrkSekkei* document, const QString& caption,
                                   CVrkKojiTitle& title);

// Brings the job list's row of the job to the title just written; a failure
// is shown ("工事一覧の内容が変更できません"), titled caption, and gives false.
bool UpdateKojiList(const CVrkKojiTitle& title, const QString& kojiFol, const QString& hozonmei,
                    const QString& caption);

} // namespace VrkKeihiSave
