// The dialogue driver: owns the running rule number and runs one pass after
// another until the user stops or input ends.
#include "dialogue/dialogue.h"

#include "console/shown_text.h"
#include "dialogue/reply_reader.h"
#include "rules/rule_batch_writer.h"
#include "rules/rule_vocabulary.h"

#include <algorithm>
#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace {

constexpr std::string_view file_name_prompt =
    "\nPlease enter in the filename to be used: ";
constexpr std::string_view invalid_choice = "Invalid choice... pick again\n";
constexpr std::string_view start_number_question =
    "Do you want to start at a specific rule number?\n";
constexpr std::string_view start_number_prompt =
    "Enter in the number to start the rules with...\n";
constexpr std::string_view start_number_confirmation = "Starting at rule number ";
constexpr std::string_view before_batch = "Now generating rules, please wait...\n";
constexpr std::string_view keep_going_question = "Do you want to keep going?\n";
constexpr std::string_view on_stopping = "Stopping program...\n";

/// A menu's heading and item lines as one text, printed in one piece.
struct Menu {
    std::string text;
    Term_Code last_code;
};

Menu make_menu(std::string_view heading, Variable variable) {
    Menu menu{std::string(heading), last_code(variable)};
    for (Term_Code code = first_code(variable); code <= menu.last_code; ++code) {
        menu.text.append(std::to_string(code)).append(". ");
        menu.text.append(term_name(variable, code)).append("\n");
    }
    return menu;
}

// Enough of a name to refuse it for its length and show that it was cut.
constexpr std::size_t longest_name_kept =
    std::max(longest_file_name, longest_shown_text) + 1;

enum class Pass_End { keep_going, stop, input_ended };

class Dialogue {
public:
    Dialogue(std::istream& in, std::ostream& out, const Messages& messages)
        : input_(in.rdbuf()), out_(out), messages_(messages) {}

    Exit_Status run();

private:
    Pass_End run_pass();
    Reply_Reader& prompt(std::string_view text);
    void say(std::string_view text);
    std::optional<Rule_File> open_named_file(const std::string& name);
    std::optional<Rule_Choice> ask_rule_choice();
    std::optional<Term_Code> ask_menu_choice(const Menu& menu);
    bool ask_start_number();
    Pass_End ask_keep_going();
    Pass_End input_ended(std::optional<std::string_view> unwritten_file);
    void report(std::string_view what_failed, std::optional<std::string_view> name,
                std::string_view reason);

    Reply_Reader input_;
    std::ostream& out_;
    const Messages& messages_;
    const Menu puck_position_menu_ = make_menu(
        "Choose what value to hold Puck_Position at:\n", Variable::Puck_Position);
    // "Posession" is how the dialogue has always spelled it; scripts and
    // people match the text, so it stays.
    const Menu possession_menu_ =
        make_menu("Choose what value to hold Posession at:\n", Variable::Possession);
    const Menu desired_position_menu_ =
        make_menu("Now choose what the Desired_Position should be for the rules:\n",
                  Variable::Desired_Position);
    std::int32_t rule_number_ = 0;
    bool failed_ = false;
};

Exit_Status Dialogue::run() {
    while (run_pass() == Pass_End::keep_going) {
    }
    return finish(out_, messages_, failed_ ? Exit_Status::faulty : Exit_Status::sound,
                  Exit_Status::faulty);
}

Pass_End Dialogue::run_pass() {
    const std::optional<std::string> name =
        prompt(file_name_prompt).read_word(longest_name_kept);
    if (!name) {
        out_ << '\n'; // so that the shell's prompt starts on a line of its own
        return input_ended(std::nullopt);
    }
    std::optional<Rule_File> rule_file = open_named_file(*name);
    const std::optional<Rule_Choice> choice = ask_rule_choice();
    if (!choice || !ask_start_number()) {
        return input_ended(*name);
    }
    say(before_batch);
    if (!rule_file) {
        skip_rule_batch(rule_number_);
    } else if (const std::error_code error =
                   write_rule_batch(*rule_file, *choice, rule_number_, &out_)) {
        report("cannot write", *name, error.message());
    }
    return ask_keep_going();
}

// Every read goes through here. Standard input flushes the prompt before it
// waits for a reply (see Input_Buffer), so none is left unseen in a buffer;
// replies a script has already sent need no wait, and their prompts go out
// together with a later one.
Reply_Reader& Dialogue::prompt(std::string_view text) {
    say(text);
    return input_;
}

// Straight into the stream's buffer: a sentry for each prompt would cost more
// than copying it. A buffer that cannot write keeps its failure for the
// flush at the end, which tells it.
void Dialogue::say(std::string_view text) {
    out_.rdbuf()->sputn(text.data(), static_cast<std::streamsize>(text.size()));
}

std::optional<Rule_File> Dialogue::open_named_file(const std::string& name) {
    Rule_File_Opening opening = open_rule_file(name);
    if (opening.error) {
        report("cannot open", name, opening.error.message());
    }
    return std::move(opening.file);
}

std::optional<Rule_Choice> Dialogue::ask_rule_choice() {
    const std::optional<Term_Code> puck_position = ask_menu_choice(puck_position_menu_);
    if (!puck_position) {
        return std::nullopt;
    }
    const std::optional<Term_Code> possession = ask_menu_choice(possession_menu_);
    if (!possession) {
        return std::nullopt;
    }
    const std::optional<Term_Code> desired_position =
        ask_menu_choice(desired_position_menu_);
    if (!desired_position) {
        return std::nullopt;
    }
    return Rule_Choice{*puck_position, *possession, *desired_position};
}

std::optional<Term_Code> Dialogue::ask_menu_choice(const Menu& menu) {
    for (;;) {
        const Number_Reply<Term_Code> reply = prompt(menu.text).read_menu_code();
        if (reply.status == Reply_Status::ended) {
            return std::nullopt;
        }
        if (reply.status == Reply_Status::read && reply.value >= 1 &&
            reply.value <= menu.last_code) {
            return reply.value;
        }
        // A number outside the menu is a whole reply; anything else drops the
        // rest of its line, so the next read takes a fresh reply.
        if (reply.status == Reply_Status::rejected) {
            input_.discard_rest_of_line();
        }
        out_ << invalid_choice;
    }
}

// False when input ended before the question was answered.
bool Dialogue::ask_start_number() {
    const std::optional<char> answer =
        prompt(start_number_question).read_answer_letter();
    if (!answer) {
        return false;
    }
    if (*answer != 'y' && *answer != 'Y') {
        return true;
    }
    const Number_Reply<std::int32_t> reply =
        prompt(start_number_prompt).read_rule_number();
    if (reply.status == Reply_Status::ended) {
        return false;
    }
    if (reply.status == Reply_Status::read) {
        rule_number_ = reply.value;
    } else {
        // The line end stays, for the keep-going question to discard.
        input_.discard_rest_of_line();
    }
    out_ << start_number_confirmation << rule_number_ << '\n';
    return true;
}

Pass_End Dialogue::ask_keep_going() {
    const std::optional<char> answer = prompt(keep_going_question).read_answer_letter();
    if (!answer) {
        return input_ended(std::nullopt);
    }
    if (*answer == 'n' || *answer == 'N') {
        out_ << on_stopping;
        return Pass_End::stop;
    }
    return Pass_End::keep_going;
}

// Input that ends between passes only stops the run; one that fails, or ends
// inside a pass, is a failure.
Pass_End Dialogue::input_ended(std::optional<std::string_view> unwritten_file) {
    if (const std::error_code error = input_.error()) {
        report("cannot read standard input", std::nullopt, error.message());
    } else if (unwritten_file) {
        report("rules not written to", unwritten_file, "input ended");
    }
    return Pass_End::input_ended;
}

void Dialogue::report(std::string_view what_failed,
                      std::optional<std::string_view> name, std::string_view reason) {
    failed_ = true;
    messages_.tell({std::string(what_failed),
                    name ? std::optional<std::string>(*name) : std::nullopt,
                    std::string(reason)});
}

} // namespace

Exit_Status run_dialogue(std::istream& in, std::ostream& out,
                         const Messages& messages) {
    return Dialogue(in, out, messages).run();
}
