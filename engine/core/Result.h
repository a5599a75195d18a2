// Result: a value or an Error with a message naming the input and the problem; the protocol's
// own type, so that replies parsed by the client and the engine's errors are one kind of value.
#pragma once

#include "protocol/Result.h"

namespace engine {

using protocol::Error;
using protocol::Result;
using protocol::Status;

} // namespace engine
