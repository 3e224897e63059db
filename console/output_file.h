// Putting a whole text into a named file, so that a reader of the file never
// meets half of it.
#pragma once

#include "console/messages.h"
#include "console/system_io.h"

#include <filesystem>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <system_error>
#include <vector>

/// Whether `path` names what standard output already writes to ("-",
/// /dev/stdout, or the very file): then the text goes there, in order with
/// whatever else is written to it, and no file is replaced.
bool is_standard_output(const std::string& path);

/// The open descriptor of this process that `path` names, through links
/// too (/dev/stdout, /dev/stderr, /dev/fd/N, /proc/self/fd/N), if it names
/// one: the text is written into it as into standard output, where the
/// shell's ">>" appends it, and no file is replaced.
std::optional<int> descriptor_named(const std::string& path);

class Temporary_File;

/// A file written piece by piece and put in place whole: the pieces go to a
/// temporary file beside `path`, which finish() renames into place, so that
/// `path` holds its old content or all of them; a replaced file keeps its
/// permissions, and its owner and group where the program may set them. A
/// symbolic link to a file is followed and the file it names replaced; a
/// device or pipe, and an open descriptor (descriptor_named()), is written
/// directly. Ended without finish(), it leaves no temporary file. The first
/// failure is kept and every call returns it.
class File_Replacement {
public:
    explicit File_Replacement(const std::string& path);
    ~File_Replacement();
    File_Replacement(const File_Replacement&) = delete;
    File_Replacement& operator=(const File_Replacement&) = delete;
    File_Replacement(File_Replacement&&) = delete;
    File_Replacement& operator=(File_Replacement&&) = delete;

    /// Why it cannot be written, if it cannot.
    std::error_code error() const { return error_; }
    std::error_code write(std::string_view text);
    std::error_code finish();

private:
    void start_temporary(const std::filesystem::path& target);

    std::unique_ptr<Temporary_File> temporary_;
    Descriptor direct_;
    std::filesystem::path target_;
    std::optional<struct stat> replaced_;
    std::error_code error_;
};

/// ", and the shell emptied it on opening it for ">"" where standard output,
/// open on `output`, was opened to replace its file rather than to append;
/// said after telling that standard output is a file being read.
std::string emptied_by_the_shell(int output);

/// What is told where standard output, open on `output`, is the file read
/// under `name` ("-" for standard input), which is `what` ("a rule file
/// being checked"): "cannot write standard output 'F': it is WHAT", or "...:
/// it is standard input, WHAT", and that the shell emptied it.
Failure standard_output_is_a_file_read(const std::string& name, std::string_view what,
                                       int output);

/// Writes `text` to a temporary file beside `path` and renames it into
/// place, so that `path` holds either its old content or all of `text`. A
/// replaced file keeps its permissions, and its owner and group where the
/// program may set them. A symbolic link to a file is followed and the file
/// it names replaced; a device, pipe or descriptor is written directly.
/// Returns why it could not, if it could not; then no temporary file is left.
std::error_code replace_file(const std::string& path, std::string_view text);

/// Holds the file `path` names under an exclusive lock from before it is
/// read until after it is replaced. A writer that appends under the lock
/// waits, then finds the new file under the name and appends there; a
/// second replacement waits, then reads the new file. Nothing is held when
/// `path` is nothing, standard output, a descriptor, or no regular file yet.
class Replacement_Lock {
public:
    explicit Replacement_Lock(const std::optional<std::string>& path);

    /// The file locked, which its reader must read without a lock of its own.
    const std::optional<File_Identity>& file() const { return identity_; }

private:
    Descriptor file_;
    std::optional<File_Identity> identity_;
};

/// Whether `path` would replace one of the files read, or write into one
/// through a descriptor; then that is told: "cannot write 'F': it is a rule
/// file being DONE", and that the shell emptied it.
bool replaces_one_of(const std::optional<std::string>& path,
                     const std::vector<File_Identity>& read, std::string_view done,
                     const Messages& messages);

/// Writes `text` where -o sends it: to standard output when `path` is
/// nothing or names standard output, else replacing the file. sound, or
/// failed once what failed is told.
Exit_Status write_output(const std::optional<std::string>& path, std::string_view text,
                         std::ostream& out, const Messages& messages);
