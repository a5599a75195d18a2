// TreeList: a list of entries that may hold children, shown as rows with their branches
// expanded or collapsed. Top-level entries use the header look and deeper ones the regular look,
// decided by depth alone; a tap on a branch's accessory opens or closes it without selecting.
#pragma once

#include "engine/ui/List.h"

#include <optional>
#include <set>

namespace engine {

struct TreeEntry {
    std::string text;
    std::vector<TreeEntry> children;
    std::any value;
};

// Where an entry lies: one index per level from the top ({2} a top-level entry, {2, 0} its first child).
using TreeLocation = std::vector<std::size_t>;

class TreeList : public List {
public:
    TreeList(UiContext& ui, float width, float height, std::string styleName = {});

    void setEntries(std::vector<TreeEntry> entries);
    [[nodiscard]] const std::vector<TreeEntry>& entries() const { return _entries; }
    [[nodiscard]] const TreeEntry* entryAt(const TreeLocation& location) const;

    [[nodiscard]] bool isExpanded(const TreeLocation& branch) const { return _expanded.contains(branch); }
    void setExpanded(const TreeLocation& branch, bool expanded);
    void toggleExpanded(const TreeLocation& branch) { setExpanded(branch, !isExpanded(branch)); }

    [[nodiscard]] const std::optional<TreeLocation>& selectedLocation() const { return _selectedLocation; }
    void setSelectedLocation(std::optional<TreeLocation> location, ChangeCause cause = ChangeCause::Code);
    std::function<void(const std::optional<TreeLocation>&, ChangeCause)> onSelect;

    // Opens the branches above it and brings the entry to the top of the view.
    void scrollToLocation(const TreeLocation& location, Seconds duration = Seconds{0});
    // The row that shows the entry while it is visible.
    [[nodiscard]] std::optional<std::size_t> rowOf(const TreeLocation& location) const;

    [[nodiscard]] std::string describe() const override { return "TreeList"; }

protected:
    void rowTapped(std::size_t index, Node& hit) override;

private:
    void rebuildRows();
    void appendRows(const std::vector<TreeEntry>& level, TreeLocation& location,
                    std::vector<ListItem>& rows) const;

    std::vector<TreeEntry> _entries;
    std::set<TreeLocation> _expanded;
    std::optional<TreeLocation> _selectedLocation;
};

// The row of a tree entry, as a list item's value.
struct TreeRow {
    TreeLocation location;
    bool isBranch = false;
    bool isExpanded = false;
};

} // namespace engine
