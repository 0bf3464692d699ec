#include <algorithm>
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "standin/com/Failure.h"
#include "tools/host/Commands.h"
#include "tools/host/TagNames.h"
#include "tools/host/Text.h"

namespace host {
namespace {

/// The order of the catalogue, except that the fields of one element of a list stay together.
auto positionOf(std::uint32_t tag) {
    const auto entry = entryFor(tag);
    auto head = entry;
    while (head != kTagNames.end() && head->name.find('[') != std::string::npos) --head;
    return std::tuple(head, tag & kIndexBits, entry);
}

}  // namespace

void printProperties(const Expert& expert, const std::wstring& name, std::ostream& out) {
    const Properties values = expert.read(expert.find(name)).values();
    Tags tags;
    for (const auto& [tag, value] : values) tags.push_back(tag);
    std::ranges::stable_sort(tags, {}, positionOf);

    std::vector<Row> rows{{L"PROPERTY", L"TAG", L"VALUE"}};
    for (const std::uint32_t tag : tags) {
        rows.push_back(
            {widen(nameOfTag(tag)), widen(standin::com::toHex(tag)), widen(describe(values.at(tag)))});
    }
    printTable(rows, out);
}

}  // namespace host
