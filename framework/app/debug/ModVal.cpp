/*
 * Links the call sites of the M macro to the process-wide ModValTable, which does the actual work.
 */
#include "framework/app/debug/ModVal.h"

#include "framework/app/debug/ModValTable.h"

namespace Mivo {

ModValSite::ModValSite(const char* tag)
    : mTag(tag)
{
    ModValTable::Global().AddTag(tag);
}

void ModValSite::Register()
{
    mRecord = ModValTable::Global().Register(mTag);
}

bool ReparseModValues()
{
    return ModValTable::Global().Reparse();
}

} // namespace Mivo
