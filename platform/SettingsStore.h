#pragma once
// The per-user settings store: typed named values grouped under keys, the way the program
// keeps its preferences between runs.
//
// A key is a path of names separated by "\" ("SOFTWARE\Maker\Game\Test3D"); each key is one
// human-readable text file below the store's root folder ($XDG_CONFIG_HOME/mivo-settings by
// default), so "SOFTWARE\Maker\Game" lives in ".../SOFTWARE/Maker/Game.settings" and its
// subkeys in the folder ".../SOFTWARE/Maker/Game/". Every change rewrites the key's file
// through a temporary file and a rename, so a crash never leaves a half-written file.
// Lines may end with LF or CR LF. A key name with an empty part, a "." or ".." part or a
// "/" is refused.
//
// All functions are thread-safe: one lock serialises them within the process, and a lock
// on the file ".lock" in the root folder serialises changes between processes, so two
// copies of the program writing the same key keep each other's values.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Value types; the numbers are the ones stored settings and recordings carry.
constexpr uint32_t kSettingString = 1; // 8-bit text, stored without a terminating NUL
constexpr uint32_t kSettingBinary = 3;
constexpr uint32_t kSettingDword = 4; // 4 bytes, little-endian

struct SettingValue {
    uint32_t type = 0;
    std::vector<uint8_t> data;
};

// Points the store at `folder` (tests use a temporary folder); "" returns to the default.
void SetSettingsRoot(std::string_view folder);
// The folder currently holding the keys, with a trailing "/".
std::string SettingsRoot();

// Stores `value` as `name` under `key`, creating the key and its parents when missing.
// False when the key name is refused or the file cannot be written.
bool WriteSetting(std::string_view key, std::string_view name, const SettingValue& value);
// The value `name` of `key`; false when the key or the value does not exist.
bool ReadSetting(std::string_view key, std::string_view name, SettingValue* value);
// Removes one value; false when it did not exist or the file cannot be written.
bool DeleteSetting(std::string_view key, std::string_view name);
// Removes `key` with all its values and subkeys; false when it did not exist or was refused.
bool DeleteSettingsKey(std::string_view key);

} // namespace platform
