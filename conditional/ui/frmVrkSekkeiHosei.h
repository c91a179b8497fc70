#pragma once

#include "base/ui/FormDialog.h"

#include <QString>

#include <array>
#include <utility>

class QFrame;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The labour surcharge (労務費割増) with the wage-ratio choice and the two
// machine-loss corrections of a built unit price. Mode 1 edits the surcharge
// of one sheet side through RWari and RWariHyo; mode 2 edits all four values
// kept in the client ini ([Quillet] RunRoumu and RunKikaisonryo), or, when
// the caller presets them, its own values, and writes the ini on OK.
class frmVrkSekkeiHosei : public FormDialog
{
    Q_OBJECT

public:
    explicit frmVrkSekkeiHosei(QWidget* parent = nullptr);
    ~frmVrkSekkeiHosei() override;

    qint32 exetype = 0;
    QString RWari;
    qint32 RWariHyo = 0;
    [[nodiscard]] qint32 Status() const { return status_; }

    // Mode 2 opens on these values instead of the ini's.
    void presetCorrections(const std::array<QString, 4>& values);

    // The table editor's name for mode 2: shows the dialog, 1 OK, 2 cancel.
    static int FormShow(QWidget* parent);

    // The rules applied when a box is left; empty stays empty (no
    // surcharge, no correction), and so does what is no number, which
    // refusal names.
    [[nodiscard]] static QString clampRate(const QString& text);
    [[nodiscard]] static QString clampCorrection(const QString& text);
    // The refusal of what a box holds, naming the box; empty for a number
    // and for an empty box.
    [[nodiscard]] static QString refusal(const QString& text, const QString& box);

    QLineEdit* txtRoumuWari = nullptr;
    QGroupBox* fraR = nullptr;
    std::array<QRadioButton*, 2> optC{};
    QFrame* picS = nullptr;
    QLineEdit* txtHosei1 = nullptr;
    QLineEdit* txtHosei2 = nullptr;
    std::array<QPushButton*, 2> cmdOK{};

    void cmdOK_Click(int index);

protected:
    void formLoad() override;
    [[nodiscard]] bool queryUnload() override { return closing_; }
    [[nodiscard]] int resultCode() const override { return status_; }
    void reject() override { cmdOK_Click(1); }
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The box and its name, when it holds what refusal names.
    [[nodiscard]] std::pair<QLineEdit*, QString> refused() const;

    qint32 status_ = 2;
    // A refusal is showing: the focus its message takes is no second leave.
    bool refusing_ = false;
    bool closing_ = false;
    bool preset_ = false;
    std::array<QString, 4> presetValues_;
};
