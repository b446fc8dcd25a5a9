#pragma once
// The sound library's exception: one error code with a fixed text (library/err_e.h).
//
// Thrown by value by the wave readers, sounds and the sound device; the game-facing play
// functions catch it and return handle 0 (library/Sound.h).

#include "library/err_e.h"

#include <exception>

class errSnd_e : public err_e {
public:
    explicit errSnd_e(int code_) : code(code_) {}
    const char* Name() const noexcept override { return "Sound errror"; }
    const char* what() const noexcept override { return CodeText(code); }
    int GetCode() const { return code; }
    // The text of a code; codes outside 1..32 (and 24) read "Sond unknown errror".
    static const char* CodeText(int code);

private:
    int code;
};

namespace Thread_t {
// The mixer thread could not be started.
struct NotCreated_e : std::exception {
    const char* what() const noexcept override { return "Thread not created"; }
};
} // namespace Thread_t
