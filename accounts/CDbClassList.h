#pragma once

namespace accounts {

// The class-list service: the classes found in the data folder (or the administrator's folders). The main
// frame owns one for the whole run; the login screen keeps a pointer to it.
class CDbClassList {
public:
    CDbClassList() = default;
    CDbClassList(const CDbClassList&) = delete;
    CDbClassList& operator=(const CDbClassList&) = delete;
};

}  // namespace accounts
