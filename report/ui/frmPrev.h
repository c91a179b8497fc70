#pragma once

#include <QDialog>
#include <QImage>

#include <array>

class CLayer;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;

// The modal preview of a report: one page of a CLayer at a time on a white
// sheet of ISO proportions, paged with 前頁/次頁, enlarged ×1.8 and ×2.5 by
// clicking, scrolled, printed whole, by the current page or by a range, and
// written to PDF.
class frmPrev : public QDialog
{
    Q_OBJECT

public:
    explicit frmPrev(CLayer* layer, QWidget* parent = nullptr);
    ~frmPrev() override;

    [[nodiscard]] bool DocuWorksIcon() const { return docuWorksIcon_; }
    void DocuWorksIcon(bool on);

    [[nodiscard]] int currentPage() const { return currentPage_; }
    [[nodiscard]] int zoomStep() const { return zoomStep_; }
    // The page as last drawn on the sheet.
    [[nodiscard]] const QImage& sheetImage() const { return image_; }

    // Sizes the sheet for the orientation (1 upright, 2 lying) and zoom step
    // inside its frame.
    void SetPictureSize(int orientation, int step);
    void SetPrtModeDlg(bool show);
    void Redisp();

public slots:
    void cmdMae_Click();
    void cmdTugi_Click();
    void cmdPrint_Click();
    void cmdPdf_Click();
    void cmdOK_Click();
    void cmdCancel_Click();
    // A mouse button released on the sheet at pos (sheet pixels).
    void sheetReleased(QPoint pos, Qt::MouseButton button, Qt::MouseButtons held);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    class Sheet;
    void layoutForm();
    void LayoutScrollBars();
    void optModeChanged(int index);
    [[nodiscard]] int orientation() const;
    bool printRange(int start, int end);

    CLayer* layer_;
    bool docuWorksIcon_ = false;
    int currentPage_ = 1;
    int zoomStep_ = 1;
    bool closing_ = false;
    bool activated_ = false;
    bool drawing_ = false;
    bool resizing_ = false;
    bool scrolling_ = false;
    QImage image_;

    QWidget* picBar = nullptr;
    QPushButton* cmdClose = nullptr;
    QPushButton* cmdPrint = nullptr;
    QPushButton* cmdMae = nullptr;
    QPushButton* cmdTugi = nullptr;
    QPushButton* cmdPdf = nullptr;
    QPushButton* cmdOpt = nullptr;
    QPushButton* cmdPrtSet = nullptr;
    QLabel* lblPage = nullptr;
    QWidget* picWaku = nullptr;
    Sheet* picHyo = nullptr;
    QScrollBar* vsbPicture = nullptr;
    QScrollBar* hsbPicture = nullptr;
    QFrame* picPrtMode = nullptr;
    std::array<QRadioButton*, 3> optMode{};
    std::array<QLineEdit*, 2> txtPage{};
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
};
