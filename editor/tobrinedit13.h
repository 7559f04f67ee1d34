// The simulation of the menu window: the menu as the runner will build it
// from the settings the dialogs hold at this moment. Nothing is run: a
// click, or the copy command of the pop-up menu, only tells in a box what
// the runner would do.
#pragma once

#include <string>

#include "menuview/MenuView.h"
#include "platform/ui/ui.h"

namespace tobrinedit {

class TForm13 : public ui::Form, public menuview::MenuWindowControls {
 public:
  static constexpr int kButtons = settings::kMenuButtons;

  TForm13();

  // The controls it shares with the runner's menu window are its members
  // under their designer names (menuview::MenuWindowControls): the page
  // editor's OK gives menu buttons 1 to 17 the fonts of page 1; BitBtn18
  // ("簡易セットアップ") shows the setup preview, BitBtn19 ("CDの中身を参照")
  // does nothing here, BitBtn20 switches the page.
  ui::PopupMenu* PopupMenu1;
  ui::MenuItem* N1;  // "ファイルのコピー": tells what would be copied
  ui::MenuItem* N2;
  ui::MenuItem* N3;  // the clipboard and folder commands do nothing here
  ui::MenuItem* N4;

  bool SimulatingPage2 = false;
  std::string PressedButtonText;  // the target of the button last pressed
  std::string HoverMessage;

  void FormCreate();
  void FormShow();
  void BitBtn20Click();  // page switch
  void BitBtn18Click();  // the simple-setup preview

  // What the runner would do with the target, or would copy, in a box.
  void SimulateRun(const std::string& target);
  void SimulateCopy(const std::string& text);
  // Menu button k (1 to 17): the designer's BitBtn1Click..BitBtn17Click,
  // BitBtn1MouseDown..BitBtn17MouseDown and BitBtn1MouseMove..BitBtn17MouseMove
  // are these handlers with k.
  void MenuButtonClick(int k);
  void MenuButtonMouseDown(int k);
  void N1Click();

  // Button messages and colours.
  void BuildButtonMessage(int n);
  void ShowButtonMessage(int n, bool tip, int colour);
  void MenuButtonMouseMove(int k);
  void FixedButtonMouseMove(ui::BitBtn* button);
  void BitBtn18MouseMove(int, int) { FixedButtonMouseMove(BitBtn18); }
  void BitBtn19MouseMove(int, int) { FixedButtonMouseMove(BitBtn19); }
  void BitBtn20MouseMove(int, int) { FixedButtonMouseMove(BitBtn20); }
  void Image1MouseMove(int, int) { ShowNormalLook(); }
  void Label1MouseMove(int, int) { ShowNormalLook(); }

 private:
  void CreatePopupMenu();
  void ConnectMenuButtons();
  void ConnectFixedButtons();
  void ShowPage(bool page2);
  bool LoadPagePicture(bool page2);
  const std::string& TargetOfButton(int k) const;
  void ShowNormalLook();
};

extern TForm13* Form13;

}  // namespace tobrinedit
