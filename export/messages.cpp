// The one place where rule_export's messages take their form.
#include "export/messages.h"

#include "console/shown_text.h"

#include <ostream>

// Builds each message whole and hands it to the stream in one insertion; tell names the program,
// while tell_about_line begins with the place in the rule file.
void tell(std::ostream& err, const Message& message) {
    std::string line = failure_subject("rule_export", message.what, message.name);
    if (!message.reason.empty()) {
        line += ": " + message.reason;
    }
    err << line + "\n";
}

void tell_about_line(std::ostream& err, std::string_view place,
                     std::string_view error) {
    err << std::string(place).append(": ").append(error).append("\n");
}
