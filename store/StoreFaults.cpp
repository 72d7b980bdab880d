#include "store/StoreFaults.h"

namespace store {

namespace {

StoreFault& currentFault() {
    static StoreFault fault;
    return fault;
}

}  // namespace

ScopedStoreFault::ScopedStoreFault(StoreFault fault) : m_previous(std::move(currentFault())) {
    currentFault() = std::move(fault);
}

ScopedStoreFault::~ScopedStoreFault() {
    currentFault() = std::move(m_previous);
}

bool WriteFails(StoreWrite write, const QString& archive, const QString& xml, const QString& field) {
    const StoreFault& fault = currentFault();
    return fault && fault({write, archive, xml, field});
}

}  // namespace store
