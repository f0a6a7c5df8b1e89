/*
 * Answers icon lookups from one constant list of name and code point pairs. Both public functions
 * read that list: one scans it for a name and yields the number beside it, the other copies out
 * the names in list order. Nothing alters the list once it is built.
 */
#include "engine/render/gl/Icons.h"

#include <utility>

namespace eng::Icons {
namespace {

// Code points of Font Awesome 4.7 (the fonts-font-awesome package).
const std::vector<std::pair<std::string, uint32_t>>& Table() {
    // Built on the first call, so a lookup made during static initialisation still finds it
    // filled. Names may share a code, so a code can't be turned back into one name: 0xf1b0 belongs
    // to both "paw" and "shirt".
    static const std::vector<std::pair<std::string, uint32_t>> table = {
        {"home", 0xf015},        {"undo", 0xf0e2},          {"reset", 0xf021},
        {"refresh", 0xf021},     {"repeat", 0xf01e},        {"film", 0xf008},
        {"video", 0xf03d},       {"paw", 0xf1b0},           {"shirt", 0xf1b0},
        {"music", 0xf001},       {"volume", 0xf028},        {"volume-up", 0xf028},
        {"volume-off", 0xf026},  {"volume-down", 0xf027},   {"mobile", 0xf10b},
        {"vibrate", 0xf10b},     {"star", 0xf005},          {"star-o", 0xf006},
        {"shield", 0xf132},      {"privacy", 0xf132},       {"arrow-left", 0xf060},
        {"arrow-right", 0xf061}, {"arrow-up", 0xf062},      {"arrow-down", 0xf063},
        {"arrow", 0xf061},       {"chevron-left", 0xf053},  {"chevron-right", 0xf054},
        {"back", 0xf060},        {"gift", 0xf06b},          {"gem", 0xf219},
        {"diamond", 0xf219},     {"play", 0xf04b},          {"pause", 0xf04c},
        {"forward", 0xf04e},     {"skip", 0xf051},          {"step-forward", 0xf051},
        {"check", 0xf00c},       {"close", 0xf00d},         {"times", 0xf00d},
        {"lock", 0xf023},        {"unlock", 0xf09c},        {"heart", 0xf004},
        {"trophy", 0xf091},      {"share", 0xf1e0},         {"cog", 0xf013},
        {"settings", 0xf013},    {"info", 0xf129},          {"question", 0xf128},
        {"thumbs-up", 0xf164},   {"shopping-cart", 0xf07a}, {"bolt", 0xf0e7},
        {"circle", 0xf111},      {"hand", 0xf25a},          {"ban", 0xf05e},
        {"clock", 0xf017},       {"calendar", 0xf073},      {"th", 0xf00a},
        {"th-large", 0xf009},
    };
    return table;
}

}  // namespace

// Scans from the top for an exact, case-sensitive match: "arrow" gives 0xf061, "Arrow" gives 0.
uint32_t Codepoint(const std::string& name) {
    for (const auto& [key, code] : Table())
        if (key == name) return code;
    // No entry has code 0, so it can't be mistaken for an icon.
    return 0;
}

std::vector<std::string> Names() {
    std::vector<std::string> out;
    for (const auto& [key, code] : Table()) out.push_back(key);
    return out;
}

}  // namespace eng::Icons
