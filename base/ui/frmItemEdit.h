#pragma once

#include "base/ui/FormDialog.h"

#include <QStringList>

#include <array>

class CCText;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// Edits one list of texts (persons in charge, unit names, remarks, ...). It
// knows nothing of files: the caller hands it the items and its settings and
// takes the items back when OkFlag is 6.
//
// Calling order: size, MaxItems, AddItems, EndAlartMsg, MsgFlag, caption
// (setWindowTitle), help text, SetControl, CenterForm; showModal; OkFlag and,
// on 6, GetItems.
class frmItemEdit : public FormDialog
{
    Q_OBJECT

public:
    explicit frmItemEdit(QWidget* parent = nullptr);
    ~frmItemEdit() override;

    [[nodiscard]] int MaxItems() const { return maxItems_; }
    void MaxItems(int count) { maxItems_ = count; }
    // The question asked on closing, and its buttons and icon.
    [[nodiscard]] QString EndAlartMsg() const { return endAlartMsg_; }
    void EndAlartMsg(const QString& prompt) { endAlartMsg_ = prompt; }
    [[nodiscard]] int MsgFlag() const { return msgFlag_; }
    void MsgFlag(int style) { msgFlag_ = style; }
    // False asks the closing question even without a change.
    [[nodiscard]] bool Validate() const { return validate_; }
    void Validate(bool on) { validate_ = on; }
    // True refuses to add an item already in the list.
    [[nodiscard]] bool Unique() const { return unique_; }
    void Unique(bool on) { unique_ = on; }
    // Where 追加 puts a new item: 0 at the top, 1 at the end, 2 at the
    // selected position.
    [[nodiscard]] int AddType() const { return addType_; }
    void AddType(int type) { addType_ = type; }
    // The answer to the closing question (6 Yes, 7 No), or -1 when the
    // dialog closed without asking. Read only.
    [[nodiscard]] int OkFlag() const { return okFlag_; }

    void setHelpText(const QString& text);

    // Replaces the list by the items; items beyond MaxItems are refused with
    // a message.
    void AddItems(const QStringList& items);
    void UpdateItemCount();
    [[nodiscard]] QStringList GetItems() const;
    void CenterForm();
    [[nodiscard]] bool funcUniqueChk(const QString& text) const;
    void funcEnableChk();
    // Limits the input box to that many bytes; 0 leaves it unlimited.
    void SetControl(int maxBytes);

    // Shows the dialog modally and returns OkFlag.
    int showModal();

protected:
    void formLoad() override {}
    bool queryUnload() override;
    [[nodiscard]] int resultCode() const override { return okFlag_; }
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void cmdAdd_Click();
    void cmdUpdate_Click();
    void cmdDel_Click();
    void cmdMove_Click(int index);
    void cmdEnd_Click();
    void lstItem_Click();
    void finishEdit();
    void warn(const QString& prompt);

    QLineEdit* txtItemInp = nullptr;
    QListWidget* lstItem = nullptr;
    QPushButton* cmdAdd = nullptr;
    QPushButton* cmdUpdate = nullptr;
    QPushButton* cmdDel = nullptr;
    std::array<QPushButton*, 2> cmdMove{};
    QPushButton* cmdEnd = nullptr;
    QLabel* lblHelp = nullptr;
    QLabel* txtItemCount = nullptr;
    CCText* itemHook_ = nullptr;

    int maxItems_ = 50;
    QString endAlartMsg_;
    int msgFlag_;
    bool validate_ = true;
    bool unique_ = true;
    int addType_ = 0;
    int okFlag_ = -1;
    bool modified_ = false;
};
