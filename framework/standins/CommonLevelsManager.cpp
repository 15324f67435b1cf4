/*
 * Registers the manager and exposes only its locations settings to content; SetCurrentLevel
 * supplies the rest.
 */
#include "framework/standins/CommonLevelsManager.h"

ENGINE_REGISTER(CommonLevelsManager);

void CommonLevelsManager::DeclareFields(engine::FieldList<CommonLevelsManager>& fields) {
    fields.Add("_currentLocationsSettings", &CommonLevelsManager::_currentLocationsSettings);
}
