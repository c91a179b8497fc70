#pragma once

#include "base/ui/FormDialog.h"
#include "design/ui/KosyuYogoStore.h"

#include <QList>
#include <QString>
#include <QStringList>

class QLineEdit;
class QListWidget;
class QPushButton;
class QTableWidget;

// The work-term dictionary: a kana chart of first letters and the terms read
// for the chosen letter. In pick mode (1) it returns the chosen term; in
// maintenance mode (0) it adds, changes and deletes terms.
class frmVrkKosyuYogo : public FormDialog
{
    Q_OBJECT

public:
    explicit frmVrkKosyuYogo(QWidget* parent = nullptr);
    ~frmVrkKosyuYogo() override;

    // wMode 1 pick, 0 maintenance. The chosen term, trimmed, or "" when
    // nothing was chosen.
    static QString FormShow(QWidget* parent, int wMode);

    // The chart: columns of the syllabary from あ (0) to わ (9), shown right to
    // left, and rows of the vowels from あ (0) to お (4).
    static constexpr int Columns = 10;
    static constexpr int Rows = 5;
    // The kana of a cell; "" for the empty cells of the や and わ columns.
    [[nodiscard]] static QString CellKana(int column, int row);
    // The first letters a cell stands for: the kana, with its voiced (か, さ,
    // た columns) or voiced and semi-voiced forms (は column).
    [[nodiscard]] static QStringList CellLetters(int column, int row);

    int Mode = 1;
    // The chosen term after the dialog closed.
    [[nodiscard]] QString Result() const { return result_; }
    // The terms of the current cell, in list order.
    [[nodiscard]] const QList<KosyuYogoStore::Term>& Terms() const { return terms_; }
    // The chart cell chosen: column and row, -1 when none.
    [[nodiscard]] int CurrentColumn() const { return column_; }
    [[nodiscard]] int CurrentRow() const { return row_; }

protected:
    void formLoad() override;
    [[nodiscard]] int resultCode() const override { return result_.isEmpty() ? 2 : 1; }

private:
    void chooseCell(int column, int row);
    void markCell(int column, int row);
    void readCell();
    void updateButtons();
    void cmdSelect_Click();
    void cmdAdd_Click();
    void cmdEdit_Click();
    void cmdDel_Click();
    void afterSave(const KosyuYogoStore::Term& saved);

    QTableWidget* tblKana = nullptr;
    QListWidget* lstYogo = nullptr;
    QPushButton* cmdSelect = nullptr;
    QPushButton* cmdAdd = nullptr;
    QPushButton* cmdEdit = nullptr;
    QPushButton* cmdDel = nullptr;
    QPushButton* cmdCancel = nullptr;

    QList<KosyuYogoStore::Term> terms_;
    int column_ = -1;
    int row_ = -1;
    QString result_;
};

// The entry of one work term: its reading and its name.
class frmVrkKosyuYogoTrk : public FormDialog
{
    Q_OBJECT

public:
    explicit frmVrkKosyuYogoTrk(QWidget* parent = nullptr);
    ~frmVrkKosyuYogoTrk() override;

    // wMode 0 add, 1 change (the term given is replaced). True when a term
    // was saved; kana and name then come back trimmed as saved.
    static bool FormShow(QWidget* parent, int wMode, QString& kana, QString& name);

    static constexpr int MaxChars = 20;

    int Mode = 0;
    QString Kana;
    QString Name;
    [[nodiscard]] bool Saved() const { return saved_; }

protected:
    void formLoad() override;
    [[nodiscard]] int resultCode() const override { return saved_ ? 1 : 2; }
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void cmdOK_Click();

    QLineEdit* txtKana = nullptr;
    QLineEdit* txtName = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
    bool saved_ = false;
};
