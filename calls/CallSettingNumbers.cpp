/*
 * Keeps the forwarding numbers in memory and in the settings table, one row per slot.
 */
#include "CallSettingNumbers.h"

#include "CQDBManager.h"

namespace {

constexpr const char *kGroup = "USERDATA";

std::string SlotName(int slot)
{
    // Slots count from 0 and names from 1: slot 9 is MyTransNo_10.
    return "MyTransNo_" + std::to_string(slot + 1);
}

} // namespace

void CCallSettingNumbers::Load(CQDBManager &db, const std::string &user)
{
    for (int slot = 0; slot < kRegisteredForwardSlots; ++slot) {
        std::string value;
        // A failed read empties the slot, so no number of an earlier load remains.
        if (db.SysConfig_Get(user, kGroup, SlotName(slot), value) != DBRET_OK)
            value.clear();
        m_numbers[static_cast<std::size_t>(slot)] = value;
    }
}

bool CCallSettingNumbers::Store(CQDBManager &db, const std::string &user, int slot, const std::string &digits)
{
    // at() throws for a slot out of range, before the database is touched.
    m_numbers.at(static_cast<std::size_t>(slot)) = digits;
    return db.SysConfig_Set(user, kGroup, SlotName(slot), digits) == DBRET_OK;
}
