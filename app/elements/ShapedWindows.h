// Two small borderless windows that let a piece of an element live in a
// top-level window of its own, so that it can have an outline of its own and
// take the mouse directly. Shapy stands for a button: its presses and
// releases reach the skin engine as if they had happened on the button in its
// scene. FreeShape stands for the knob of a slider on a slider panel: a press
// or a drag on it moves that slider. Neither sets its window's outline, and
// neither shows itself: that is its creator's step.
#pragma once

#include <any>
#include <cstdint>
#include <memory>
#include <string>

namespace platform::win {
class Window;
struct Message;
}  // namespace platform::win

namespace korvan {

class RQElement;
class RQInterface;
class SliderTarget;

class Shapy {
 public:
  Shapy();
  ~Shapy();
  Shapy(const Shapy&) = delete;
  Shapy& operator=(const Shapy&) = delete;

  // Keeps the button, the bridge and the element index, takes the button's
  // scene and rectangle and places the window over it (top of the stacking,
  // not activated, not shown).
  void Create(RQElement* ownerButton, RQInterface* bridge, int32_t elementindex);
  // Hides the window and lets go of bridge and button.
  void UnloadAll();

  // ---- events (window pixels); moves are not passed on
  void Form_MouseDown(int16_t button, int16_t shift, float x, float y);
  void Form_MouseUp(int16_t button, int16_t shift, float x, float y);
  void Form_KeyDown(int16_t keyCode, int16_t shift);
  void Form_KeyUp(int16_t keyCode, int16_t shift);
  void Form_OLEDragDrop(const std::any& data, int32_t effect, int16_t button, int16_t shift,
                        float x, float y);

  platform::win::Window* window() const { return m_window.get(); }

 private:
  int32_t Procedure(platform::win::Message& m);

  std::unique_ptr<platform::win::Window> m_window;
  RQElement* m_owner = nullptr;
  RQInterface* m_bridge = nullptr;
  std::string m_sceneName;
  int32_t m_sceneIndex = 0;
  int32_t m_left = 0, m_top = 0, m_width = 0, m_height = 0;
  int32_t m_elementindex = 0;
};

class FreeShape {
 public:
  FreeShape();
  ~FreeShape();
  FreeShape(const FreeShape&) = delete;
  FreeShape& operator=(const FreeShape&) = delete;

  // The slider this window stands for, set by its creator.
  int32_t myindex = 0;
  // While true the window ignores the mouse.
  bool NoTouch = false;

  // Keeps the owner, the bridge and the rectangle and places the window at it
  // (top of the stacking, not activated, not shown).
  void Create(RQElement* owner, RQInterface* bridge, int32_t elementindex, int32_t left,
              int32_t top, int32_t width, int32_t height);
  // The panel that receives the slider moves.
  void SetParentForm(SliderTarget* form) { m_parentForm = form; }
  // Hides the window and lets go of bridge, owner and panel.
  void UnloadAll();

  // ---- events (window pixels)
  // Any button: the knob's centre goes under the mouse.
  void Form_MouseDown(int16_t button, int16_t shift, float x, float y);
  // Only with the left button alone held.
  void Form_MouseMove(int16_t button, int16_t shift, float x, float y);
  void Form_KeyDown(int16_t keyCode, int16_t shift);
  void Form_KeyUp(int16_t keyCode, int16_t shift);
  void Form_OLEDragDrop(const std::any& data, int32_t effect, int16_t button, int16_t shift,
                        float x, float y);

  platform::win::Window* window() const { return m_window.get(); }

 private:
  int32_t Procedure(platform::win::Message& m);
  // The offset that puts the window's centre under (x, y).
  void Offsets(float x, float y, int32_t& dx, int32_t& dy) const;

  std::unique_ptr<platform::win::Window> m_window;
  RQElement* m_owner = nullptr;
  RQInterface* m_bridge = nullptr;
  SliderTarget* m_parentForm = nullptr;
  int32_t m_left = 0, m_top = 0, m_width = 0, m_height = 0;
};

}  // namespace korvan
