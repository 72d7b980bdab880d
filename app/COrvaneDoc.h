#pragma once

namespace app {

// The program's one document: it holds no data of its own (the class data lives in the store), only whether
// something was modified.
class COrvaneDoc {
public:
    bool IsModified() const { return m_modified; }
    void SetModifiedFlag(bool modified = true) { m_modified = modified; }

private:
    bool m_modified = false;
};

}  // namespace app
