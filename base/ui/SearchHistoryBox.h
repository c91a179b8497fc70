#pragma once

#include <QComboBox>
#include <QStringList>

#include <functional>
#include <utility>

// The box of a search word with the history of the words searched before,
// newest first: Enter moves on to the next control as Tab does, and the word
// goes to the top of the list when the user leaves the box. The box takes no
// character that code page 932 cannot hold, since its history is written in
// that code page.
//
// An editable combo box takes the focus and the keys itself; its line edit
// never sees them through an event filter. So the box handles them as the
// combo box it is.
class SearchHistoryBox : public QComboBox
{
    Q_OBJECT

public:
    // Puts a word at the top of the box's list. Each window keeps the rule
    // its history has always had; the default removes the entries equal to
    // the word, drops the oldest beyond the maximum and selects the word.
    using PushRule = std::function<void(QComboBox& box, const QString& word)>;
    // What a word becomes when the box is left (cut to the history's bytes,
    // turned into capitals) before it is pushed.
    using WordForm = std::function<QString(const QString& text)>;

    explicit SearchHistoryBox(int maximum, QWidget* parent = nullptr);

    [[nodiscard]] int maximum() const { return maximum_; }
    void setPushRule(PushRule rule) { pushRule_ = std::move(rule); }
    void setWordForm(WordForm form) { wordForm_ = std::move(form); }
    // A box whose word joins the history only when a search runs still takes
    // its form on leaving.
    void setPushesOnLeaving(bool pushes) { pushesOnLeaving_ = pushes; }

    // The list becomes the history's first entries, at most the maximum; the
    // word shown stays.
    void loadHistory(const QStringList& history);
    // The list's entries, at most the maximum.
    [[nodiscard]] QStringList entries() const;
    // Puts the entries into the history, after the word still being typed has
    // been taken as if the box were left. A box without entries leaves the
    // history as it is and gives false: it can only have lost its words (a
    // history that could not be read), and writing it would empty the file.
    [[nodiscard]] bool storeHistory(QStringList& history);

    // What leaving the box does: the word takes its form and, unless the box
    // pushes only on searching, goes to the top of the list.
    void takeWord();
    // Puts the word shown at the top of the list by the box's rule.
    void pushWord();

signals:
    // The user left the box; its word has been taken.
    void left();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    int maximum_;
    PushRule pushRule_;
    WordForm wordForm_;
    bool pushesOnLeaving_ = true;
};
