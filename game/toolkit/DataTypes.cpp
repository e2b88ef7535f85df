/*
 * Does the string work behind the header's field walks: field names become object names, type
 * names become short readable ones, and raw type text becomes a qualified name. Both sides of the
 * nesting test go through QualifiedName, so IsNestedName compares like with like. Nothing here
 * keeps state.
 */
#include "toolkit/DataTypes.h"

#include "Log.h"

#include <cctype>

namespace ec {

namespace {
void ReplaceAll(std::string& text, std::string_view part, std::string_view with) {
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + with.size()))
        text.replace(at, part.size(), with);
}

// The position of the last "::" outside template arguments, or npos.
size_t LastScope(std::string_view name) {
    // Depth counts open angle brackets: in "A<x::Y>::B" the "::" before Y is passed over and the
    // one before B is returned.
    int depth = 0;
    size_t last = std::string_view::npos;
    for (size_t i = 0; i + 1 < name.size(); ++i) {
        if (name[i] == '<')
            ++depth;
        else if (name[i] == '>')
            --depth;
        else if (depth == 0 && name[i] == ':' && name[i + 1] == ':')
            last = i;
    }
    return last;
}
} // namespace

std::string DataTypes::ObjectNameForField(std::string_view fieldName, std::string_view forListOnly) {
    // One left-to-right pass, as a text replace does: "m_item_name" loses both of its "m_".
    std::string name;
    for (size_t i = 0; i < fieldName.size();) {
        if (fieldName.compare(i, 2, "m_") == 0) {
            i += 2;
            continue;
        }
        name += fieldName[i++];
    }
    name += forListOnly;
    // Runs after the suffix is appended and drops a single underscore; the field "m_" without a
    // suffix leaves an empty name, hence the checks.
    if (!name.empty() && name.front() == '_')
        name.erase(0, 1);
    if (!name.empty())
        name.front() = static_cast<char>(std::toupper(static_cast<unsigned char>(name.front())));
    return name;
}

std::string DataTypes::Readable(std::string_view typeName) {
    std::string text(typeName);
    if (text.starts_with("basic_string<char"))
        return "string";
    ReplaceAll(text, "std::__cxx11::basic_string<char>", "string");
    // Must happen before the loop below, which takes brackets and spaces as word ends and would
    // leave this text standing.
    ReplaceAll(text, "(anonymous namespace)::", "");
    // Drop every scope qualifier inside template arguments too: "vector<ec::test::Row>" -> "vector<Row>".
    std::string out;
    size_t wordStart = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == ':' && i + 1 < text.size() && text[i + 1] == ':') {
            // Cuts back to the start of the current word: at the "::" of "vector<ec::Row>", out
            // shrinks from "vector<ec" to "vector<".
            out.resize(wordStart);
            ++i;
            continue;
        }
        out += c;
        bool partOfName = std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '{' || c == '}';
        if (!partOfName)
            wordStart = out.size();
    }
    return out;
}

std::string DataTypes::QualifiedName(std::string_view prettyFunction) {
    size_t start = prettyFunction.find("T = ");
    if (start == std::string_view::npos)
        return std::string(prettyFunction);
    start += 4;
    size_t end = prettyFunction.find_first_of(";]", start);
    return std::string(prettyFunction.substr(start, end - start));
}

bool DataTypes::IsNestedName(std::string_view inner, std::string_view outer) {
    // "ec::Outer::Inner" is cut to "ec::Outer" and matches that outer class; a type one level
    // deeper does not match.
    size_t scope = LastScope(inner);
    return scope != std::string_view::npos && inner.substr(0, scope) == outer;
}

void DataTypes::Line(std::string_view text) {
    Log::Info(text);
}

const char* DataTypes::IgnoredSuffix(Pass pass) {
    switch (pass) {
    case Pass::Save:
        return " IgnoredSave";
    case Pass::Rename:
        return " IgnoredRename";
    default:
        return " IgnoredLoad";
    }
}

} // namespace ec
