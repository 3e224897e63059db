// Writers for FLL, FCL and FIS, and the table of formats, which takes the C
// header's writer too. Rules are written with lower-case keywords (`if ...
// is ... and ... then`), which fuzzylite's rule parser requires and IEC
// readers accept.
#include "export/engine_formats.h"

#include "console/number_text.h"
#include "export/c_header.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>

namespace {

// Writes a controller as text in three exchange formats and lists these writers, with the C
// header's, in one table. Each writer here appends to a single string: the opening, the inputs in
// the order of `premises`, the conclusion, then the rules. FLL and FCL share rule_sentence, while
// fis_rule writes terms as numbers; all three take their ranges from range_of. A row's flags must
// agree with what its writer puts out, because unheld_option refuses options by them alone.
constexpr std::string_view engine_name = "hockey_positioning";

// `index` counts from 0 in menu order and must stay below the variable's number of terms; the
// callers take it from the size of terms_of.
std::string_view term_at(Variable variable, std::size_t index) {
    return term_text(variable, static_cast<Term>(index));
}

const std::vector<Triangle>& terms_of(const Controller& engine, Variable variable) {
    return engine.terms_of(variable);
}

// The range runs from the first peak to the last, not from foot to foot. Four terms by default
// give 0 to 3, though the outer feet stand at -1 and 4. `written` lets FCL ask for its own form of
// number. The variable must have at least one term.
std::string range_of(const Controller& engine, Variable variable,
                     std::string_view separator,
                     std::string (*written)(double) = number_text) {
    const std::vector<Triangle>& terms = terms_of(engine, variable);
    return written(terms.front().peak) + std::string(separator) +
           written(terms.back().peak);
}

std::string rule_sentence(const Rule& rule) {
    std::string sentence;
    for (const Variable input : premises) {
        // An empty sentence marks the first premise, which takes no " and " before it; "if " is
        // put in front only at the end.
        sentence.append(sentence.empty() ? "" : " and ")
            .append(variable_name(input))
            .append(" is ")
            .append(term_text(input, rule.term(input)));
    }
    return "if " + sentence.append(" then ")
                       .append(variable_name(conclusion))
                       .append(" is ")
                       .append(term_text(conclusion, rule.term(conclusion)));
}

// FLL: fuzzylite's own language.

void append_fll_terms(std::string& text, const Controller& engine, Variable variable) {
    const std::vector<Triangle>& terms = terms_of(engine, variable);
    for (std::size_t index = 0; index < terms.size(); ++index) {
        text.append("  term: ")
            .append(term_at(variable, index))
            .append(" Triangle ")
            .append(number_text(terms[index].left_foot) + " ")
            .append(number_text(terms[index].peak) + " ")
            .append(number_text(terms[index].right_foot) + "\n");
    }
}

void append_fll_variable(std::string& text, const Controller& engine,
                         Variable variable) {
    // Decides the keyword and which settings follow. lock-range is true only for an input under
    // --clamp; the output always has it false.
    const bool output = variable == conclusion;
    text.append(output ? "OutputVariable: " : "InputVariable: ")
        .append(variable_name(variable))
        .append("\n  enabled: true\n  range: ")
        .append(range_of(engine, variable, " "))
        .append(!output && engine.clamp ? "\n  lock-range: true\n"
                                        : "\n  lock-range: false\n");
    // The default is written even when it is NaN, unlike in FCL. lock-previous is false so that
    // fuzzylite answers with this default where no rule fires, and not with its previous output.
    if (output) {
        text.append("  aggregation: Maximum\n  defuzzifier: Centroid " +
                    std::to_string(engine.resolution) + "\n  default: " +
                    number_text(engine.default_value) + "\n  lock-previous: false\n");
    }
    append_fll_terms(text, engine, variable);
}

std::string fll_text(const Engine_Source& source) {
    const Controller& engine = source.controller;
    std::string text = "Engine: " + std::string(engine_name) + "\n";
    for (const Variable input : premises) {
        append_fll_variable(text, engine, input);
    }
    append_fll_variable(text, engine, conclusion);
    // FLL has a place for a disjunction, so one is named, though rule_sentence joins premises with
    // "and" alone.
    text.append("RuleBlock: rules\n  enabled: true\n  conjunction: Minimum\n"
                "  disjunction: Maximum\n  implication: Minimum\n"
                "  activation: General\n");
    for (const Rule& rule : engine.rules) {
        text.append("  rule: ").append(rule_sentence(rule)).append("\n");
    }
    return text;
}

// FCL: terms as the standard's point lists. ACCU stands in DEFUZZIFY, where
// fuzzylite reads it (it refuses it in RULEBLOCK).

void append_fcl_terms(std::string& text, const Controller& engine, Variable variable) {
    const std::vector<Triangle>& terms = terms_of(engine, variable);
    // Memberships are real literals too, so they go through the same function as the peaks and
    // feet.
    const std::string zero = fcl_number_text(0.0);
    const std::string one = fcl_number_text(1.0);
    // A triangle with its peak at 1 and feet at 0 and 2 becomes the points (0.0, 0.0) (1.0, 1.0)
    // (2.0, 0.0).
    for (std::size_t index = 0; index < terms.size(); ++index) {
        text.append("    TERM ")
            .append(term_at(variable, index))
            .append(" := (" + fcl_number_text(terms[index].left_foot) + ", " + zero)
            .append(") (" + fcl_number_text(terms[index].peak) + ", " + one)
            .append(") (" + fcl_number_text(terms[index].right_foot) + ", " + zero)
            .append(");\n");
    }
}

// Declares the variables that the FUZZIFY and DEFUZZIFY blocks then name; both sides use
// variable_name, so the names agree.
void append_fcl_declarations(std::string& text) {
    text.append("VAR_INPUT\n");
    for (const Variable input : premises) {
        text.append("    ").append(variable_name(input)).append(" : REAL;\n");
    }
    text.append("END_VAR\n\nVAR_OUTPUT\n    ")
        .append(variable_name(conclusion))
        .append(" : REAL;\nEND_VAR\n\n");
}

std::string fcl_text(const Engine_Source& source) {
    const Controller& engine = source.controller;
    std::string text = "FUNCTION_BLOCK " + std::string(engine_name) + "\n\n";
    append_fcl_declarations(text);
    for (const Variable input : premises) {
        text.append("FUZZIFY ").append(variable_name(input)).append("\n");
        append_fcl_terms(text, engine, input);
        text.append("END_FUZZIFY\n\n");
    }
    text.append("DEFUZZIFY ").append(variable_name(conclusion)).append("\n");
    append_fcl_terms(text, engine, conclusion);
    text.append("    ACCU : MAX;\n    METHOD : COG;\n");
    // Without DEFAULT a reader answers NaN where no rule fires, as the
    // controller does.
    if (!std::isnan(engine.default_value)) {
        text.append("    DEFAULT := " + fcl_number_text(engine.default_value) + ";\n");
    }
    // The ends are the first and last peaks of the conclusion, written with decimal points as the
    // terms are.
    text.append("    RANGE := (")
        .append(range_of(engine, conclusion, " .. ", fcl_number_text))
        .append(");\nEND_DEFUZZIFY\n\nRULEBLOCK rules\n    AND : MIN;\n"
                "    ACT : MIN;\n");
    // Rules are numbered from 1 by their place in the engine, whatever number they had when read.
    for (std::size_t index = 0; index < engine.rules.size(); ++index) {
        text.append("    RULE " + std::to_string(index + 1) + " : ")
            .append(rule_sentence(engine.rules[index]))
            .append(";\n");
    }
    return text.append("END_RULEBLOCK\n\nEND_FUNCTION_BLOCK\n");
}

// FIS: variables and terms by their places from 1.

void append_fis_variable(std::string& text, const Controller& engine, Variable variable,
                         const std::string& section) {
    const std::vector<Triangle>& terms = terms_of(engine, variable);
    // NumMFs has to equal the number of MF lines below, so both come from the same vector.
    text.append("\n[" + section + "]\nName='")
        .append(variable_name(variable))
        .append("'\nRange=[")
        .append(range_of(engine, variable, " "))
        .append("]\nNumMFs=" + std::to_string(terms.size()) + "\n");
    for (std::size_t index = 0; index < terms.size(); ++index) {
        // Places run from 1 in menu order, and fis_rule refers to terms by these numbers. The
        // three numbers of trimf are left foot, peak and right foot.
        text.append("MF" + std::to_string(index + 1) + "='")
            .append(term_at(variable, index))
            .append("':'trimf',[" + number_text(terms[index].left_foot) + " ")
            .append(number_text(terms[index].peak) + " ")
            .append(number_text(terms[index].right_foot) + "]\n");
    }
}

std::string fis_rule(const Rule& rule) {
    // FIS counts a variable's terms from 1.
    const auto place = [&](Variable variable) {
        return std::to_string(rule.term(variable) + 1);
    };
    std::string line;
    for (const Variable input : premises) {
        line.append(line.empty() ? "" : " ").append(place(input));
    }
    // After the conclusion come the rule's weight in brackets and its connective, where 1 means
    // "and". Premises at terms 0, 2, 1 and 3 with conclusion 1 give "1 3 2 4, 2 (1) : 1".
    return line.append(", " + place(conclusion) + " (1) : 1\n");
}

std::string fis_text(const Engine_Source& source) {
    const Controller& engine = source.controller;
    const auto& inputs = premises;
    // The counts in this section must match the sections and rule lines that follow, so they are
    // taken from the vectors the loops below run over.
    std::string text =
        "[System]\nName='" + std::string(engine_name) +
        "'\nType='mamdani'\nVersion=2.0\nNumInputs=" + std::to_string(inputs.size()) +
        "\nNumOutputs=1\nNumRules=" + std::to_string(engine.rules.size()) +
        "\nAndMethod='min'\nOrMethod='max'\nImpMethod='min'\n"
        "AggMethod='max'\nDefuzzMethod='centroid'\n";
    for (std::size_t index = 0; index < inputs.size(); ++index) {
        append_fis_variable(text, engine, inputs[index],
                            "Input" + std::to_string(index + 1));
    }
    // One conclusion means one output, which is why this name and NumOutputs are fixed.
    append_fis_variable(text, engine, conclusion, "Output1");
    text.append("\n[Rules]\n");
    for (const Rule& rule : engine.rules) {
        text.append(fis_rule(rule));
    }
    return text;
}

// The three flags of a row are holds_clamp, holds_default and holds_name, in that order: FCL takes
// --default but neither --clamp nor --name. The order of rows matters as well, since the first is
// the format used when nothing chooses another.
constexpr Engine_Format engine_format_rows[] = {
    {"fll", "fuzzylite's FLL", "fll", {fll_text, true, true, false}},
    // IEC 61131-7 has DEFAULT, but nothing that holds an input to its range.
    {"fcl", "IEC 61131-7 FCL", "fcl", {fcl_text, false, true, false}},
    {"fis", "the FIS of MATLAB and GNU Octave", "fis", {fis_text, false, false, false}},
    // The header is C and C++ alike, so it takes the endings of both.
    {"c", "a C header", "h hh hpp hxx", {c_header_text, true, true, true}},
};

} // namespace

// The extern declaration in the header gives this constant external linkage; without it, other
// sources could not reach it.
const Format_Table<Engine_Format> engine_formats{engine_format_rows};

// Puts ".0" before the exponent, or at the end where there is none: "3" becomes "3.0", "1e+09"
// becomes "1.0e+09", and "2.5" stays. The value must be finite, which is why fcl_text leaves out a
// NaN default before calling.
std::string fcl_number_text(double value) {
    std::string text = number_text(value);
    if (text.find('.') == std::string::npos) {
        const std::size_t exponent = text.find('e');
        text.insert(exponent == std::string::npos ? text.size() : exponent, ".0");
    }
    return text;
}
