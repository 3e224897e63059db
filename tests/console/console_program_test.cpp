// The console layer through built programs: the output file, and what every
// program's main does around its work.
#include "console/output_file.h"
#include "console/program.h"
#include "expected_rules.h"
#include "program_run.h"
#include "scratch_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fcntl.h>
#include <iterator>
#include <new>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

// The all-or-nothing output file, through rule_export's -o: what it writes
// onto standard output and other descriptors, a replaced file's owner, a
// folder that takes no new file, and a file-size limit.
namespace fs = std::filesystem;

namespace {

constexpr uid_t nobody = 65534;

/// The engine rule_export writes for `rules` on standard output.
std::string engine_of(const fs::path& folder) {
    const Run_Result run =
        run_program({built_program("rule_export"), {"rules.txt"}, folder});
    EXPECT_EQ(run.status, 0);
    return run.output;
}

void write_rules(const fs::path& folder) {
    write_file(folder / "rules.txt", expected_batch(0, "SDEF", "OWN", "NEU"));
}

// { echo header; rule_export -o /dev/stdout rules.txt; echo footer; } >> log
TEST(Output_File, onto_standard_output_goes_in_order_after_what_is_there) {
    const Scratch_Folder folder;
    write_rules(folder.path());
    const std::string engine = engine_of(folder.path());
    for (const std::string target : {"/dev/stdout", "/proc/self/fd/1", "log", "-"}) {
        SCOPED_TRACE(target);
        const fs::path log = folder.path() / "log";
        write_file(log, "header\n");
        const int appending = open(log.c_str(), O_WRONLY | O_APPEND);
        ASSERT_GE(appending, 0);
        Run_Setup setup{
            built_program("rule_export"), {"-o", target, "rules.txt"}, folder.path()};
        setup.output_descriptor = appending;

        const Run_Result run = run_program(setup);
        ASSERT_EQ(write(appending, "footer\n", 7), 7);
        close(appending);

        EXPECT_EQ(run.status, 0) << run.errors;
        EXPECT_EQ(read_file(log), "header\n" + engine + "footer\n");
    }
}

// rule_eval -o /dev/stderr ... 2>> log, rule_export -o /dev/fd/3 ... 3>> log:
// a descriptor named, through a link too, is written into as the shell
// opened it, after what the file holds, and never onto a rule file read.
TEST(Output_File, onto_another_descriptor_goes_into_it_as_the_shell_opened_it) {
    struct Row {
        std::string program;
        std::vector<std::string> arguments;
        /// What the descriptor writes to, and what -o names it by, K for its
        /// number.
        std::string file;
        std::string name;
        bool appended;
        int status;
        std::string errors;
    };
    const Row rows[] = {
        {"rule_export", {"rules.txt"}, "log", "/dev/fd/K", true, 0, ""},
        {"rule_eval",
         {"--at", "1,0,0,0", "rules.txt"},
         "log",
         "/proc/self/fd/K",
         true,
         0,
         ""},
        {"rule_view", {"--csv", "rules.txt"}, "log", "link", true, 0, ""},
        {"rule_edit", {"rules.txt"}, "log", "/dev/fd/K", true, 0, ""},
        {"rule_edit",
         {"rules.txt"},
         "rules.txt",
         "/dev/fd/K",
         true,
         2,
         "rule_edit: cannot write '/dev/fd/K': it is a rule file being edited\n"},
        {"rule_export",
         {"rules.txt"},
         "rules.txt",
         "/dev/fd/K",
         false,
         2,
         "rule_export: cannot write '/dev/fd/K': it is a rule file being exported, and "
         "the shell emptied it on opening it for \">\"\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.program + " " + row.file);
        const Scratch_Folder folder;
        write_rules(folder.path());
        const fs::path file = folder.path() / row.file;
        const std::string before = row.file == "log" ? "header\n" : *read_file(file);
        write_file(file, before);
        const Run_Result alone =
            run_program({built_program(row.program), row.arguments, folder.path()});
        // Inherited by the program, as the shell hands it over.
        // NOLINTNEXTLINE(android-cloexec-open)
        const int descriptor =
            open(file.c_str(), O_WRONLY | (row.appended ? O_APPEND : O_TRUNC));
        ASSERT_GE(descriptor, 0);
        const auto named = [&](std::string text) {
            const std::size_t k = text.find('K');
            return k == std::string::npos
                       ? text
                       : text.replace(k, 1, std::to_string(descriptor));
        };
        fs::create_symlink("/dev/fd/" + std::to_string(descriptor),
                           folder.path() / "link");
        std::vector<std::string> arguments = {"-o", named(row.name)};
        arguments.insert(arguments.end(), row.arguments.begin(), row.arguments.end());

        const Run_Result run =
            run_program({built_program(row.program), arguments, folder.path()});
        close(descriptor);

        EXPECT_EQ(run.status, row.status);
        EXPECT_EQ(run.errors, named(row.errors));
        const std::string written = row.status == 0 ? alone.output : "";
        EXPECT_EQ(read_file(file), (row.appended ? before : "") + written);
    }
}

TEST(Output_File, a_replaced_file_keeps_its_owner_group_and_mode) {
    const Scratch_Folder folder;
    const fs::path target = folder.path() / "engine.fll";
    write_file(target, "old\n");
    ASSERT_EQ(chmod(target.c_str(), 0640), 0);
    // Only root may give a file away; anyone else keeps their own.
    (void)chown(target.c_str(), nobody, nobody);
    struct stat before {};
    ASSERT_EQ(stat(target.c_str(), &before), 0);

    EXPECT_FALSE(replace_file(target, "new\n"));

    struct stat after {};
    ASSERT_EQ(stat(target.c_str(), &after), 0);
    EXPECT_EQ(read_file(target), "new\n");
    EXPECT_NE(after.st_ino, before.st_ino) << "replaced, not written over";
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_gid, before.st_gid);
    EXPECT_EQ(after.st_mode & 07777U, 0640U);
}

// A link to a file not there yet is followed as writing through it would
// be: the file is made, the link stays.
TEST(Output_File, follows_a_link_to_a_file_not_there_yet) {
    const Scratch_Folder folder;
    const fs::path link = folder.path() / "engine.fll";
    fs::create_symlink("made/engine.fll", link);
    fs::create_directory(folder.path() / "made");

    EXPECT_FALSE(replace_file(link, "new\n"));

    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(read_file(folder.path() / "made" / "engine.fll"), "new\n");
    fs::remove(folder.path() / "made" / "engine.fll");
    fs::remove(folder.path() / "made");
    EXPECT_EQ(replace_file(link, "new\n"), std::errc::no_such_file_or_directory);
    EXPECT_TRUE(fs::is_symlink(link));
}

// A file the user may write, in a folder where they may make no file: the
// rename cannot happen, and the message says why.
TEST(Output_File, names_a_folder_that_takes_no_new_file) {
    ASSERT_EQ(geteuid(), 0U)
        << "this test makes files for another user: run it as root";
    const Scratch_Folder folder;
    write_rules(folder.path());
    ASSERT_EQ(chmod(folder.path().c_str(), 0755), 0);
    ASSERT_EQ(chmod((folder.path() / "rules.txt").c_str(), 0644), 0);
    const fs::path shut = folder.path() / "shut";
    ASSERT_TRUE(fs::create_directory(shut));
    ASSERT_EQ(chmod(shut.c_str(), 0755), 0);
    write_file(shut / "out.fll", "old\n");
    ASSERT_EQ(chown((shut / "out.fll").c_str(), nobody, nobody), 0);
    Run_Setup setup{built_program("rule_export"),
                    {"-o", "shut/out.fll", "rules.txt"},
                    folder.path()};
    setup.as_nobody = true;

    const Run_Result run = run_program(setup);

    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.errors,
              "rule_export: cannot write 'shut/out.fll': the folder does not "
              "allow a new file there\n");
    EXPECT_EQ(read_file(shut / "out.fll"), "old\n");
}

// An engine or a page written over the rules it came from would lose them;
// rule_edit's result is a rule base, so it may take their place.
TEST(Output_File, is_never_one_of_the_rule_files_read_unless_it_is_a_rule_base) {
    struct Row {
        std::string program;
        std::vector<std::string> arguments;
        int status;
        std::string errors;
    };
    const Row rows[] = {
        {built_program("rule_export"),
         {"--format", "fll", "-o", "rules.txt", "rules.txt"},
         2,
         "rule_export: cannot write 'rules.txt': it is a rule file being exported\n"},
        {built_program("rule_view"),
         {"--format", "html", "-o", "./rules.txt", "rules.txt"},
         2,
         "rule_view: cannot write './rules.txt': it is a rule file being viewed\n"},
        {built_program("rule_edit"), {"-o", "rules.txt", "rules.txt"}, 0, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.program);
        const Scratch_Folder folder;
        write_rules(folder.path());

        const Run_Result run = run_program({row.program, row.arguments, folder.path()});

        EXPECT_EQ(run.status, row.status);
        EXPECT_EQ(run.errors, row.errors);
        EXPECT_EQ(read_file(folder.path() / "rules.txt"),
                  expected_batch(0, "SDEF", "OWN", "NEU"));
    }
}

// SIGXFSZ would end the program with the temporary file left behind.
TEST(Output_File, a_file_size_limit_is_told_and_leaves_nothing_behind) {
    struct Row {
        std::string program;
        std::vector<std::string> arguments;
        std::optional<std::string> output_to;
        std::string errors;
    };
    const Row rows[] = {
        {built_program("rule_export"),
         {"-o", "engine.fll", "rules.txt"},
         std::nullopt,
         "rule_export: cannot write 'engine.fll': File too large\n"},
        {built_program("rule_export"),
         {"rules.txt"},
         "report",
         "rule_export: cannot write standard output: File too large\n"},
        {built_program("rule_check"),
         {"rules.txt"},
         "report",
         "rule_check: cannot write standard output: File too large\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.arguments.front());
        const Scratch_Folder folder;
        write_rules(folder.path());
        Run_Setup setup{row.program, row.arguments, folder.path()};
        if (row.output_to) {
            setup.output_to = (folder.path() / *row.output_to).string();
        }
        setup.file_size_limit = 100;

        const Run_Result run = run_program(setup);

        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.errors, row.errors);
        std::vector<std::string> left;
        std::transform(fs::directory_iterator(folder.path()), fs::directory_iterator(),
                       std::back_inserter(left), [](const fs::directory_entry& entry) {
                           return entry.path().filename().string();
                       });
        std::sort(left.begin(), left.end());
        const std::vector<std::string> expected =
            row.output_to ? std::vector<std::string>{"report", "rules.txt"}
                          : std::vector<std::string>{"rules.txt"};
        EXPECT_EQ(left, expected);
    }
}

} // namespace

namespace {

std::vector<std::string> names_in(const fs::path& folder) {
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The temporary name does not grow with the target's: the longest name a
// folder takes is written, and replaced, with nothing left beside it.
TEST(Output_File, takes_the_longest_name_the_folder_takes) {
    const Scratch_Folder folder;
    const fs::path longest = folder.path() / std::string(255, 'e');

    EXPECT_FALSE(replace_file(longest, "first\n"));
    EXPECT_FALSE(replace_file(longest, "second\n"));

    EXPECT_EQ(read_file(longest), "second\n");
    EXPECT_EQ(names_in(folder.path()), std::vector<std::string>{std::string(255, 'e')});
}

// /proc holds its files and takes no new one: the rename's temporary file
// cannot be made, and the message points at the folder, not the file.
TEST(Output_File, names_a_folder_whose_files_are_made_by_the_system) {
    ASSERT_EQ(geteuid(), 0U) << "only root may write /proc/version: run it as root";
    EXPECT_EQ(replace_file("/proc/version", "new\n").message(),
              "the folder does not allow a new file there");
}

// Extended attributes, and so ACLs, go over to the new file as its mode does.
TEST(Output_File, a_replaced_file_keeps_its_extended_attributes) {
    const Scratch_Folder folder;
    const fs::path engine = folder.path() / "engine.fll";
    write_file(engine, "old\n");
    const std::string value = "kept";
    ASSERT_EQ(setxattr(engine.c_str(), "user.rule_writer_test", value.data(),
                       value.size(), 0),
              0)
        << "the scratch folder's file system takes no user attributes";

    EXPECT_FALSE(replace_file(engine, "new\n"));

    std::string read_back(16, '\0');
    const ssize_t size = getxattr(engine.c_str(), "user.rule_writer_test",
                                  read_back.data(), read_back.size());
    ASSERT_GE(size, 0) << "the attribute was dropped";
    read_back.resize(static_cast<std::size_t>(size));
    EXPECT_EQ(read_back, value);
    EXPECT_EQ(read_file(engine), "new\n");
}

} // namespace

namespace {

// Standard output that fails on the first buffer that goes out, well before
// the end (the CSV is some 260 KB), or only at the end: told once, status 2.
TEST(Output_File, a_full_standard_output_is_told_once) {
    const std::vector<std::vector<std::string>> commands = {
        {"rule_view", "--csv", "rules.txt"},
        {"rule_view", "rules.txt"},
        {"rule_export", "--format", "c", "rules.txt"},
    };
    for (const std::vector<std::string>& command : commands) {
        SCOPED_TRACE(command.front() + " " + command.at(1));
        const Scratch_Folder folder;
        write_rules(folder.path());
        Run_Setup setup{built_program(command.front()),
                        {command.begin() + 1, command.end()},
                        folder.path()};
        setup.output_to = "/dev/full";

        const Run_Result run = run_program(setup);

        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.errors,
                  command.front() +
                      ": cannot write standard output: No space left on device\n");
    }
}

} // namespace

// What every program's main does around its work: running out of memory is
// told, with the status of a failure, by every program alike.
namespace {

struct Ended {
    int status;
    std::string errors;
};

/// Runs `work` as a program in a child, so that what run_program sets up
/// (signals, standard descriptors) stays there.
Ended run_in_child(const Program& program) {
    int ends[2];
    if (pipe(ends) != 0) {
        throw std::runtime_error("no pipe");
    }
    const pid_t child = fork();
    if (child == 0) {
        dup2(ends[1], STDERR_FILENO);
        close(ends[0]);
        char name[] = "program";
        char* argv[] = {name, nullptr};
        _exit(run_program(program, 1, argv));
    }
    close(ends[1]);
    Ended ended{-1, ""};
    char block[256];
    for (ssize_t got = 0; (got = read(ends[0], block, sizeof block)) > 0;) {
        ended.errors.append(block, static_cast<std::size_t>(got));
    }
    close(ends[0]);
    int status = 0;
    if (waitpid(child, &status, 0) == child && WIFEXITED(status)) {
        ended.status = WEXITSTATUS(status);
    }
    return ended;
}

Exit_Status run_out_of_memory(const std::vector<std::string>& /*arguments*/,
                              const Console& /*console*/) {
    throw std::bad_alloc();
}

template <const char* name, const char* action> const Program_Description& described() {
    static const Program_Description description{name, action};
    return description;
}

constexpr char writer[] = "rule_writer";
constexpr char go_on[] = "go on";
constexpr char exporter[] = "rule_export";
constexpr char export_action[] = "export";

TEST(Program, tells_running_out_of_memory_with_the_status_of_a_failure) {
    const Program programs[] = {
        {described<writer, go_on>, run_out_of_memory},
        {described<exporter, export_action>, run_out_of_memory}};
    for (const Program& program : programs) {
        const Program_Description& description = program.describe();
        SCOPED_TRACE(description.name);

        const Ended ended = run_in_child(program);

        EXPECT_EQ(ended.status, 2);
        EXPECT_EQ(ended.errors, description.name + ": cannot " + description.action +
                                    ": out of memory\n");
    }
}

} // namespace
