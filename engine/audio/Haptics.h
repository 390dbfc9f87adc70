// Short vibration pulses where the device has them: SDL's haptic rumble on a device with a haptic
// unit, the page's navigator.vibrate in the browser, and nothing on a desktop without either.
#pragma once

struct _SDL_Haptic;

namespace engine {

class Haptics {
  public:
    Haptics() = default;
    ~Haptics();
    Haptics(const Haptics&) = delete;
    Haptics& operator=(const Haptics&) = delete;

    // Looks for a vibrating unit; true when pulses can be felt.
    bool Open();
    void Close();
    bool isAvailable() const;
    // A pulse of `milliseconds` at a firm strength; nothing without a unit.
    void Pulse(int milliseconds);

  private:
    _SDL_Haptic* haptic = nullptr;
    bool isOpen = false;
};

}  // namespace engine
