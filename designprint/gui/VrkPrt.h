#pragma once

#include <memory>
#include <vector>

class CVrkSekkei;
class MakeMeta;
struct SoukatuParam;

// The summary sheet (設計総括表) on paper: three fixed layouts, 縦 (A4
// upright, one block of 30 rows a page), 縦２段 (two blocks of 13 rows a
// page) and 横 (A4 lying, one block of 13 rows), each block numbered, with
// the table name and the job's header block on page 1 when chosen. No
// report format takes part.
namespace VrkPrt {

// A run's recorded pages, in order; every report of the main program hands
// them on in this form.
using Pages = std::vector<std::shared_ptr<MakeMeta>>;

// Records every page of the print copy's summary sheet; returns the paper
// orientation of the layout (1 upright, 2 lying).
int RecordSoukatu(const CVrkSekkei& copy, const SoukatuParam& param, Pages& pages);

} // namespace VrkPrt
