// Result: the server's errors as values, the same type the client uses.
#pragma once

#include "engine/core/Result.h"

namespace server {

using engine::Error;
using engine::Result;
using engine::Status;

} // namespace server
