// The forms rule_eval answers in, rows of one table: the CSV, and the
// account of each point for a person. A form answers point by point into
// the text it is handed, with what it writes before the first point and
// after the last, so that a form that sums the points up is one more row.
#pragma once

#include "console/output_format.h"
#include "eval/explanation.h"
#include "eval/points.h"

#include <memory>
#include <string>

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
