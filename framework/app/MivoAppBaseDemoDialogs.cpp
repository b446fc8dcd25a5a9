// The playback dialogs "Jump To Time" and "Marker List".
#include "framework/app/MivoAppBase.h"

namespace Mivo {

void MivoAppBase::ShowJumpToTimeDialog() {}

void MivoAppBase::ShowMarkerListDialog() {}

} // namespace Mivo
