#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "tools/host/Commands.h"
#include "tools/host/TagNames.h"
#include "tools/host/Text.h"

namespace host {
namespace {

constexpr std::int32_t kNoSlot = -1;
constexpr std::int32_t kAbsent = 0;

struct Node {
    Bag item;
    std::int32_t slot;
    std::wstring name;
    std::vector<Node*> children = {};
    bool listed = false;
};

std::wstring textOf(const Bag& item, std::uint32_t tag) {
    return item.find<std::wstring>(tag).value_or(L"");
}

std::wstring stateOf(const Bag& item) {
    if (item.find<bool>(tag("IsSimulated")) == true) return L"simulated";
    return item.find<std::int32_t>(tag("Presence")) == kAbsent ? L"absent" : L"";
}

/// Hangs each node under its carrier, and returns those that have none among the items.
std::vector<Node*> link(std::vector<Node>& nodes) {
    std::map<std::wstring, Node*> carriers;
    for (Node& node : nodes) {
        // An accessory names the identifier of its device, whatever that device offers as a carrier.
        carriers.emplace(textOf(node.item, tag("ItemId")), &node);
        carriers.emplace(textOf(node.item, tag("CarrierName")), &node);
    }
    carriers.erase(L"");

    std::vector<Node*> roots;
    for (Node& node : nodes) {
        const auto carrier = carriers.find(textOf(node.item, tag("ParentName")));
        (carrier == carriers.end() ? roots : carrier->second->children).push_back(&node);
    }
    return roots;
}

void list(Node& node, std::size_t depth, std::vector<Row>& rows) {
    if (std::exchange(node.listed, true)) return;

    std::wstring slot = node.slot == kNoSlot ? L"" : std::to_wstring(node.slot);
    // A PXI chassis is no item, so it is named with the slot.
    const std::wstring chassis = depth == 0 ? textOf(node.item, tag("ParentName")) : L"";
    if (!chassis.empty() && !slot.empty()) slot = chassis + L'/' + slot;
    rows.push_back({std::wstring(2 * depth, L' ') + node.name, textOf(node.item, tag("ProductName")),
                    textOf(node.item, tag("SerialNumber")), slot, stateOf(node.item)});

    std::ranges::stable_sort(node.children, {}, &Node::slot);
    for (Node* child : node.children) list(*child, depth + 1, rows);
}

}  // namespace

void printTree(const Expert& expert, std::ostream& out) {
    std::vector<Node> nodes;
    for (const Bag& item : expert.allProperties().orThrow()) {
        nodes.push_back(
            {item, item.find<std::int32_t>(tag("Slot")).value_or(kNoSlot), textOf(item, tag("Name"))});
    }
    std::ranges::stable_sort(nodes, {}, &Node::name);

    std::vector<Row> rows{{L"NAME", L"PRODUCT", L"SERIAL", L"SLOT", L"STATE"}};
    for (Node* root : link(nodes)) list(*root, 0, rows);
    // Items that are connected in a circle hang under no root.
    for (Node& node : nodes) list(node, 0, rows);
    printTable(rows, out);
}

}  // namespace host
