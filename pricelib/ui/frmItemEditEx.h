#pragma once

#include "base/ui/frmItemEdit.h"

class CSeqFile;

// The list-item editor over a line-list file: the caller reads dat, sets it
// and the editor's settings, calls AddItems and shows the dialog; when
// OkFlag is Yes (6) or the dialog closed without asking (-1) it calls
// GetItems and then dat->Save().
class frmItemEditEx : public frmItemEdit
{
    Q_OBJECT

public:
    explicit frmItemEditEx(QWidget* parent = nullptr);
    ~frmItemEditEx() override;

    // The list edited; not owned.
    CSeqFile* dat = nullptr;

    using frmItemEdit::AddItems;
    using frmItemEdit::GetItems;
    // Fills the list from dat (its lines 1 to its count).
    void AddItems();
    // Empties dat and appends the items of the list in order, at most
    // MaxItems of them.
    void GetItems();
};
