#include "classcontext/ClassHolders.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace classcontext {

namespace {

std::vector<ClassHolder*>& holders() {
    static std::vector<ClassHolder*> registered;
    return registered;
}

unsigned long long nextSerial() {
    static unsigned long long serial = 0;
    return ++serial;
}

}  // namespace

ClassHolder::ClassHolder(QString name, std::function<void()> forget)
    : m_name(std::move(name)), m_forget(std::move(forget)), m_serial(nextSerial()) {
    holders().push_back(this);
}

ClassHolder::~ClassHolder() {
    std::erase(holders(), this);
}

void ForgetOpenClass() {
    // A forget may make holders anew (the frame's services) or remove some: only those registered before, and
    // still registered when their turn comes, are asked.
    std::vector<std::pair<ClassHolder*, unsigned long long>> before;
    for (ClassHolder* holder : holders()) {
        before.emplace_back(holder, holder->m_serial);
    }
    for (const auto& [holder, serial] : before) {
        const std::vector<ClassHolder*>& now = holders();
        if (std::find(now.begin(), now.end(), holder) != now.end() && holder->m_serial == serial && holder->m_forget) {
            holder->m_forget();
        }
    }
}

QStringList ClassHolderNames() {
    QStringList names;
    for (const ClassHolder* holder : holders()) {
        names << holder->name();
    }
    return names;
}

}  // namespace classcontext
