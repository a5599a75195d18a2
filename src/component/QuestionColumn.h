// QuestionColumn: the questions of a practice page or of the level test, stacked one under the
// other by their own heights (a mark shown in review never moves them). It stacks them again when
// one grows or shrinks, and draws only those within a given band while its list scrolls.
#pragma once

#include "engine/display/Node.h"
#include "src/component/QuestionItem.h"

#include <functional>
#include <vector>

namespace app {

class QuestionColumn final : public engine::Node {
public:
    // `x`: the questions' left edge; `top` and `bottom`: room before the first and after the last.
    QuestionColumn(float x, float top, float bottom, float gap = 8.0f);

    template <typename T, typename... Args>
    T& add(Args&&... args) {
        T& item = emplaceChild<T>(std::forward<Args>(args)...);
        item.setX(_x);
        _items.push_back(&item);
        restack();
        return item;
    }
    [[nodiscard]] const std::vector<QuestionItem*>& items() const { return _items; }
    [[nodiscard]] std::size_t size() const { return _items.size(); }
    // From the top of the first room to the end of the last.
    [[nodiscard]] float length() const { return _length; }
    // Shows the questions with a part between `top` and `bottom` and hides the others.
    void showWithin(float top, float bottom);
    void showAll();

    // After the length changed.
    std::function<void()> onLengthChanged;

    [[nodiscard]] std::string describe() const override { return "QuestionColumn"; }

protected:
    void childChanged(engine::Node& child, engine::ChildChange change) override;

private:
    void restack();

    float _x;
    float _top;
    float _bottom;
    float _gap;
    float _length = 0.0f;
    std::vector<QuestionItem*> _items;
};

} // namespace app
