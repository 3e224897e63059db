// The evaluator's reading of the rule files, then of the points one at a
// time, each answered as soon as it is read: memory stays flat in the number
// of points, and a reader of standard output sees answers while they come.
#include "eval/rule_eval.h"

#include "console/number_text.h"
#include "console/output_file.h"
#include "console/shown_text.h"
#include "eval/command_line.h"
#include "eval/explanation.h"
#include "rules/rule_files.h"

#include <algorithm>
#include <memory>
#include <ostream>

namespace {

/// Where the answers go, a block at a time: standard output, or a
/// replacement of -o's file that is put in place only once every answer is
/// in it. Memory stays at a block either way.
class Answers {
public:
    Answers(const std::optional<std::string>& output, const Console& console)
        : output_(output), console_(console),
          streamed_(!output || is_standard_output(*output)) {}

    /// Whether the answers can go where they are sent; if not, that is told.
    bool ready() {
        if (streamed_) {
            return true;
        }
        file_ = std::make_unique<File_Replacement>(*output_);
        return told_if_failed(file_->error());
    }
    /// Where a row is written in place, before row_done().
    std::string& row() { return text_; }
    void row_done() {
        if (text_.size() >= block) {
            write_block();
        }
    }
    /// What is gathered goes to standard output, so that a message told
    /// next stands after it.
    void pass_on() {
        if (streamed_) {
            write_block();
        }
    }
    /// What is gathered goes out on standard output now, as the points may
    /// be a while coming.
    void flush() {
        if (streamed_) {
            write_block();
            console_.out.flush();
        }
    }
    /// Writes what is left; `status` if it is written, else failed. A file
    /// is put in place only when `status` is sound.
    Exit_Status finish(Exit_Status status) {
        write_block();
        if (streamed_) {
            return ::finish(console_.out, console_.messages, status);
        }
        if (status != Exit_Status::sound) {
            return status;
        }
        return told_if_failed(file_->finish()) ? status : Exit_Status::failed;
    }

private:
    static constexpr std::size_t block = std::size_t{1} << 16U;

    void write_block() {
        if (streamed_) {
            console_.out << text_;
        } else {
            // A failure is kept, and told at the end.
            (void)file_->write(text_);
        }
        text_.clear();
    }
    bool told_if_failed(std::error_code error) {
        if (error) {
            console_.messages.tell({"cannot write", *output_, error.message()});
        }
        return !error;
    }

    const std::optional<std::string>& output_;
    const Console& console_;
    bool streamed_;
    std::unique_ptr<File_Replacement> file_;
    std::string text_;
};

/// Answers each point in the form asked for, a row at a time.
class Answering {
public:
    Answering(std::unique_ptr<Answer_Form> form, Answers& answers)
        : form_(std::move(form)), answers_(answers) {
        form_->start(answers_.row());
        answers_.row_done();
    }

    void answer(const Point& point) {
        form_->answer(point, answers_.row());
        answers_.row_done();
    }
    Complaint answer_line(const Point_Line& line) {
        Complaint complaint = form_->answer_line(line, answers_.row());
        answers_.row_done();
        return complaint;
    }
    void finish() {
        form_->finish(answers_.row());
        answers_.row_done();
    }

private:
    std::unique_ptr<Answer_Form> form_;
    Answers& answers_;
};

/// The points file, opened before anything is answered, so that one that
/// cannot be read leaves the output untouched.
struct Points_File {
    Input_File input;
    std::string label;
};

/// The points file would take the answers: standard output redirected onto
/// it, or -o naming it. Then that is told.
bool answers_onto_points(const Points_File& file, const std::string& name,
                         const std::optional<std::string>& output,
                         const Console& console) {
    const std::optional<File_Identity> points = regular_file_on(file.input.descriptor);
    if (!points) {
        return false;
    }
    if (output && !is_standard_output(*output)) {
        if (!(regular_file_named(*output) == points)) {
            return false;
        }
        console.messages.tell(
            {"cannot write", *output, "it is the points file being read"});
        return true;
    }
    if (!(regular_file_on(console.output) == points)) {
        return false;
    }
    console.messages.tell(standard_output_is_a_file_read(
        name, "the points file being read", console.output));
    return true;
}

/// Standard input asked to hold the points and a rule file under names the
/// command line could not tell apart (a link to it, /proc/PID/fd/0): then
/// that is told as the command line's fault, with the usage, before a rule
/// file takes what standard input holds.
bool points_and_rules_on_standard_input(const Eval_Command& command,
                                        const Console& console) {
    const Arguments_Read& arguments = command.arguments;
    if (!command.points || arguments.only_prints() || arguments.error) {
        return false;
    }
    const auto on_standard_input = [&](const std::string& name) {
        return name == "-" || names_the_file_on(name, console.input);
    };
    const std::string& points = *command.points;
    const std::vector<std::string>& files = arguments.files;
    if (!on_standard_input(points) ||
        std::none_of(files.begin(), files.end(), on_standard_input)) {
        return false;
    }
    console.messages.tell_usage(
        {"bad --points", points, std::string(standard_input_doubled)},
        command.arguments.usage);
    return true;
}

std::optional<Points_File> open_points(const Eval_Command& command,
                                       const Console& console) {
    const std::string& name = *command.points;
    Points_File points{open_input(name, console.input), file_label(name)};
    if (points.input.error) {
        console.messages.tell(
            failure_on_file("cannot read", name, points.input.error.message()));
        return std::nullopt;
    }
    if (answers_onto_points(points, name, command.output, console)) {
        return std::nullopt;
    }
    return points;
}

/// Answers each point of the file in turn; sound, faulty at a bad line, or
/// failed when the file cannot be read through.
Exit_Status answer_file(const Points_File& file, const std::string& name,
                        Answering& answering, Answers& answers,
                        const Console& console) {
    Value_Lines lines(file.input.descriptor, is_header);
    lines.before_each_read([&] { answers.flush(); });
    std::string_view line;
    Complaint complaint;
    while (complaint.empty() && lines.next(line)) {
        Point point{};
        // A fifth value, as this program's own CSV writes, is passed over
        // unless the form asks for it.
        std::string_view fifth;
        complaint = read_point(line, point, &fifth);
        if (complaint.empty()) {
            complaint =
                answering.answer_line({point, fifth, file.label, lines.number()});
        }
    }
    if (complaint.empty()) {
        complaint = lines.complaint();
    }
    if (!complaint.empty()) {
        answers.pass_on();
        console.messages.tell({file.label + ":" + std::to_string(lines.number()),
                               std::nullopt, complaint});
        return Exit_Status::faulty;
    }
    if (lines.error() != 0) {
        answers.pass_on();
        console.messages.tell(failure_on_file(
            "cannot read", name, system_error_from(lines.error()).message()));
        return Exit_Status::failed;
    }
    return Exit_Status::sound;
}

Exit_Status evaluate_points(const std::vector<std::string>& arguments,
                            const Console& console) {
    const Eval_Command command = read_eval_command(arguments);
    if (points_and_rules_on_standard_input(command, console)) {
        return Exit_Status::failed;
    }
    Read_Rule_Base read;
    if (const auto stop = read_rule_base(command.arguments, command.output,
                                         {"evaluated"}, console, read)) {
        return *stop;
    }
    std::optional<Points_File> file;
    if (command.points && !(file = open_points(command, console))) {
        return Exit_Status::failed;
    }
    const Controller controller = controller_of(read.base, command.controller);
    const Evaluator evaluator(controller);
    const Explained_Controller explained{read.base, controller, evaluator};
    Answers answers(command.output, console);
    if (!answers.ready()) {
        return Exit_Status::failed;
    }
    Answering answering(command.chosen_form().write(explained), answers);
    for (const Point& point : command.at) {
        answering.answer(point);
    }
    const Exit_Status status =
        file ? answer_file(*file, *command.points, answering, answers, console)
             : Exit_Status::sound;
    if (status == Exit_Status::sound) {
        answering.finish();
    }
    return answers.finish(status);
}

} // namespace

const Program rule_eval{eval_description, evaluate_points};
