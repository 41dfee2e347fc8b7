/*
 * Makes a display object an inner node of the display tree: it holds its children by shared
 * pointer, while each child points back with a raw one. The list is private even to subclasses,
 * which must change it through the methods here, so that both ends of a link change together.
 */
#pragma once

#include <vector>

#include "runtime/display/display_object.h"

namespace rt {

class Container : public DisplayObject {
  public:
    static std::shared_ptr<Container> create() { return std::shared_ptr<Container>(new Container()); }
    ~Container() override;

    // Adds on top; a child of another parent is moved here.
    DisplayObjectPtr addChild(DisplayObjectPtr child);
    DisplayObjectPtr addChildAt(DisplayObjectPtr child, int index);
    // Removing an object that is not a child does nothing.
    void removeChild(const DisplayObjectPtr& child);
    void removeChild(DisplayObject* child);
    void removeChildAt(int index);
    void removeChildren();
    void setChildIndex(const DisplayObjectPtr& child, int index);
    // Gives -1 when the object is not a direct child.
    int getChildIndex(const DisplayObject* child) const;
    DisplayObjectPtr getChildAt(int index) const;
    DisplayObjectPtr getChildByName(const std::string& name) const;
    int numChildren() const { return static_cast<int>(children_.size()); }
    bool contains(const DisplayObject* object) const;
    // The live list, not a copy: adding or removing children while iterating over it invalidates
    // the iterators.
    const std::vector<DisplayObjectPtr>& children() const { return children_; }

    Rect localBounds() const override;
    bool isContainer() const override { return true; }
    void visit(const std::function<void(DisplayObject&)>& fn) override;

  protected:
    Container() = default;
    void insertAt(DisplayObjectPtr child, std::size_t index);

  private:
    std::vector<DisplayObjectPtr> children_;
};

using ContainerPtr = std::shared_ptr<Container>;

}  // namespace rt
