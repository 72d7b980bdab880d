#pragma once

namespace accounts {

// The class-creation service that makes a new class archive. The main frame owns one for the whole run.
class CDbClassCreate {
public:
    CDbClassCreate() = default;
    CDbClassCreate(const CDbClassCreate&) = delete;
    CDbClassCreate& operator=(const CDbClassCreate&) = delete;
};

}  // namespace accounts
