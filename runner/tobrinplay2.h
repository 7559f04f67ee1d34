// The menu window: two pages of up to 17 buttons over an optional
// background picture, a three-line message area and three fixed buttons,
// all built from the settings file when the window is first shown.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "menuview/MenuView.h"
#include "platform/ui/ui.h"
#include "settings/SettingsFile.h"

namespace tobrinplay {

// The settings it uses are its own fields, under the settings' names.
class TForm2 : public ui::Form,
               public settings::SettingsModel,
               public menuview::MenuWindowControls {
 public:
  static constexpr int kButtons = settings::kMenuButtons;

  TForm2();

  // The controls it shares with the editor's simulation are its members
  // under their designer names (menuview::MenuWindowControls).
  ui::PopupMenu* PopupMenu1;
  ui::MenuItem* N1;
  ui::MenuItem* N5;
  ui::MenuItem* N2;
  ui::MenuItem* N3;
  ui::MenuItem* N4;
  ui::Timer* Timer1;
  // The timer's action waits here for the last modal window to close.
  ui::ModalWait* TimerActionWait;

  // Working fields.
  bool ShowingPage2 = false;
  std::int32_t TimerTicks = 0;
  std::string PressedButtonText;
  std::string HoverMessage;
  bool HoverMessageShown = false;
  ui::TColor MessageLabelColor = ui::clBlack;

  // Construction and pages.
  void FormShow();
  void FormResize();
  void FormClose();
  void BitBtn20Click();

  // Targets and actions.
  void RunTarget(const std::string& target);
  // Menu button k (1 to 17): the designer's BitBtn1Click..BitBtn17Click,
  // BitBtn1MouseUp..BitBtn17MouseUp and BitBtn1MouseMove..BitBtn17MouseMove
  // are these handlers with k.
  void MenuButtonClick(int k);
  void MenuButtonMouseUp(int k);
  void BitBtn1MouseDown(ui::TMouseButton, int, int) { MenuButtonMouseUp(1); }
  void BitBtn18Click();
  void BitBtn19Click();
  void Timer1Timer();
  void RunTimerAction();
  void PopupMenu1Popup();
  void N1Click();
  void N5Click();
  void N3Click();
  void N4Click();
  void CopyToChosenFolder(const std::string& source);
  std::string ChooseFolder();

  // Button messages.
  void BuildButtonMessage(int k, bool page2);
  void ShowButtonMessage(int k, bool tip, int colour);
  void MenuButtonMouseMove(int k);
  void FixedButtonMouseMove(ui::BitBtn* button);
  void BitBtn18MouseMove(int, int) { FixedButtonMouseMove(BitBtn18); }
  void BitBtn19MouseMove(int, int) { FixedButtonMouseMove(BitBtn19); }
  void BitBtn20MouseMove(int, int) { FixedButtonMouseMove(BitBtn20); }
  void Image1MouseMove(int, int) { ShowOneLineMessage(); }
  void FormMouseMove(int, int) { ShowOneLineMessage(); }
  void Label1MouseMove(int, int);

 private:
  void ConnectMenuButtons();
  void ConnectFixedButtons();
  void CreatePopupMenu();
  void ShowPage(bool page2);
  const std::string& TargetOfButton(int k) const;
  void ShowOneLineMessage();
  void RestoreMenuButtonColours();
  void OpenWithShell(const std::string& text);
  void ReportOpenFailure(const std::string& text);
};

extern TForm2* Form2;

}  // namespace tobrinplay
