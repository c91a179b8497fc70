#pragma once

#include "apps/Quillet/corvan/SonryoStore.h"

#include <QDialog>

#include <array>

class QLineEdit;
class QPushButton;
class QRadioButton;

// 損料算定表入力: one machine-loss record, added (mode 0), modified (1) or
// copied and modified (2). OK saves after a question; a refused or failed
// save keeps the dialog open.
class frmSonryInp : public QDialog
{
    Q_OBJECT

public:
    // The code in the code box when the dialog closed.
    static QString FormShow(QWidget* parent, int mode, const QString& code);

    frmSonryInp(int mode, const QString& code, QWidget* parent = nullptr);

    [[nodiscard]] QString code() const;
    [[nodiscard]] bool saved() const { return saved_; }

    QLineEdit* txtCode = nullptr;
    QLineEdit* txtMotoCode = nullptr;
    QLineEdit* txtKikaiMei = nullptr;
    QLineEdit* txtKikaku = nullptr;
    QLineEdit* txtTani = nullptr;
    QLineEdit* txtTekiyo = nullptr;
    QPushButton* cmdTani = nullptr;
    // 対策済, 非対策.
    std::array<QRadioButton*, 2> optHaisyutu{};
    // 運転時間当たり, 運転日当たり, 供用日当たり.
    std::array<QRadioButton*, 3> optKubun{};
    std::array<QLineEdit*, SonryoStore::NumberFieldCount> txtNumber{};
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

    void cmdOK_Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void reject() override;

private:
    void load(const QString& code);
    // Why the box of number field f is refused as it stands; empty when it
    // holds a figure the record takes, or nothing.
    [[nodiscard]] QString refusalOf(int f) const;

    int mode_;
    QString code_;
    bool saved_ = false;
    bool changed_ = false;
    // The figures of the record loaded that none can read or hold, as stored
    // (invalid for one read), and the text each box shows for it: a box
    // still showing it is refused as the stored figure, until it is mended.
    std::array<QVariant, SonryoStore::NumberFieldCount> unread_{};
    std::array<QString, SonryoStore::NumberFieldCount> unreadShown_{};
    // 日区分 stored so: no option is chosen until the user chooses one.
    QVariant hiKubunUnread_;
    // A refusal is showing: the focus its message takes is no second leave.
    bool refusing_ = false;
};
