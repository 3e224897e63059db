// The viewer in-process: its command line, its statuses and messages, the
// counts and conflict places its page shows, and the choice of page or CSV.
#include "view/rule_view.h"

#include "in_process_run.h"
#include "scratch_folder.h"

#include <gtest/gtest.h>

#include <map>

namespace {

// The refusals compare the whole error text with this, after their own first line, so a change to
// the viewer's wording or line breaks has to be made here too.
const std::string usage = "usage: rule_view [--range VARIABLE=LOW:HIGH]... [--keep first|last] "
                          "[--csv] [-o FILE] FILE...\n"
                          "       rule_view --help | --version\n";

// Keeps its newline, so that comparing the first csv_header.size() characters also shows that the
// header line ends there.
const std::string csv_header = "Puck_Position,Possession,Game_Score,Game_Time,Desired_Position\n";

// The situation is fixed, so two calls with the same desired term give a repeated rule and two
// with different terms give a conflict. Each rule ends its own line, which puts rule n of "a" on
// line n.
std::string rule(int number, const char* desired) {
    return "RULE " + std::to_string(number) +
           ": IF (Puck_Position IS DDEF) AND (Possession IS OWN) AND (Game_Score IS BEH) AND "
           "(Game_Time IS 1ST) THEN (Desired_Position IS " +
           desired + ");\n";
}

/// Seven rules give DDEF OWN BEH 1ST the conclusion DDEF in "a", one gives it
/// DOFF in "b": more places than a list keeps.
const std::map<std::string, std::string> disagreeing = {
    {"a", rule(1, "DDEF") + rule(2, "DDEF") + rule(3, "DDEF") + rule(4, "DDEF") +
              rule(5, "DDEF") + rule(6, "DDEF") + rule(7, "DDEF")},
    {"b", rule(8, "DOFF")},
    {"bad", rule(1, "DDEF") + "RULE 2: IF\n"},
};

In_Process_Run view_in(const Scratch_Folder& folder, const std::vector<std::string>& arguments) {
    return run_in_process(rule_view, folder.path(), arguments, disagreeing);
}

bool holds(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

TEST(Rule_View, answers_with_the_status_and_messages_of_every_reader) {
    struct Row {
        const char* name;
        std::vector<std::string> arguments;
        int status;
        std::string errors;
    };
    // Columns count from 1: in "RULE 2: IF" the colon is the seventh character, and the text from
    // there lacks the bracket after IF.
    const Row rows[] = {
        {"a_malformed_line", {"a", "bad"}, 1, "bad:2: expected \": IF (\" at column 7\n"},
        {"a_missing_file", {"a", "nope"}, 2,
         "rule_view: cannot read 'nope': No such file or directory\n"},
        {"a_folder", {"a", "--", "."}, 2, "rule_view: cannot read '.': Is a directory\n"},
        {"no_file", {"--csv"}, 2, "rule_view: cannot view: no rule file named\n" + usage},
        {"a_bad_keep", {"--keep", "middle", "a"}, 2,
         "rule_view: bad --keep 'middle': keep first or last\n" + usage},
        {"output_onto_a_rule_file", {"-o", "./a", "a"}, 2,
         "rule_view: cannot write './a': it is a rule file being viewed\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // A new folder for each row keeps one row's files out of the next.
        const Scratch_Folder folder;

        const In_Process_Run run = view_in(folder, row.arguments);

        EXPECT_EQ(run.status, row.status);
        // Holds even where "a" reads well before the failure: no half of a page comes out.
        EXPECT_EQ(run.output, "");
        EXPECT_EQ(run.errors, row.errors);
    }
}

TEST(Rule_View, shows_the_base_as_read_and_the_controller_as_kept) {
    const Scratch_Folder folder;

    const In_Process_Run kept = view_in(folder, {"--keep", "last", "a", "b"});
    const In_Process_Run aggregated = view_in(folder, {"a", "b"});

    EXPECT_EQ(kept.status, 0);
    EXPECT_EQ(kept.errors, "");
    // The "<" after each count makes 8 match 8 and not 80. Eight rules are seven in "a" and one in
    // "b"; six are repeats, since the first DDEF rule and the DOFF rule are new.
    for (const char* part :
         {"Rules read</td><td class='number'>8<", "Files</td><td class='number'>2<",
          "Conflicting situations</td><td class='number'>1<",
          "Rules repeated word for word</td><td class='number'>6<",
          "Conflict in DDEF OWN BEH 1ST:", "  a:5: RULE 5 -&gt; DDEF\n",
          "  (+2 more) -&gt; DDEF\n  b:1: RULE 8 -&gt; DOFF\n",
          "font-weight='bold'>!</text>"}) {
        EXPECT_TRUE(holds(kept.output, part)) << part;
    }
    // Five places are listed for a conclusion, so the sixth and seventh appear only in "(+2
    // more)".
    EXPECT_FALSE(holds(kept.output, "a:6:"));
    // --keep changes the controller, never the account of the rules read.
    EXPECT_NE(kept.output, aggregated.output);
    // Compares the pages up to the membership functions. Were that heading absent from both,
    // substr would take the whole pages, which the check above has shown to differ.
    EXPECT_EQ(kept.output.substr(0, kept.output.find("<h2>Membership functions")),
              aggregated.output.substr(0, aggregated.output.find("<h2>Membership functions")));
}

TEST(Rule_View, writes_the_csv_when_asked_or_when_the_file_is_named_so) {
    const Scratch_Folder folder;

    const In_Process_Run asked = view_in(folder, {"--csv", "a"});
    const In_Process_Run named = view_in(folder, {"-o", "surfaces.csv", "a"});
    const In_Process_Run page = view_in(folder, {"-o", "page.htm", "a"});

    EXPECT_EQ(asked.status + named.status + page.status, 0);
    EXPECT_EQ(asked.output.substr(0, csv_header.size()), csv_header);
    EXPECT_EQ(named.output, "");
    EXPECT_EQ(read_file(folder.path() / "surfaces.csv"), asked.output);
    // A file that was not written reads as an empty string here and fails the comparison. Fifteen
    // is the length of the doctype.
    EXPECT_EQ(read_file(folder.path() / "page.htm").value_or("").substr(0, 15), "<!DOCTYPE html>");
}

} // namespace
