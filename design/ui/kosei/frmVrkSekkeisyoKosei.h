#pragma once

#include "base/ui/FormDialog.h"
#include "design/core/SekkeiHyoInp.h"
#include "design/core/SekkeiHyoStore.h"
#include "design/ui/SekkeiWindows.h"

#include <memory>

class Grid;
class QPushButton;

// 設計書構成: the folders of a design document, one row each with the names
// of its sheets beside it. Closing with Yes rewrites the folder table and
// hangs every sheet under its folder's new number; the sheets themselves
// are never rewritten.
class frmVrkSekkeisyoKosei : public FormDialog
{
    Q_OBJECT

public:
    explicit frmVrkSekkeisyoKosei(QWidget* parent = nullptr, SekkeiWindows windows = {});
    ~frmVrkSekkeisyoKosei() override;

    // 6 after a successful save, 7 otherwise.
    static int FormShow(QWidget* parent, const QString& pFol, const QString& pHozonmei,
                        SekkeiWindows windows);
    [[nodiscard]] bool Open(const QString& pFol, const QString& pHozonmei);

    [[nodiscard]] bool isChanged() const { return changed_; }
    [[nodiscard]] bool isSaved() const { return saved_; }
    [[nodiscard]] SekkeiHyoInp::Table table() const;

    Grid* ss = nullptr;
    QPushButton* cmdClose = nullptr;
    QPushButton* cmdAdd = nullptr;
    QPushButton* cmdIns = nullptr;
    QPushButton* cmdDel = nullptr;
    QPushButton* cmdDown = nullptr;
    QPushButton* cmdUp = nullptr;
    QPushButton* cmdKjKbn = nullptr;
    QPushButton* cmdKosyuYogo = nullptr;

protected:
    void formLoad() override;
    [[nodiscard]] bool queryUnload() override;
    [[nodiscard]] int resultCode() const override { return saved_ ? 6 : 7; }
    void resizeEvent(QResizeEvent* event) override;

private:
    void DispKosei();
    void insertRow(int row);
    void lockRow(int row);
    void markChanged();
    [[nodiscard]] bool save();
    void ss_LeaveCell(int col, int row, bool* cancel);
    void cmdAdd_Click();
    void cmdIns_Click();
    void cmdDel_Click();
    void moveRow(int delta);
    void cmdKjKbn_Click();
    void cmdKosyuYogo_Click();

    SekkeiWindows windows_;
    std::unique_ptr<SekkeiHyoStore> store_;
    bool changed_ = false;
    bool saved_ = false;
    bool loading_ = false;
};
