#pragma once

#include "base/ui/FormDialog.h"

#include <QList>
#include <QString>

#include <functional>

class CVrkKouji;
class QLineEdit;
class QStackedWidget;
class QTabBar;
class QWidget;

// "タイトル": the job record of a unit-price database on two pages
// ("title1": estimate, dates, client, job, period, summary and amounts;
// "title2": terms and addressing). Closing takes every field back into
// DatObj and sets Update when any of them changed; it never writes the
// database: the caller decides by Update whether to call DatObj->Update().
class frmVrkTitle : public FormDialog
{
    Q_OBJECT

public:
    explicit frmVrkTitle(QWidget* parent = nullptr);
    ~frmVrkTitle() override;

    // The record shown; not owned.
    CVrkKouji* DatObj = nullptr;
    // False: the fields are only shown.
    bool EditFlag = true;
    // True after closing when any field was changed.
    bool Update = false;

    // Shows the page of the tab keyed "title1" or "title2".
    void selectTab(const QString& key);

protected:
    void formLoad() override;
    [[nodiscard]] int resultCode() const override { return Update ? 1 : 0; }
    [[nodiscard]] bool queryUnload() override;

private:
    struct Field
    {
        QLineEdit* box;
        std::function<QString(const CVrkKouji&)> get;
        std::function<void(CVrkKouji&, const QString&)> set;
    };

    QTabBar* tabs_ = nullptr;
    QStackedWidget* pages_ = nullptr;
    QList<QWidget*> pageWidgets_;
    QList<Field> fields_;
};

// Places a window's top-left corner at a point given in twips, moved back
// onto the screen nearest to it when the point lies off every screen.
void placeOnScreenTwips(QWidget* window, const QPoint& twips);
