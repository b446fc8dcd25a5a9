/*
 * Adds no behaviour to the base cache; construction passes both arguments on.
 */
#include "game/shell/GameResourceManager.h"

namespace Mivo {

GameResourceManager::GameResourceManager(MivoAppBase* app, ResourceHost* host) : ResourceManager(app, host) {}

GameResourceManager::~GameResourceManager() = default;

} // namespace Mivo
