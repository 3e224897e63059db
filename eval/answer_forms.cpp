// Each form's answer at a point, from the evaluator's own figures.
#include "eval/answer_forms.h"

#include "console/number_text.h"
#include "eval/score.h"

namespace {

/// A header naming the five variables, then a line a point: its four inputs
/// as read (as number_text writes them) and the answer.
class Csv_Answers final : public Answer_Form {
public:
    explicit Csv_Answers(const Explained_Controller& explained)
        : explained_(explained) {}

    void start(std::string& text) override { text.append(csv_header()); }

    void answer(const Point& point, std::string& text) override {
        const Inputs inputs = inputs_of(point, explained_.controller);
        for (std::size_t place = 0; place < inputs.size(); ++place) {
            const std::string_view written = point.at(place).written;
            if (written.empty()) {
                append_number_text(text, inputs.at(place));
            } else {
                text.append(written);
            }
            text.push_back(',');
        }
        append_number_text(text, explained_.evaluator.evaluate(inputs));
        text.push_back('\n');
    }

private:
    const Explained_Controller& explained_;
};

/// An account a point, a blank line between them.
class Explained_Answers final : public Answer_Form {
public:
    explicit Explained_Answers(const Explained_Controller& explained)
        : explained_(explained) {}

    void answer(const Point& point, std::string& text) override {
        text.append(points_++ > 0 ? "\n" : "")
            .append(explanation(explained_, inputs_of(point, explained_.controller)));
    }

private:
    const Explained_Controller& explained_;
    std::size_t points_ = 0;
};

/// The score of the answers against the positions taken, told once every
/// row is read. Its rows come from a points file only: --at gives no
/// position taken.
class Scored_Answers final : public Answer_Form {
public:
    explicit Scored_Answers(const Explained_Controller& explained)
        : explained_(explained) {}

    void answer(const Point& /*point*/, std::string& /*text*/) override {}

    Complaint answer_line(const Point_Line& line, std::string& /*text*/) override {
        if (line.fifth.empty()) {
            return "expected a fifth value, the Desired_Position taken, to score";
        }
        double taken = 0.0;
        Complaint complaint =
            read_position_taken(line.fifth, explained_.controller, taken);
        if (!complaint.empty()) {
            return complaint;
        }
        if (!score_) {
            score_ = std::make_unique<Score>(explained_.controller,
                                             explained_.base.situations_covered(),
                                             std::string(line.file));
        }
        score_->add(explained_.evaluator.answer_at(
                        inputs_of(line.point, explained_.controller)),
                    taken, line.number);
        return {};
    }

    void finish(std::string& text) override {
        const Score empty(explained_.controller, explained_.base.situations_covered(),
                          "");
        text.append((score_ ? *score_ : empty).report());
    }

private:
    const Explained_Controller& explained_;
    std::unique_ptr<Score> score_;
};

template <typename Form>
std::unique_ptr<Answer_Form> answers_as(const Explained_Controller& explained) {
    return std::make_unique<Form>(explained);
}

constexpr Answer_Format answer_format_rows[] = {
    {"csv", "a line a point, its inputs and the answer", "csv",
     answers_as<Csv_Answers>},
    {"explanation", "for a person, why each answer is what it is", "txt",
     answers_as<Explained_Answers>},
    {"score", "how well the answers match the positions taken, for a person", "txt",
     answers_as<Scored_Answers>},
};

} // namespace

void Answer_Form::start(std::string& /*text*/) {}

void Answer_Form::finish(std::string& /*text*/) {}

Complaint Answer_Form::answer_line(const Point_Line& line, std::string& text) {
    answer(line.point, text);
    return {};
}

const Format_Table<Answer_Format> answer_formats{answer_format_rows};
