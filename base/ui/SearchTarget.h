#pragma once

// A window the find dialog searches in. It runs one search step with the
// search record the dialog was given and moves its own selection; the dialog
// does not use the result.
class SearchTarget
{
public:
    virtual ~SearchTarget() = default;
    virtual int SearchString() = 0;
};
