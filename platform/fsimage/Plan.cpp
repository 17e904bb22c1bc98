#include "platform/fsimage/Plan.h"

#include <algorithm>
#include <functional>

namespace fsimage {

uint64_t BlockAllocator::allocate(uint64_t blocks)
{
    if (blocks == 0)
        return next_;
    for (bool moved = true; moved;) {
        moved = false;
        for (uint64_t kept : reserved_) {
            if (kept >= next_ && kept < next_ + blocks) {
                next_ = kept + 1;
                moved = true;
            }
        }
    }
    const uint64_t start = next_;
    next_ += blocks;
    return start;
}

namespace {

bool byNode(const std::pair<const Node *, uint32_t> &a, const std::pair<const Node *, uint32_t> &b)
{
    return std::less<const Node *>()(a.first, b.first);
}

} // namespace

void Placements::seal()
{
    std::sort(placed_.begin(), placed_.end(), byNode);
    placed_.shrink_to_fit();
}

std::vector<Extent> Placements::extentsOf(const Node &file) const
{
    if (file.imported())
        return file.mediumExtents;
    if (file.size == 0)
        return {};
    const auto it = std::lower_bound(placed_.begin(), placed_.end(), std::pair{&file, uint32_t(0)}, byNode);
    return {Extent{it != placed_.end() && it->first == &file ? it->second : 0, file.size}};
}

std::vector<Extent> splitExtents(const std::vector<Extent> &extents, uint64_t maxExtent)
{
    std::vector<Extent> out;
    for (const Extent &x : extents) {
        uint64_t lba = x.lba, left = x.length;
        while (left > maxExtent) {
            out.push_back({uint32_t(lba), maxExtent});
            lba += maxExtent / BlockSize;
            left -= maxExtent;
        }
        out.push_back({uint32_t(lba), left});
    }
    return out;
}

std::vector<const Node *> walk(const Node &root)
{
    std::vector<const Node *> order;
    std::vector<const Node *> stack{&root};
    while (!stack.empty()) {
        const Node *node = stack.back();
        stack.pop_back();
        order.push_back(node);
        for (auto it = node->children.rbegin(); it != node->children.rend(); ++it)
            stack.push_back(it->get());
    }
    return order;
}

} // namespace fsimage
