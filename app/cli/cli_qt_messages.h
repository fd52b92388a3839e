// Qt's own warnings on the command line. A few say nothing the user can act on and
// would only bury the tool's own messages: the runtime folder a platform plugin
// looks for, and what the PostgreSQL driver says when a server drops the
// connection (the tool then says in its own words what failed). Everything else
// Qt says still reaches standard error.
#pragma once

#include <string_view>

namespace dl::cli {

// True for the Qt messages the tool keeps to itself.
bool isQuietQtMessage(std::string_view message);

// Routes Qt's messages through isQuietQtMessage for the rest of the run.
void quietQtMessages();

}  // namespace dl::cli
