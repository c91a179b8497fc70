#pragma once

#include <QComboBox>
#include <QStringList>

#include <functional>
#include <utility>

class CCText;

// A combo box whose list is the history of the words typed into it before,
// newest first (search words, units, remarks, formulas, footers): the word
// goes to the top of the list when the user leaves the box, and Enter moves
// on to the next control as Tab does. The box's text has the text-box hook of
// every form (byte limit, character filter, Enter, selection on entry), so it
// takes no character that code page 932 cannot hold, the code page its
// history is written in.
//
// An editable combo box takes the focus and the keys itself; its line edit
// never sees them through an event filter. So the box handles them as the
// combo box it is.
class HistoryBox : public QComboBox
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

    explicit HistoryBox(int maximum, QWidget* parent = nullptr);
    ~HistoryBox() override;

    [[nodiscard]] int maximum() const { return maximum_; }
    void setPushRule(PushRule rule) { pushRule_ = std::move(rule); }
    void setWordForm(WordForm form) { wordForm_ = std::move(form); }
    // A box whose word joins the history only when a search runs still takes
    // its form on leaving.
    void setPushesOnLeaving(bool pushes) { pushesOnLeaving_ = pushes; }
    // The hook of the box's text: its byte limit, character filter, selection
    // on entry, and Enter (a move on unless the hook's EnterKey is off).
    [[nodiscard]] CCText& textHook() const { return *hook_; }

    // The list becomes the history's first entries, at most the maximum; the
    // word shown stays, and no entry is chosen.
    void loadHistory(const QStringList& history);
    // loadHistory, and the box shows the program's one list of that history
    // (the list its file is read into and written from) from then on: a word
    // that joins any box showing the list joins the list at once, and every
    // box showing it shows it as it now is. So a window that writes the list
    // back never writes it as it was before another window added a word. The
    // list outlives the box.
    void shareHistory(QStringList& history);
    // The list's entries, at most the maximum.
    [[nodiscard]] QStringList entries() const;
    // Puts the entries into the history, after the word still being typed has
    // been taken as if the box were left. A box without entries leaves the
    // history as it is and gives false: it can only have lost its words (a
    // history that could not be read), and writing it would empty the file;
    // unless the user emptied it (clearHistory).
    [[nodiscard]] bool storeHistory(QStringList& history);
    // The user's own emptying of the history; the word shown stays.
    void clearHistory();

    // What leaving the box does: the word the user typed or picked takes its
    // form (a text the window set and the user left alone stays as it is)
    // and, unless the box pushes only on searching, goes to the top of the
    // list.
    void takeWord();
    // takeWord for a word still being typed (the box has the focus), when the
    // window acts on it without the box being left.
    void takeTypedWord();
    // Puts the word shown, trimmed of blanks and in the history's form, at
    // the top of the list by the box's rule; the box keeps showing its text.
    void pushWord();

signals:
    // The user left the box; its word has been taken.
    void left();

protected:
    void focusOutEvent(QFocusEvent* event) override;

private:
    // The box's list, after a change of its own, becomes the shared list and
    // is shown by every other box sharing it.
    void publish();

    int maximum_;
    CCText* hook_;
    PushRule pushRule_;
    WordForm wordForm_;
    bool pushesOnLeaving_ = true;
    bool cleared_ = false;
    // The text shown was typed or picked by the user since the window last
    // set it.
    bool touched_ = false;
    QStringList* shared_ = nullptr;
};
