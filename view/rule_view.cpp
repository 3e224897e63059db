// The viewer's reading of the rule files, the controller it evaluates, and
// where the page goes.
#include "view/rule_view.h"

#include "console/output_file.h"
#include "rules/rule_files.h"
#include "view/command_line.h"
#include "view/csv.h"
#include "view/page.h"

namespace {

std::string csv_of(const View& view) {
    return csv_text(view.surfaces);
}

Exit_Status view_rule_base(const std::vector<std::string>& arguments,
                           const Console& console) {
    const View_Command command = read_view_command(arguments);
    Read_Rule_Base read;
    // A status returned here ends the run before anything is sampled or written, and becomes the
    // program's own; otherwise `read` has been filled and the steps below may use it.
    if (const auto stop =
            read_rule_base(command.arguments, command.output,
                           {"viewed", Malformed_Lines::stop, Rule_Numbers_Counted::yes},
                           console, read)) {
        return *stop;
    }
    const Controller controller = controller_of(read.base, command.controller);
    const Surface_Axes axes = surface_axes(command, controller.terms);
    const Surfaces surfaces = sample_surfaces(controller, axes);
    const View view{read.base, read.numbers,       controller,
                    surfaces,  command.controller, axes};
    // The format's writer returns the whole text before write_output is called, so no output is
    // begun while the page or the CSV is still being made.
    return write_output(command.output, command.chosen_format().write(view),
                        console.out, console.messages);
}

// Each row's last entry is the function that chosen_format().write calls, so a writer must take a
// View and return the text; csv_of exists to give csv_text that shape.
constexpr View_Format view_format_rows[] = {
    {"html", "the page", "html htm", page_text},
    {"csv", "the surfaces' sample points as CSV", "csv", csv_of},
};

} // namespace

const Format_Table<View_Format> view_formats{view_format_rows};

const Program rule_view{view_description, view_rule_base};
