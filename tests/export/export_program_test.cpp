// The built rule_export where the output goes wrong: standard output that
// cannot be written, and output files that cannot be, or must not be,
// replaced. Whatever fails, nothing partial is left.
#include "expected_rules.h"
#include "program_run.h"
#include "scratch_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

// The bare names of the entries directly in the folder, as a set, so that the order in which the
// system lists them does not matter. A file left over from a failed export would show here.
std::set<std::string> names_in(const fs::path& folder) {
    std::set<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
        names.insert(entry.path().filename().string());
    }
    return names;
}

Run_Result export_in(const fs::path& folder,
                     const std::vector<std::string>& arguments) {
    return run_program({built_program("rule_export"), arguments, folder});
}

TEST(Export_Program, tells_when_standard_output_cannot_be_written) {
    const Scratch_Folder folder;
    // Conflicting, yet no warning: nothing was exported.
    write_file(folder.path() / "rules.txt",
               sdef_own + expected_batch(12, "SDEF", "OWN", "DOFF"));
    struct Row {
        std::vector<std::string> arguments;
        // An empty name stands for a standard output that is closed, as the third row's expected
        // reason shows.
        std::optional<std::string> output_to;
        const char* reason;
    };
    // /dev/full can be opened but fails each write for want of space, so the failure comes only
    // when the text is sent. '-o -' asks for standard output by name and must fail in the same
    // way.
    for (const Row& row : {Row{{"rules.txt"}, "/dev/full", "No space left on device"},
                           Row{{"--version"}, "/dev/full", "No space left on device"},
                           Row{{"-o", "-", "rules.txt"}, "", "Bad file descriptor"}}) {
        Run_Setup setup{built_program("rule_export"), row.arguments, folder.path()};
        setup.output_to = row.output_to;
        const Run_Result run = run_program(setup);

        EXPECT_EQ(run.status, 2) << row.reason;
        EXPECT_EQ(run.errors,
                  std::string("rule_export: cannot write standard output: ") +
                      row.reason + "\n");
    }
}

TEST(Export_Program, replaces_an_output_file_whole_keeping_its_permissions) {
    const Scratch_Folder folder;
    write_file(folder.path() / "rules.txt", sdef_own);
    // Far longer than the new engine, so that a tail left by writing over it in place would show
    // as x's.
    write_file(folder.path() / "engine.fis", std::string(1000000, 'x'));
    // Set-user-ID is not carried over to the engine.
    fs::permissions(folder.path() / "engine.fis",
                    fs::perms::owner_read | fs::perms::owner_write |
                        fs::perms::group_read | fs::perms::set_uid);
    fs::create_symlink("engine.fis", folder.path() / "link.fis");
    const Run_Result direct =
        export_in(folder.path(), {"-o", "engine.fis", "rules.txt"});
    // Kept for comparison: the second export reads the same rules and must give the same text. A
    // file that cannot be read counts as empty and fails the check of its beginning.
    const std::string engine = read_file(folder.path() / "engine.fis").value_or("");
    write_file(folder.path() / "engine.fis", "old");
    const Run_Result through_link =
        export_in(folder.path(), {"-o", "link.fis", "rules.txt"});

    EXPECT_EQ(direct.status, 0);
    EXPECT_EQ(direct.output + direct.errors, "");
    EXPECT_EQ(engine.rfind("[System]\n", 0), 0U);
    EXPECT_EQ(engine.find("xxx"), std::string::npos);
    EXPECT_EQ(through_link.status, 0);
    EXPECT_TRUE(fs::is_symlink(folder.path() / "link.fis"));
    // symlink_status does not follow a link, so engine.fis must itself be the file, and the export
    // through link.fis must have reached it.
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(folder.path() / "engine.fis")));
    EXPECT_EQ(read_file(folder.path() / "engine.fis"), engine);
    EXPECT_EQ(fs::status(folder.path() / "engine.fis").permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(names_in(folder.path()),
              (std::set<std::string>{"engine.fis", "link.fis", "rules.txt"}));
}

TEST(Export_Program, gives_a_new_output_file_the_usual_permissions) {
    const Scratch_Folder folder;
    write_file(folder.path() / "rules.txt", sdef_own);
    // The program inherits the mask, which belongs to the whole test process, so it is put back
    // right after the run. With 022 a file made as 0666 ends as 0644, which is what is expected
    // below.
    const mode_t mask = umask(022);
    const Run_Result run = export_in(folder.path(), {"-o", "engine.fcl", "rules.txt"});
    umask(mask);

    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(fs::status(folder.path() / "engine.fcl").permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                  fs::perms::others_read);
}

TEST(Export_Program, leaves_nothing_behind_when_the_output_file_cannot_be_written) {
    struct Row {
        std::vector<std::string> arguments;
        std::string message;
    };
    // The reasons in turn: no such folder, a file used as a folder, a folder itself, a full
    // device, a rule file by its own name and through a link, and a name of 300 characters, of
    // which the message shows 80. The rule-file rows name the format because .txt is no format's
    // ending.
    const Row rows[] = {
        {{"-o", "missing/engine.fll", "rules.txt"},
         "cannot write 'missing/engine.fll': No such file or directory"},
        {{"-o", "rules.txt/engine.fll", "rules.txt"},
         "cannot write 'rules.txt/engine.fll': Not a directory"},
        {{"-o", "folder", "rules.txt"}, "cannot write 'folder': Is a directory"},
        {{"-o", "/dev/full", "rules.txt"},
         "cannot write '/dev/full': No space left on device"},
        {{"--format", "fll", "-o", "rules.txt", "rules.txt"},
         "cannot write 'rules.txt': it is a rule file being exported"},
        {{"--format", "fll", "-o", "./link.txt", "rules.txt"},
         "cannot write './link.txt': it is a rule file being exported"},
        {{"-o", std::string(300, 'e'), "rules.txt"},
         "cannot write '" + std::string(80, 'e') + "'...: File name too long"},
    };
    for (const Row& row : rows) {
        const Scratch_Folder folder;
        write_file(folder.path() / "rules.txt", sdef_own);
        // The link gives the rule file a second name, which a comparison of the names alone would
        // miss.
        fs::create_symlink("rules.txt", folder.path() / "link.txt");
        fs::create_directory(folder.path() / "folder");
        const Run_Result run = export_in(folder.path(), row.arguments);

        EXPECT_EQ(run.status, 2) << row.message;
        EXPECT_EQ(run.output, "");
        EXPECT_EQ(run.errors, "rule_export: " + row.message + "\n");
        EXPECT_EQ(names_in(folder.path()),
                  (std::set<std::string>{"folder", "link.txt", "rules.txt"}))
            << row.message;
        EXPECT_EQ(read_file(folder.path() / "rules.txt"), sdef_own);
        EXPECT_TRUE(fs::is_empty(folder.path() / "folder"));
    }
}

TEST(Export_Program, tells_malformed_lines_as_rule_check_does_and_writes_nothing) {
    const Scratch_Folder folder;
    const std::string first_line = sdef_own.substr(0, sdef_own.find('\n') + 1);
    // The last full line is first_line with its first six characters and those from 78 to 80
    // replaced: 72 characters are taken from 6 on, then comes '2ND', then the rest from 81, which
    // carries the line break. The escape sequence therefore stands on a line of its own, without a
    // break.
    write_file(folder.path() / "rules.txt", first_line + "\nRULE 1: IF\n" + first_line +
                                                "RULE 2" + first_line.substr(6, 72) +
                                                "2ND" + first_line.substr(81) +
                                                "\x1b[2J");
    const Run_Result check =
        run_program({built_program("rule_check"), {"rules.txt"}, folder.path()});
    const Run_Result run = export_in(folder.path(), {"-o", "engine.fll", "rules.txt"});

    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.output, "");
    EXPECT_NE(check.errors, "");
    EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 4);
    // The expected text is what rule_check itself says, so the two programs cannot drift apart
    // unnoticed.
    EXPECT_EQ(run.errors, check.errors);
    EXPECT_EQ(names_in(folder.path()), std::set<std::string>{"rules.txt"});
}

TEST(Export_Program, writes_nothing_when_a_rule_file_cannot_be_read) {
    const Scratch_Folder folder;
    write_file(folder.path() / "rules.txt", sdef_own);
    write_file(folder.path() / "engine.fll", "old");
    Run_Setup setup{built_program("rule_export"),
                    {"-o", "engine.fll", "rules.txt", "-"},
                    folder.path()};
    // Standard input is the folder, which can be opened but not read. rules.txt is read without
    // trouble, and still nothing may be written.
    setup.input_from = folder.path().string();
    const Run_Result run = run_program(setup);

    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.errors, "rule_export: cannot read standard input: Is a directory\n");
    EXPECT_EQ(read_file(folder.path() / "engine.fll"), "old");
    EXPECT_EQ(names_in(folder.path()),
              (std::set<std::string>{"engine.fll", "rules.txt"}));
}

} // namespace
