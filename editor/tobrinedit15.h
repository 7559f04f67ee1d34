// The simple-setup preview: the runner's setup window built from the
// settings the dialogs hold at each show, click and hover. A click on an
// item installs nothing: the operation check tells what the runner would do.
#pragma once

#include <string>

#include "menuview/SetupView.h"
#include "platform/ui/ui.h"

namespace tobrinedit {

class TForm15 : public ui::Form, public menuview::SetupControls {
 public:
  static constexpr int kItems = settings::kSetupItems;

  TForm15();

  // The controls of the runner's setup window are its members under their
  // designer names (menuview::SetupControls); Edit1 shows the destination
  // folder as the runner would first show it, "参照" does nothing here.

  bool PreviewPage2 = false;

  void FormShow();
  void BitBtn15Click();
  // Item button k (1 to 14): the designer's BitBtn1Click..BitBtn14Click and
  // BitBtn1MouseMove..BitBtn14MouseMove are these handlers with k.
  void ItemButtonClick(int k);
  void ItemButtonMouseMove(int k);
  void BitBtn15MouseMove(int, int);
  void BitBtn16MouseMove(int, int);
  void Image1MouseMove(int, int) { ShowNormalColours(); }
  void Image1MouseDown(ui::TMouseButton, int, int) { ShowNormalColours(); }
  void Label1MouseDown(ui::TMouseButton, int, int) { ShowNormalColours(); }
  // Fills the operation check and shows it.
  void ShowOperationCheck(bool isArchive, const std::string& source,
                          const std::string& startMenuLink, const std::string& desktopLink);

 private:
  void CreateItemButtons();
  void CreateDestinationControls();
  const settings::SetupStrings& ShownNames() const;
  void ShowNormalColours();
};

extern TForm15* Form15;

}  // namespace tobrinedit
