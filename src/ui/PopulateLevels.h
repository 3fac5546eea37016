#pragma once

#include "data/LevelItemData.h"
#include "engine/core/Component.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Prefab.h"
#include "engine/core/Scene.h"

#include <string>

namespace Orbvale {

class LevelItemRow;

// A level list: fills itself with rows made from a template, one per catalogue level that the
// kind of list shows, when its objects are created. The rows become children of this object
// (the content of a scroll view, which lays them out).
class PopulateLevels : public Engine::Component {
public:
    Engine::Prefab levelTemplate;
    // The atlas whose sprites, named by scene name, are the levels' pictures.
    std::string levelSpriteAtlas;

    void Awake() override { Populate(); }

protected:
    virtual void Populate() = 0;

    // A new row of type Row under this list, showing the level. std::logic_error when the
    // template has no such row.
    template <class Row>
    Row& AddRow(const LevelItemData& level) {
        Engine::GameObject& made = GetScene().Instantiate(levelTemplate, &GetTransform());
        auto* row = made.GetComponent<Row>();
        if (!row) ThrowWrongTemplate();
        Fill(*row, level);
        return *row;
    }

    template <class T>
    static Engine::ComponentTypeBuilder<T>& AddListFields(Engine::ComponentTypeBuilder<T>& type) {
        return type.Field("levelTemplate", &PopulateLevels::levelTemplate)
            .Field("levelSpriteAtlas", &PopulateLevels::levelSpriteAtlas);
    }

private:
    void Fill(LevelItemRow& row, const LevelItemData& level) const;
    [[noreturn]] void ThrowWrongTemplate() const;
};

}  // namespace Orbvale
