#pragma once

#include "app/CNewClsWait.h"

namespace accounts {

using app::CNewClsWait;

}  // namespace accounts
