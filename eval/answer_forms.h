// The forms rule_eval answers in, rows of one table: the CSV, and the
// account of each point for a person. A form answers point by point into
// the text it is handed, with what it writes before the first point and
// after the last, so that a form that sums the points up is one more row.
#pragma once

#include "console/output_format.h"
#include "eval/explanation.h"
#include "eval/points.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

/// A line of the points file, as read.
struct Point_Line {
    const Point& point;
    std::string_view fifth;
    /// The file, as messages show it, and the line's number from 1.
    std::string_view file;
    std::uint64_t number;
};

class Answer_Form {
public:
    Answer_Form() = default;
    virtual ~Answer_Form() = default;
    Answer_Form(const Answer_Form&) = delete;
    Answer_Form& operator=(const Answer_Form&) = delete;
    Answer_Form(Answer_Form&&) = delete;
    Answer_Form& operator=(Answer_Form&&) = delete;

    /// Appends what stands before the first answer.
    virtual void start(std::string& text);
    /// Appends the answer at `point`.
    virtual void answer(const Point& point, std::string& text) = 0;
    /// Answers a line of the points file: its point, its fifth value as
    /// written ("" where it has none) and its place. What is wrong with the
    /// line for this form, if anything: a score needs the fifth value.
    virtual Complaint answer_line(const Point_Line& line, std::string& text);
    /// Appends what stands after the last answer, once every point is
    /// answered.
    virtual void finish(std::string& text);
};

/// A row's writer: the form, answering from `explained`.
using Answer_Writer =
    std::unique_ptr<Answer_Form> (*)(const Explained_Controller& explained);
using Answer_Format = Output_Format<Answer_Writer>;

/// The CSV first: it is written when nothing chooses another.
extern const Format_Table<Answer_Format> answer_formats;
