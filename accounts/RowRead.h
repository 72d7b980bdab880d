#pragma once

namespace accounts {

// What a reader of one row found: the row, no row (the record stays as it was), or a document it could not read
// (the user has been told; the caller leaves the class).
enum class RowRead { Read, NoRow, Unreadable };

}  // namespace accounts
