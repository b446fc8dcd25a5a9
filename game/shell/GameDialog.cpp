/*
 * Builds on the framework dialog with null pictures, empty texts and a zero last argument.
 */
#include "game/shell/GameDialog.h"

namespace Mivo {

GameDialog::GameDialog(int dialogId, bool isModal)
    : Dialog(nullptr, nullptr, dialogId, isModal, std::wstring(), std::wstring(), std::wstring(), 0)
{
}

GameDialog::~GameDialog() = default;

} // namespace Mivo
