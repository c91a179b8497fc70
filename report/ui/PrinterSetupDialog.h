#pragma once

#include <QDialog>

#include <array>

class QComboBox;
class QPrinter;
class QRadioButton;

// The printer set-up: which printer, which paper and which way up, and
// nothing that belongs to printing itself (no page range, no print button).
// OK hands the choice to the printer; a setting the printer refuses is left
// as it was.
class PrinterSetupDialog : public QDialog
{
    Q_OBJECT

public:
    explicit PrinterSetupDialog(QPrinter& printer, QWidget* parent = nullptr);

    QComboBox* cboPrinter = nullptr;
    QComboBox* cboPaper = nullptr;
    // 縦, 横.
    std::array<QRadioButton*, 2> optOrientation{};

    void accept() override;

private:
    void fillPapers(const QString& printerName);

    QPrinter& printer_;
};
