// Result: the server's errors as values; the protocol's type, the one the client uses too.
#pragma once

#include "protocol/Result.h"

namespace server {

using protocol::Error;
using protocol::Result;
using protocol::Status;

} // namespace server
