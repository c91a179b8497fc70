#pragma once

#include "base/ui/FormDialog.h"

#include <QString>

#include <array>

class CVrkBunrui;
class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QRadioButton;
class QWidget;

// The classification dialog: one classification tree as three linked lists
// (大分類, 中分類, 小分類), for looking at (FormMode 0), picking a
// classification (1) or editing the tree (2: add, rename, delete entries).
//
// The caller sets the members, shows the dialog modally and reads them
// afterwards; OK and ｷｬﾝｾﾙ hide it, the caller then destroys it. Bunrui is the
// caller's classification object, already read: every change re-reads the
// changed tree into it, so the caller's object holds the trees as they are
// in the database when the dialog closes.
class frmVrkBunrui : public FormDialog
{
    Q_OBJECT

public:
    explicit frmVrkBunrui(QWidget* parent = nullptr);
    ~frmVrkBunrui() override;

    // in: the classification to preselect; out: the selected one ("" after
    // cancel).
    QString Kubun;
    // out: 1 closed with OK, 0 cancelled.
    qint32 RtStatus = 0;
    // in: the classification object (not owned); its password is set to the
    // shared database password when the dialog loads.
    CVrkBunrui* Bunrui = nullptr;
    // 0 view, 1 select, 2 edit.
    qint32 FormMode = 0;
    // in: the tree to show, 0 基礎単価, 1 施工単価, 3 建設物価; out: the tree of
    // the option chosen, in the same values.
    qint32 BunruiType = 0;
    // out: 区分先頭一致 was ticked.
    bool BunruiHdr = false;
    // Bit 0 offers the 基礎単価 option, bit 1 施工単価, bit 2 建設物価; edit
    // mode offers all three. In the library's dialog bit 3 offers all three
    // and bit 2 offers 基礎単価 beside 建設物価・市場単価.
    qint32 DispFlags = 0;
    // The library's dialog (Interface::BunruiDlgDoModal): its own option
    // captions, 閉じる in edit mode, editable 区分 and 名称 boxes there,
    // always prefix matching, and the password the caller gave to Bunrui.
    // Set before the dialog loads.
    bool Library = false;

    // Sets the controls up from the members; runs once, before the dialog is
    // first shown, or earlier when the caller calls it (to place or caption
    // the dialog, or to use it without showing it).
    void Load();

    // Selects the entries of a classification code level by level: the
    // first two characters in the 大分類 list, then 3-4, then 5-6; a part
    // that matches no entry ends the selection.
    void SelectByKubun(const QString& kubun);

    // Shows or hides the tree options and the 区分先頭一致 box.
    void setTypeFrameVisible(bool visible);
    void setHeaderMatchVisible(bool visible);

    // The tree shown: 0 基礎単価, 1 施工単価, 2 建設物価, -1 none.
    [[nodiscard]] int treeIndex() const { return tree_; }
    // The code selected on each level ("" when none).
    [[nodiscard]] QString levelCode(int level) const { return codes_.at(level); }

protected:
    void formLoad() override;
    [[nodiscard]] int resultCode() const override { return RtStatus; }
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void chooseTree(int tree);
    void listClicked(int level, QListWidgetItem* item);
    void fillMiddle();
    void fillSmall();
    void showEditButtons(int level);
    void cmdAdd_Click(int level);
    void cmdUpdate_Click();
    void cmdDel_Click(int level);
    void cmdOK_Click();
    void cmdCancel_Click();
    void loadLibrary();
    // Re-reads the shown tree into Bunrui, fills the lists again and selects
    // the classification.
    void reloadAndSelect(const QString& kubun);
    [[nodiscard]] QListWidget* list(int level) const { return lists_.at(level); }
    [[nodiscard]] bool editMode() const { return FormMode == 2; }
    [[nodiscard]] qint32 entryKey(int level, const QListWidgetItem* item) const;

    std::array<QListWidget*, 3> lists_{};
    std::array<QPushButton*, 3> cmdAdd{};
    std::array<QPushButton*, 3> cmdDel{};
    std::array<QRadioButton*, 3> optType{};
    QButtonGroup* types_ = nullptr;
    QWidget* fraList = nullptr;
    QGroupBox* fraType = nullptr;
    QLabel* lblKubun = nullptr;
    QLineEdit* txtKubun = nullptr;
    QLineEdit* txtName = nullptr;
    QCheckBox* chkHdr = nullptr;
    QPushButton* cmdUpdate = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    QPushButton* cmdClose = nullptr;

    bool formLoaded_ = false;
    int tree_ = -1;
    std::array<QString, 3> codes_;
    // Keys of the selected 大分類 and 中分類: the parents of new entries.
    std::array<qint32, 2> parentKeys_{};
    int lastLevel_ = 0;
    bool closing_ = false;
};

// The small dialog that takes the code and name of a new classification
// entry. Bunrui (not owned) is used as a record: kbn and Name come back.
class frmVrkBunruiInput : public FormDialog
{
    Q_OBJECT

public:
    explicit frmVrkBunruiInput(QWidget* parent = nullptr);
    ~frmVrkBunruiInput() override;

    CVrkBunrui* Bunrui = nullptr;
    // 1 OK, 2 cancelled.
    qint32 RtStatus = 2;

    static constexpr int CodeMaxChars = 2;
    static constexpr int NameMaxChars = 125;

protected:
    void formLoad() override;
    [[nodiscard]] int resultCode() const override { return RtStatus; }

private:
    void cmdOK_Click();

    QLineEdit* txtKubun = nullptr;
    QLineEdit* txtName = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
};
