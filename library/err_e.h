#pragma once
// The base of every exception the game team's library throws.
//
// Each error carries a short name of its family ("Storage Error", ...) and a composed text
// returned by `what()`. Game-facing functions catch `err_e` (or `std::exception`) and turn it
// into their failure result; errors are thrown by value and copied freely.

#include <exception>

class err_e : public std::exception {
public:
    // The family of the error, a static text.
    virtual const char* Name() const noexcept = 0;
    // The full text of the error; valid as long as the exception object.
    const char* what() const noexcept override = 0;
};
