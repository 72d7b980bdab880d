#pragma once

#include <QString>
#include <QStringList>

namespace renovo {

// The maker's tool for the signed version list (see docs/updates.md):
//   renovo-sign keys <secret key file> <public key file>   makes a key pair; the secret key file is the maker's
//                                                          alone (mode 0600) and never overwritten
//   renovo-sign sign <secret key file> <version file>      writes <version file>.sig
//   renovo-sign verify <public key file> <version file>    checks <version file>.sig as the updater does
//   renovo-sign describe <file>...                         prints each file's size and SHA-256 as the list
//                                                          keys them
// Its output and messages go to the given texts; the exit code is the result (0 done, 1 failed, 2 usage).
int RunRenovoSign(const QStringList& arguments, QString& output, QString& errors);

}  // namespace renovo
