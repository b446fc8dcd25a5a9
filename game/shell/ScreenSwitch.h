#pragma once
// The transition ids of `GameApp::SwitchScreen`: each names the screen it shows and the
// screen it leaves. The ids are the game's own numbers, kept where screens and saved
// scripts (the comics' end transition) give them as numbers.
namespace Mivo::ScreenSwitch {

inline constexpr int kBoardFromTitle = 2;
inline constexpr int kBoardFromMainMenu = 7;
inline constexpr int kMainMenuFromBoard = 8;
inline constexpr int kMainMenuFromTitle = 13;
inline constexpr int kMapAfterStage = 14; // from the board; the map celebrates the new rank
inline constexpr int kBoardFromMap = 15;
inline constexpr int kMainMenuFromMap = 16;
inline constexpr int kMapFromMainMenu = 17;
inline constexpr int kComix2FromMap = 18;
inline constexpr int kComix3FromMap = 19;
inline constexpr int kComix2FromMapAlt = 20; // a second id for the same switch
inline constexpr int kRoomFromMap = 21;
inline constexpr int kRoomFromMainMenu = 28;
inline constexpr int kRewardScreen = 29; // from the main menu; the rewards shown as a screen
inline constexpr int kRoomFromBoard = 31;
inline constexpr int kBoardFromComix = 37;
inline constexpr int kComixFromMainMenu = 38;
inline constexpr int kBoardFromComix2 = 39;
inline constexpr int kBoardFromComix3 = 40;
inline constexpr int kMainMenuFromGameOver = 41;
inline constexpr int kBack = 42; // the last pair swapped: back to the screen that was left

} // namespace Mivo::ScreenSwitch
