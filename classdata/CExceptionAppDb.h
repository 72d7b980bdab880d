#pragma once

namespace store {

// Thrown by value by a class-data service that cannot open a document or select a table it must have; caught by
// the screen that started the operation.
struct CExceptionAppDb {};

}  // namespace store
