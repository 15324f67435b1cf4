/*
 * Maps one running index onto the tutorial list followed by the endlessly repeating main list.
 */
#include "framework/standins/CommonLocationsSettings.h"

ENGINE_REGISTER(CommonLocationsSettings);

void CommonLocationsSettings::DeclareFields(engine::FieldList<CommonLocationsSettings>& fields) {
    fields.Add("_tutorialLocationInfos", &CommonLocationsSettings::_tutorialLocationInfos)
        .Add("_locationInfos", &CommonLocationsSettings::_locationInfos);
}

const CommonLocationInfo* CommonLocationsSettings::LocationByIndex(int index) const {
    if (index < 0) return nullptr;
    const auto position = static_cast<std::size_t>(index);
    if (position < _tutorialLocationInfos.size()) return &_tutorialLocationInfos[position];
    // Keeps the modulo below from dividing by zero.
    if (_locationInfos.empty()) return nullptr;
    // With 2 tutorial and 3 main locations, index 6 gives (6 - 2) % 3 = 1, the second main
    // location.
    return &_locationInfos[(position - _tutorialLocationInfos.size()) % _locationInfos.size()];
}
