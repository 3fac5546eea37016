/*
 * Registers the component types of the menus in one place: the controller, the list rows, the
 * lists that hold them, and helpers such as the saving screen and the adverts. Each type describes
 * its own fields and methods in its Register.
 */
#include "ui/MenuComponents.h"

#include "ui/AdController.h"
#include "ui/DontDestroy.h"
#include "ui/GraphicsQualityButton.h"
#include "ui/HouseAdvert.h"
#include "ui/LevelItemRowPlay.h"
#include "ui/LevelItemRowView.h"
#include "ui/LevelSelectItemRow.h"
#include "ui/MainCameraController.h"
#include "ui/MenuController.h"
#include "ui/PopulatePlayLevels.h"
#include "ui/PopulateSelectLevels.h"
#include "ui/PopulateViewLevels.h"
#include "ui/SaveScrollValue.h"
#include "ui/SavingWaitScreen.h"

namespace Orbvale {

void RegisterMenuComponents(Engine::ComponentRegistry& registry) {
    MenuController::Register(registry);
    // Row types belong here as well as the lists: PopulateLevels::AddRow looks for a row component
    // on the instantiated template and throws when it finds none.
    LevelItemRowPlay::Register(registry);
    LevelItemRowView::Register(registry);
    LevelSelectItemRow::Register(registry);
    PopulatePlayLevels::Register(registry);
    PopulateViewLevels::Register(registry);
    PopulateSelectLevels::Register(registry);
    SaveScrollValue::Register(registry);
    SavingWaitScreen::Register(registry);
    DontDestroy::Register(registry);
    MainCameraController::Register(registry);
    AdController::Register(registry);
    HouseAdvert::Register(registry);
    GraphicsQualityButton::Register(registry);
}

}  // namespace Orbvale
