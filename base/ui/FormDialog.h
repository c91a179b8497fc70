#pragma once

#include <QDialog>

// The life of one of the system's modal forms on a QDialog: the form loads
// when it is first shown (after the caller has set its input properties),
// and every way of closing it (its own close button, Esc, the close box)
// goes through one unload question that may keep it open. When it closes,
// the modal loop ends with the form's result code.
class FormDialog : public QDialog
{
    Q_OBJECT

public:
    explicit FormDialog(QWidget* parent = nullptr);
    ~FormDialog() override;

    // True once the form has loaded and until it closes.
    [[nodiscard]] bool isLoaded() const { return loaded_; }

protected:
    // Runs once, before the form first appears.
    virtual void formLoad() = 0;
    // Asked whenever the form is about to close; false keeps it open.
    [[nodiscard]] virtual bool queryUnload() { return true; }
    // The code the modal loop ends with.
    [[nodiscard]] virtual int resultCode() const = 0;

    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    bool loaded_ = false;
};
