// Replacing a file as a whole: the new content goes to a temporary file beside the
// target, which is then renamed over it. A failed or interrupted write leaves the
// file that was there untouched.
#pragma once

#include <string>
#include <string_view>

namespace dl {

// Writes `content` as the file `path`. Returns true on success; on failure returns
// false with a one-line reason in *error (if given), and removes the temporary file.
// An existing file keeps its permission bits. A symbolic link (or a chain of them)
// stays a link: the file it leads to is the one replaced, with the temporary file
// beside it. Only a regular file or a new name is written; a folder, a named pipe
// or a device in the way is refused.
bool writeFileAtomically(const std::string& path, std::string_view content, std::string* error);

}  // namespace dl
