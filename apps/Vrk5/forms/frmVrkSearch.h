#pragma once

#include "base/ui/FormDialog.h"

#include <array>

class CVrkSearchString;
class QCheckBox;
class QPushButton;
class HistoryBox;
class SearchTarget;

// The find dialog (文字列検索). It asks for a text and where to look, puts the
// answer into the parent's search record and asks the parent to search,
// forward or backward, while it stays open. The searched texts are kept in
// the search-history table (word.tb).
class frmVrkSearch : public FormDialog
{
    Q_OBJECT

public:
    explicit frmVrkSearch(QWidget* parent = nullptr);
    ~frmVrkSearch() override;

    // The window to search in and its search record; both belong to the
    // caller and must outlive the dialog.
    [[nodiscard]] SearchTarget* ParentForm() const { return parentForm_; }
    void ParentForm(SearchTarget* target) { parentForm_ = target; }
    [[nodiscard]] CVrkSearchString* SearchParam() const { return searchParam_; }
    void SearchParam(CVrkSearchString* param) { searchParam_ = param; }

    // Shows the dialog modally until ｷｬﾝｾﾙ or the close box.
    void showModal();

    static constexpr int HistoryMax = 50;
    static constexpr int TextMaxBytes = 50;

protected:
    void formLoad() override;
    bool queryUnload() override;
    [[nodiscard]] int resultCode() const override { return 0; }

private:
    void search(int houkou);

    HistoryBox* cboMoji = nullptr;
    std::array<QCheckBox*, 2> chkT{};
    std::array<QCheckBox*, 3> chkK{};
    std::array<QPushButton*, 2> cmdSearch{};
    QPushButton* cmdOK = nullptr;

    SearchTarget* parentForm_ = nullptr;
    CVrkSearchString* searchParam_ = nullptr;
};
