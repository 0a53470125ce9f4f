/*
 * Walks the arguments once, from left to right, and sorts them into options, each an index into
 * the caller's table with its value, and operands. ScanLong and ScanShortGroup share the position
 * i with the main loop and advance it when they take the next argument as a value. The first error
 * stops the scan, and what was found before it stays in the result, so a caller has to look at
 * error first.
 */
#include "app/cli/OptionScanner.h"

#include <optional>

#include "app/cli/NameQuoting.h"

namespace korvanix::cli {
namespace {

std::string LongName(const OptionDefinition& definition) {
    return std::string("--") + definition.longName;
}

std::string NeedsValue(const std::string& shown) {
    return "option " + SingleQuoted(shown) + " needs a value";
}

// The option a long name (without "--") stands for: the one of that name,
// else the only one it begins; error says why there is none.
std::optional<std::size_t> FindLong(const std::string& name, const std::string& argument,
                                    std::span<const OptionDefinition> table, std::string& error) {
    std::vector<std::size_t> candidates;
    for (std::size_t i = 0; i < table.size(); ++i) {
        const std::string longName = table[i].longName;
        // An exact name wins at once, even when earlier entries were collected as candidates: with
        // "size-all" before "size" in a table, "size" is not ambiguous.
        if (longName == name)
            return i;
        // An argument such as "--=5" has an empty name, which would be a prefix of every option;
        // it is reported as unknown instead.
        if (!name.empty() && longName.rfind(name, 0) == 0)
            candidates.push_back(i);
    }
    if (candidates.size() == 1)
        return candidates.front();
    if (candidates.empty()) {
        error = "unknown option " + SingleQuoted(argument);
        return std::nullopt;
    }
    error = "ambiguous option " + SingleQuoted("--" + name) + " (";
    for (std::size_t k = 0; k < candidates.size(); ++k) {
        // Separators for the list: two candidates read "--a or --b", three read "--a, --b or --c".
        error += k == 0 ? "" : k + 1 == candidates.size() ? " or " : ", ";
        error += LongName(table[candidates[k]]);
    }
    error += ")";
    return std::nullopt;
}

// Scans the long option at arguments[i], and its value; moves i past the
// value when that is the next argument.
bool ScanLong(const std::vector<std::string>& arguments, std::size_t& i, std::span<const OptionDefinition> table,
              ScannedArguments& result) {
    const std::string& argument = arguments[i];
    const std::size_t equals = argument.find('=');
    // For "--size=48" the equals sign is at 6, so 4 characters from position 2 give "size".
    // Without one, the rest of the argument is the name.
    const std::string name = argument.substr(2, equals == std::string::npos ? std::string::npos : equals - 2);
    const std::optional<std::size_t> index = FindLong(name, argument, table, result.error);
    if (!index)
        return false;
    const OptionDefinition& definition = table[*index];
    FoundOption found{*index, {}};
    if (!definition.takesValue && equals != std::string::npos) {
        result.error = "option " + SingleQuoted(LongName(definition)) + " takes no value";
        return false;
    }
    if (definition.takesValue) {
        if (equals != std::string::npos) {
            // "--size=" counts as giving a value, the empty one; judging it is left to the caller.
            found.value = argument.substr(equals + 1);
        } else if (i + 1 < arguments.size()) {
            // The next argument is taken whatever it looks like, even when it begins with a dash.
            found.value = arguments[++i];
        } else {
            result.error = NeedsValue(LongName(definition));
            return false;
        }
    }
    result.options.push_back(std::move(found));
    return true;
}

// Scans the short options grouped in arguments[i]; the first that takes a
// value takes the rest of the argument, or else the next argument.
bool ScanShortGroup(const std::vector<std::string>& arguments, std::size_t& i, std::span<const OptionDefinition> table,
                    ScannedArguments& result) {
    const std::string& argument = arguments[i];
    // In "-vs48", where v takes no value and s does, k = 1 records v, then k = 2 records s with
    // the value "48" and ends the group.
    for (std::size_t k = 1; k < argument.size(); ++k) {
        const std::string shown = {'-', argument[k]};
        std::size_t index = 0;
        // Entries with only a long name are passed over, so their '\0' is not matched as a letter.
        while (index < table.size() && (table[index].shortName == '\0' || table[index].shortName != argument[k]))
            ++index;
        if (index == table.size()) {
            result.error = "unknown option " + SingleQuoted(shown);
            return false;
        }
        if (!table[index].takesValue) {
            result.options.push_back({index, {}});
            continue;
        }
        if (k + 1 < argument.size()) {
            result.options.push_back({index, argument.substr(k + 1)});
        } else if (i + 1 < arguments.size()) {
            result.options.push_back({index, arguments[++i]});
        } else {
            result.error = NeedsValue(shown);
            return false;
        }
        return true;
    }
    return true;
}

}  // namespace

ScannedArguments ScanOptions(const std::vector<std::string>& arguments, std::span<const OptionDefinition> table,
                             OperandOrder order) {
    ScannedArguments result;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // A lone "-" is an operand, and so is an empty argument; this also ensures that
        // argument[1] exists further down.
        const bool operand = argument.size() < 2 || argument[0] != '-';
        if (argument == "--" || (operand && order == OperandOrder::EndOptions)) {
            // Everything left is copied unexamined. The "--" itself is skipped (+ 1), while an
            // operand that ends the options is kept (+ 0).
            result.operands.insert(result.operands.end(), arguments.begin() + std::ptrdiff_t(i + (operand ? 0 : 1)),
                                   arguments.end());
            break;
        }
        if (operand) {
            result.operands.push_back(argument);
            continue;
        }
        const bool scanned =
            argument[1] == '-' ? ScanLong(arguments, i, table, result) : ScanShortGroup(arguments, i, table, result);
        if (!scanned)
            break;
    }
    return result;
}

}  // namespace korvanix::cli
