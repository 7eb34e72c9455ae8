#include "app/event_queue.h"

#include <deque>
#include <utility>

namespace {

std::deque<AppEvent>& Queue() {
  static std::deque<AppEvent> queue;
  return queue;
}

AppEvent& Current() {
  static AppEvent current;
  return current;
}

}  // namespace

void PostEvent(int32_t kind, int32_t source, int32_t window, int32_t canvas_type,
               std::unique_ptr<PointerSnapshot> pointer) {
  auto& queue = Queue();
  if (!queue.empty()) {
    const AppEvent& newest = queue.back();
    if (newest.kind == kind && newest.source == source && newest.window == window &&
        newest.canvas_type == canvas_type)
      return;  // `pointer` is released here
  }
  queue.push_back(AppEvent{kind, source, window, canvas_type, std::move(pointer)});
}

void ResetCurrentEvent() { Current() = AppEvent{}; }

int32_t TakeOldestEvent() {
  ResetCurrentEvent();
  auto& queue = Queue();
  if (queue.empty()) return -1;
  Current() = std::move(queue.front());
  queue.pop_front();
  return Current().kind;
}

const AppEvent& CurrentEvent() { return Current(); }
int32_t EventSource() { return Current().source; }
int32_t EventCanvasType() { return Current().canvas_type; }
const PointerSnapshot* EventPointer() { return Current().pointer.get(); }

size_t QueuedEventCount() { return Queue().size(); }

void DiscardEvents() {
  Queue().clear();
  ResetCurrentEvent();
}
