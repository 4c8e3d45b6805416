#include "cid_window_stack.h"

#include <algorithm>

namespace {

void ToTop(std::vector<uint64_t> &order, uint64_t id)
{
    std::erase(order, id);
    order.push_back(id);
}

} // namespace

void CidWindowStack::Place(uint64_t id, CidPoint at, CidSize size)
{
    m_wanted[id] = {at, size};
    ToTop(m_wantedOrder, id);
    m_bChanged = true;
}

void CidWindowStack::Raise(uint64_t id)
{
    if (!m_wanted.contains(id))
        return;
    // Already the top one: asking again changes nothing.
    if (!m_wantedOrder.empty() && m_wantedOrder.back() == id)
        return;
    ToTop(m_wantedOrder, id);
    m_bChanged = true;
}

void CidWindowStack::Remove(uint64_t id)
{
    m_wanted.erase(id);
    m_applied.erase(id);
    std::erase(m_wantedOrder, id);
    std::erase(m_appliedOrder, id);
}

CidPoint CidWindowStack::PositionOf(uint64_t id) const
{
    const auto it = m_wanted.find(id);
    return it == m_wanted.end() ? CidPoint{} : it->second.at;
}

CidWindowStack::Plan CidWindowStack::TakePlan(const std::vector<uint64_t> *onTop)
{
    Plan plan;
    m_bChanged = false;
    for (const auto &[id, place] : m_wanted) {
        const auto applied = m_applied.find(id);
        if (applied == m_applied.end())
            plan.moves.push_back({id, place.at, place.size, true});
        else if (!(applied->second == place))
            plan.moves.push_back({id, place.at, place.size, false});
    }
    // Raising a window puts it above all the others, so the windows left
    // alone keep their order below the raised ones. The most that can stay
    // is the longest bottom run of the wanted order that already stands in
    // that order among the windows; everything above it is raised in turn.
    size_t kept = 0;
    for (const uint64_t id : onTop ? *onTop : m_appliedOrder)
        if (kept < m_wantedOrder.size() && m_wantedOrder[kept] == id)
            ++kept;
    plan.raises.assign(m_wantedOrder.begin() + static_cast<std::ptrdiff_t>(kept), m_wantedOrder.end());
    m_applied = m_wanted;
    m_appliedOrder = m_wantedOrder;
    return plan;
}
