#pragma once
// The one writer of every file the library and its programs produce (routes,
// the station catalogue, pictures): a crash or a failed write never leaves
// the target half written, and the target's name is what gets replaced.
//
// - The bytes go to a temporary file in the target's folder, are flushed to
//   disk, and the temporary file is then renamed onto the target's name. On
//   failure the target is untouched and the temporary file removed.
// - A symbolic link at the target's name is replaced by the new file; the
//   link is never followed, so a link planted in a shared folder cannot steer
//   the write onto a file elsewhere.
// - A target that exists and is not a regular file (a folder, a FIFO, a
//   device, a socket) is refused and left alone.
// - The new file keeps the permission bits of the regular file it replaces;
//   a new file gets 0666 (or WriteOptions::newFileMode) less the umask.
// - Where the file system offers unnamed files (O_TMPFILE), the content is
//   written to one and named only once it is complete, so a killed write
//   leaves nothing behind. Otherwise the temporary file has a short name
//   (".wf-" + a hash of the target's name + a random part + ".tmp", 31 bytes,
//   so that names up to the system's limit can be saved); one left by a
//   killed write is removed by the next write of the same target. A writer
//   holds a lock on its temporary file, so only abandoned ones are removed.
#include <functional>
#include <string>
#include <string_view>

namespace wf {

enum class WriteStatus {
    kWritten,
    kFailed,          // the system refused a step; the target is as it was
    kNotRegularFile,  // the target exists and is not a regular file
    kExists,          // only creation was asked for, and the name exists
};

struct WriteOptions {
    // false: only create the file; an existing name (a dangling link too) is
    // left alone and kExists returned.
    bool replace = true;
    // false: skip the unnamed temporary file and use a named one at once
    // (file systems without unnamed files take this path).
    bool unnamedTemporary = true;
    // Permission bits of a new file, less the umask (0600 for files that
    // hold process memory).
    unsigned newFileMode = 0666;
};

// Writes the file's bytes one chunk after another, for content too large to
// hold whole: produce hands each chunk to write, which returns false once a
// write failed (produce then stops and returns false). produce returning
// false, or throwing, abandons the file as a failed write does.
using ChunkWrite = std::function<bool(std::string_view)>;
using ChunkProducer = std::function<bool(const ChunkWrite& write)>;

// On anything but kWritten, *error holds what failed, with the system's
// reason and its errno name ("rename onto out.json failed: Is a directory
// (EISDIR)").
WriteStatus WriteFile(const std::string& path, const ChunkProducer& produce,
                      const WriteOptions& options, std::string* error = nullptr);

// For content written at offsets: fill writes the open temporary file
// itself and returns 0, an errno value when the system refused a write, or
// -1 when the content could not be produced.
using DescriptorFill = std::function<int(int fd)>;
WriteStatus WriteFileByDescriptor(const std::string& path, const DescriptorFill& fill,
                                  const WriteOptions& options, std::string* error = nullptr);

// Replacing writes that only tell success (true) or failure.
bool WriteFileAtomically(const std::string& path, std::string_view data,
                         std::string* error = nullptr);
bool WriteFileAtomically(const std::string& path, const ChunkProducer& produce,
                         std::string* error = nullptr);

// The system's text of an errno value and its name: "Is a directory (EISDIR)".
std::string SystemReason(int err);

// The name a temporary file of the target would start with, and the end
// every temporary file has ("target.json" -> ".wf-<16 hex digits>-", ".tmp").
std::string TemporaryPrefix(std::string_view targetName);
constexpr std::string_view kTemporarySuffix = ".tmp";

}  // namespace wf
