// The rows of the settings table by name, and the groups of rows that a
// window reads at one step, so that no reader has to look a number up.
#pragma once

namespace settings {

// Every row by the settings it holds, in the order the table lists (and the
// editor writes) them; the first is row 1.
namespace row {
enum : int {
  MenuCaptions1 = 1,
  MenuTargets1,
  MenuCaptions2,
  MenuTargets2,
  BackgroundNames,  // BackgroundName1, BackgroundName2
  BackgroundPaths,  // BackgroundPath1, BackgroundPath2
  BackgroundColor,
  ButtonTextColor,
  AllMessagesAsTips,
  ButtonHoverColor,
  BackgroundFit,
  MaximizeWindow,
  MessageLines1,
  MessageTip1,
  MessageTip2,
  MessageColor1,
  MessageColor2,
  MessageLines2,
  OneLineMessage,
  OneLineColor,
  WindowTitle,
  OpeningEnabled,
  OpeningFitWindow,
  OpeningImage,
  OpeningMusic,
  OpeningSeconds,
  OpeningKind,
  OpeningMovie,
  CopyDestination,
  SetupNames1,
  SetupSources1,
  SetupNames2,
  SetupSources2,
  DesktopLinks1,
  DesktopLinks2,
  StartMenuLinks1,
  StartMenuLinks2,
  IsArchive1,
  IsArchive2,
  ClearReadOnly,  // ClearReadOnly1, ClearReadOnly2, ClearReadOnlyAll
  FixedButtons,   // ShowSetupButton, ShowContentsButton, ShowPage2Button
  SetupMessageLines1,
  SetupMessageLines2,
  SetupMessageTip1,
  SetupMessageTip2,
  SetupMessageColor1,
  SetupMessageColor2,
  TimerEnabled,
  TimerSeconds,
  TimerAction,
  TimerFile,
  ButtonLeft,
  ButtonTop,
  ButtonHeight,
  ButtonWidth,
  WindowSize,  // WindowHeight, WindowWidth
  SetupButtonRect,
  BrowseButtonRect,
  Page2ButtonRect,
  ExtraButtonRect,
  ButtonFontSize,
  ButtonFontName,
  ButtonFontColor,
  ButtonFontStyle,
  Last = ButtonFontStyle,
};
}  // namespace row

// The menu window's font entries, read first: its buttons take their fonts
// before their captions and places.
inline constexpr int kMenuFontRows[] = {row::ButtonFontSize, row::ButtonFontName,
                                        row::ButtonFontColor, row::ButtonFontStyle};
// How the menu window fits its background and the screen, and its timer,
// which starts before the rest is read.
inline constexpr int kMenuWindowAndTimerRows[] = {row::BackgroundFit, row::MaximizeWindow,
                                                  row::TimerEnabled,  row::TimerSeconds,
                                                  row::TimerAction,   row::TimerFile};
// What the menu window shows: both pages' buttons and messages, the
// background and colours, the one-line message and title, and where the
// buttons lie. The extra button's place is the editor's alone.
inline constexpr int kMenuPageRows[] = {
    row::MenuCaptions1,    row::MenuTargets1,    row::MenuCaptions2,   row::MenuTargets2,
    row::BackgroundNames,  row::BackgroundColor, row::ButtonTextColor, row::AllMessagesAsTips,
    row::ButtonHoverColor, row::MessageLines1,   row::MessageTip1,     row::MessageTip2,
    row::MessageColor1,    row::MessageColor2,   row::MessageLines2,   row::OneLineMessage,
    row::OneLineColor,     row::WindowTitle,     row::ButtonLeft,      row::ButtonTop,
    row::ButtonHeight,     row::ButtonWidth,     row::WindowSize,      row::SetupButtonRect,
    row::BrowseButtonRect, row::Page2ButtonRect,
};
// Which of the menu's fixed buttons show, read once the buttons are placed.
inline constexpr int kFixedButtonRows[] = {row::FixedButtons};

// The simple setup: the destination, both pages' items with their
// shortcuts, archive and read-only flags.
inline constexpr int kSetupItemRows[] = {
    row::CopyDestination, row::SetupNames1,   row::SetupSources1, row::SetupNames2,
    row::SetupSources2,   row::DesktopLinks1, row::DesktopLinks2, row::StartMenuLinks1,
    row::StartMenuLinks2, row::IsArchive1,    row::IsArchive2,    row::ClearReadOnly,
};
// The setup items' messages.
inline constexpr int kSetupMessageRows[] = {
    row::SetupMessageLines1, row::SetupMessageLines2, row::SetupMessageTip1,
    row::SetupMessageTip2,   row::SetupMessageColor1, row::SetupMessageColor2,
};
// Which setup items of both pages are archives.
inline constexpr int kIsArchiveRows[] = {row::IsArchive1, row::IsArchive2};

}  // namespace settings
