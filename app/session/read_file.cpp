// Reading a handed-in file: opened without blocking, checked to be a regular file, read to a limit.
#include "app/session/read_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <istream>

namespace zy::app {

namespace {
// Reads a whole file or stream into a string, or refuses it with a reason, so that callers do not
// get a cut-off text. readFileChecked() does the work for paths: it opens first, checks what it
// opened, then reads in blocks while watching the limit. readRegularFile() folds its three results
// into a bool, and readBounded() applies the same limit to a stream, which has no size to check
// beforehand.
std::string tooLarge(size_t maxBytes) { return "it is larger than " + std::to_string(maxBytes) + " bytes"; }
}  // namespace

FileRead readFileChecked(const std::string& path, size_t maxBytes, std::string& text, std::string& why) {
    // O_NONBLOCK: opening a FIFO does not wait for a writer; it is refused below.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // Only ENOENT counts as missing; any other failure to open, such as a denied permission,
        // is a refusal.
        const bool missing = errno == ENOENT;
        why = missing ? "there is no such file" : std::strerror(errno);
        return missing ? FileRead::missing : FileRead::refused;
    }
    struct stat st {};
    // Stays refused on each path except a read that reaches the end of the file.
    FileRead result = FileRead::refused;
    // Asked of the open descriptor, not the path, so the file checked is the file read even if the
    // path is replaced meanwhile.
    if (::fstat(fd, &st) != 0)
        why = std::strerror(errno);
    else if (S_ISDIR(st.st_mode))
        why = "it is a directory";
    else if (!S_ISREG(st.st_mode))
        why = "it is not a regular file";
    else if (static_cast<uint64_t>(st.st_size) > maxBytes)
        why = tooLarge(maxBytes);
    else {
        text.clear();
        char buf[65536];
        for (;;) {
            const ssize_t n = ::read(fd, buf, sizeof buf);
            // An interrupted or not yet ready read is tried again, not taken as a failure.
            if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
            if (n < 0) {
                why = std::strerror(errno);
                break;
            }
            if (n == 0) {
                result = FileRead::found;
                break;
            }
            text.append(buf, static_cast<size_t>(n));
            if (text.size() > maxBytes) {  // it grew while read
                why = tooLarge(maxBytes);
                break;
            }
        }
    }
    ::close(fd);
    // Drops what was read before an error or the limit.
    if (result != FileRead::found) text.clear();
    return result;
}

bool readRegularFile(const std::string& path, size_t maxBytes, std::string& text, std::string& why) {
    return readFileChecked(path, maxBytes, text, why) == FileRead::found;
}

bool readBounded(std::istream& in, size_t maxBytes, std::string& text, std::string& why) {
    text.clear();
    char buf[65536];
    while (in) {
        in.read(buf, sizeof buf);
        // The last block is usually short and sets the stream's end state, but gcount() still
        // counts its bytes: 70000 bytes arrive as 65536 and 4464.
        text.append(buf, static_cast<size_t>(in.gcount()));
        if (text.size() > maxBytes) {
            why = tooLarge(maxBytes);
            text.clear();
            return false;
        }
    }
    return true;
}

}  // namespace zy::app
