/*
 * Runs the menu window. The constructor builds the popup menu, the shared menu controls, a
 * one-second timer and a modal wait, and wires every handler. Each showing rereads the settings
 * file into the form itself, which is a settings model, then lays out captions, colours, fonts,
 * backgrounds and fixed buttons. A click runs the button's target for the page now shown:
 * PlanTarget decides what the shell opens and whether the menu closes. The popup items act on the
 * target of the last button released, and a hover message stays until it is reset.
 */
#include "runner/tobrinplay2.h"

#include "menuview/MenuColors.h"
#include "platform/files/files.h"
#include "platform/profile/profile.h"
#include "platform/shell/file_operation.h"
#include "platform/shell/shell.h"
#include "runner/MenuTarget.h"
#include "runner/RunnerPaths.h"
#include "runner/tobrinplay1.h"
#include "runner/tobrinplay3.h"

namespace tobrinplay {

TForm2* Form2 = nullptr;

namespace {

constexpr const char* kCannotOpen = " を開けません。";
constexpr const char* kNoOpenerInstalled =
    "\nこのファイルを開くプログラムがインストールされていません。";
// ShellExecute answers 32 or less when it could not open the file.
constexpr std::intptr_t kShellExecuteFailureLimit = 32;

}  // namespace

TForm2::TForm2() : Form("Form2") {
  SetBorderStyle(ui::bsDialog);
  SetBorderIcons(ui::biSystemMenu | ui::biMinimize);
  SetClientWidth(525);
  SetClientHeight(411);
  SetPosition(ui::poDesktopCenter);
  SetColor(ui::clBtnFace);

  // Must come before CreateMenuControls, which receives PopupMenu1.
  CreatePopupMenu();
  Controls = menuview::CreateMenuControls(*this, 553, 417, PopupMenu1);
  Image1->OnMouseMove = [this](int x, int y) { Image1MouseMove(x, y); };
  Label1->OnMouseMove = [this](int x, int y) { Label1MouseMove(x, y); };
  ConnectMenuButtons();
  ConnectFixedButtons();

  Timer1 = new ui::Timer(this, "Timer1");
  Timer1->SetInterval(1000);
  Timer1->SetEnabled(false);
  Timer1->OnTimer = [this] { Timer1Timer(); };
  TimerActionWait = new ui::ModalWait(this, "TimerActionWait");

  OnShow = [this] { FormShow(); };
  OnResize = [this] { FormResize(); };
  OnClose = [this] { FormClose(); };
  OnMouseMove = [this](int x, int y) { FormMouseMove(x, y); };
}

void TForm2::ConnectMenuButtons() {
  for (int k = 1; k <= kButtons; ++k) {
    ui::BitBtn* button = MenuButtons[k];
    button->OnClick = [this, k] { MenuButtonClick(k); };
    button->OnMouseMove = [this, k](int, int) { MenuButtonMouseMove(k); };
    button->OnMouseUp = [this, k](ui::TMouseButton, int, int) { MenuButtonMouseUp(k); };
  }
  BitBtn1->OnMouseDown = [this](ui::TMouseButton b, int x, int y) { BitBtn1MouseDown(b, x, y); };
}

void TForm2::ConnectFixedButtons() {
  BitBtn18->OnClick = [this] { BitBtn18Click(); };
  BitBtn18->OnMouseMove = [this](int x, int y) { BitBtn18MouseMove(x, y); };
  BitBtn19->OnClick = [this] { BitBtn19Click(); };
  BitBtn19->OnMouseMove = [this](int x, int y) { BitBtn19MouseMove(x, y); };
  BitBtn20->OnClick = [this] { BitBtn20Click(); };
  BitBtn20->OnMouseMove = [this](int x, int y) { BitBtn20MouseMove(x, y); };
}

void TForm2::CreatePopupMenu() {
  PopupMenu1 = new ui::PopupMenu(this, "PopupMenu1");
  N1 = new ui::MenuItem(PopupMenu1, "N1", "実行されるファイルのコピー");
  N5 = new ui::MenuItem(PopupMenu1, "N5", "実行ファイルがあるフォルダをコピー");
  N2 = new ui::MenuItem(PopupMenu1, "N2", "-");
  N3 = new ui::MenuItem(PopupMenu1, "N3", "実行ファイル名をクリップボードにコピー");
  N4 = new ui::MenuItem(PopupMenu1, "N4", "ファイルがある場所を表示");
  PopupMenu1->OnPopup = [this] { PopupMenu1Popup(); };
  N1->OnClick = [this] { N1Click(); };
  N5->OnClick = [this] { N5Click(); };
  N3->OnClick = [this] { N3Click(); };
  N4->OnClick = [this] { N4Click(); };
}

// ---- Construction -------------------------------------------------------

void TForm2::FormShow() {
  // Restarts the countdown on every showing, so the timer action counts from the moment the menu
  // appears.
  TimerTicks = 0;
  const platform::IniFile ini(SettingsFilePath());
  // The window's reads look at the file on disk once.
  const platform::IniReading session(ini);
  settings::SettingsModel& model = *this;

  settings::ReadRows(ini, model, settings::Reader::Runner, settings::kMenuFontRows);
  settings::ReadRows(ini, model, settings::Reader::Runner, settings::kMenuWindowAndTimerRows);
  // A zero TimerSeconds leaves the timer off even when TimerEnabled is set.
  if (TimerEnabled && TimerSeconds != 0) Timer1->SetEnabled(true);
  // Fonts start at entry 1, which is page 1's; ShowPage uses a later offset for page 2.
  menuview::ApplyFontEntries(Controls, menuview::FontsOf(model), 1);
  settings::ReadRows(ini, model, settings::Reader::Runner, settings::kMenuPageRows);

  WindowTitle = menuview::ShownTitle(WindowTitle);
  ui::App().SetTitle(WindowTitle);
  SetCaption(WindowTitle);
  menuview::SetColourFromTable(Label1->Font(), OneLineColor);
  menuview::ShowCaptions(Controls, MenuCaptions1);
  menuview::ColourFixedButtons(Controls, ButtonTextColor);
  menuview::PlaceButtons(Controls, menuview::LayoutOf(model));
  settings::ReadRows(ini, model, settings::Reader::Runner, settings::kFixedButtonRows);
  menuview::SetWindowColour(*this, BackgroundColor);
  menuview::ShowOneLineMessage(Controls, OneLineMessage);
  // The background is first looked for at the drive root; the one in the runner's folder is loaded
  // after the size is set, and only a successful load there fits the window.
  menuview::LoadBackground(*Image1, DriveRoot() + BackgroundName1);
  BitBtn18->SetVisible(ShowSetupButton);
  BitBtn19->SetVisible(ShowContentsButton);
  BitBtn20->SetVisible(ShowPage2Button);
  SetWidth(WindowWidth);
  SetHeight(WindowHeight);
  if (menuview::LoadBackground(*Image1, RunnerFolder() + BackgroundName1)) {
    menuview::FitBackground(*this, *Image1, BackgroundFit, MaximizeWindow);
  }
}

void TForm2::BitBtn20Click() { ShowPage(!ShowingPage2); }

void TForm2::ShowPage(bool page2) {
  const settings::SettingsModel& model = *this;
  menuview::ApplyFontEntries(Controls, menuview::FontsOf(model),
                             page2 ? menuview::kPage2FontOffset + 1 : 1);
  const std::string path = RunnerFolder() + (page2 ? BackgroundName2 : BackgroundName1);
  // A page whose background cannot be loaded shows no picture rather than the other page's.
  Image1->SetVisible(menuview::LoadBackground(*Image1, path));
  ShowingPage2 = page2;
  menuview::ShowPageSwitchCaption(Controls, page2);
  menuview::ShowCaptions(Controls, page2 ? MenuCaptions2 : MenuCaptions1);
}

void TForm2::FormResize() {
  if (Image1->AutoSize()) return;  // fit 1 keeps the picture's own size
  Image1->SetWidth(Width());
  Image1->SetHeight(ClientHeight());
}

// Closing the menu closes the main window, which ends the program.
void TForm2::FormClose() { Form1->Close(); }

// ---- Targets and actions ------------------------------------------------

// A click that opens nothing tells the user so, naming what it tried.
void TForm2::OpenWithShell(const std::string& text) {
  const std::intptr_t result =
      platform::shell::ShellExecute("OPEN", text, "", "", platform::shell::SW_SHOW);
  // For example, a result of 2 is at most 32, so the failure is reported; 33 and above count as
  // opened.
  if (result <= kShellExecuteFailureLimit) ReportOpenFailure(text);
}

void TForm2::ReportOpenFailure(const std::string& text) {
  // The extra line is added only when the shell found no program for the file's type.
  const std::string why = platform::shell::LastOpenFoundNoOpener() ? kNoOpenerInstalled : "";
  ui::MessageBox(platform::files::ShownPath(text) + kCannotOpen + why, ui::App().Title(),
                 ui::MsgButtons::Ok, ui::MsgIcon::Stop);
}

void TForm2::RunTarget(const std::string& target) {
  const TargetPlan plan = PlanTarget(target, RunnerFolder());
  // The file is opened before the menu closes, so a run-and-close target still starts its file; a
  // close-only target just closes.
  if (!plan.open.empty()) OpenWithShell(plan.open);
  if (plan.closeMenu) Close();
}

const std::string& TForm2::TargetOfButton(int k) const {
  // Targets are indexed by button number k, 1 to kButtons, from the page now shown.
  return ShowingPage2 ? MenuTargets2[k] : MenuTargets1[k];
}

void TForm2::MenuButtonClick(int k) { RunTarget(TargetOfButton(k)); }

// Every release, with any mouse button, remembers this button's target for the popup items.
void TForm2::MenuButtonMouseUp(int k) { PressedButtonText = TargetOfButton(k); }

void TForm2::BitBtn18Click() { Form3->ShowModal(); }

void TForm2::BitBtn19Click() { OpenWithShell(DriveRoot()); }

void TForm2::Timer1Timer() {
  ++TimerTicks;
  // Only the tick equal to TimerSeconds acts; ticks keep counting past it, so the action runs at
  // most once per showing.
  if (TimerTicks != TimerSeconds) return;
  // Never under an open setup, question or chooser: what the user does
  // there would end with the menu.
  TimerActionWait->Run([this] { RunTimerAction(); });
}

void TForm2::RunTimerAction() {
  // 0 runs the timer file, 1 runs it and then closes the menu, 2 only closes; any other value does
  // nothing.
  switch (TimerAction) {
    case 0:
      RunTarget(TimerFile);
      break;
    case 1:
      RunTarget(TimerFile);
      Close();
      break;
    case 2:
      Close();
      break;
    default:
      break;
  }
}

// The copy item is greyed out for an empty, folder-autorun or close target.
void TForm2::PopupMenu1Popup() { N1->SetEnabled(IsCopyableTarget(PressedButtonText)); }

void TForm2::N1Click() {
  CopyToChosenFolder(PressedButtonText);
  // Only this item forgets the pressed target; N5, N3 and N4 keep it.
  PressedButtonText.clear();
}

// Copies the target's folder; for a target with no folder part that path is empty, and
// CopyToChosenFolder then does nothing.
void TForm2::N5Click() { CopyToChosenFolder(platform::files::ExtractFilePath(PressedButtonText)); }

void TForm2::N3Click() {
  std::string path = DriveRoot() + PressedButtonText;
  // A folder-autorun target is replaced by the file that folder's autorun names, still under the
  // drive root.
  if (IsFolderAutorunTarget(PressedButtonText)) {
    const std::string folder = AutorunFolder(PressedButtonText);
    path = DriveRoot() + folder + ReadAutorunOpen(RunnerFolder(), folder);
  }
  // Other programs on this system read native paths from the clipboard.
  ui::SetClipboardText(platform::files::ToPosix(path));
}

void TForm2::N4Click() {
  if (!IsCopyableTarget(PressedButtonText)) return;
  OpenWithShell(platform::files::ExtractFilePath(DriveRoot() + PressedButtonText));
}

void TForm2::CopyToChosenFolder(const std::string& source) {
  if (!IsCopyableTarget(source)) return;
  const std::string destination = ChooseFolder();
  // An empty answer means the chooser was cancelled.
  if (destination.empty()) return;
  platform::shell::FileOperation operation;
  operation.func = platform::shell::FO_COPY;
  // Relative to the disc, never to whatever folder the program was started from.
  operation.from = {ResolveAgainstFolder(source, RunnerFolder())};
  operation.to = destination;
  operation.flags = platform::shell::FOF_ALLOWUNDO;
  const int result = platform::shell::SHFileOperation(operation);
  // Success is announced only when the operation returned 0 and the user aborted nothing.
  if (result == 0 && !operation.anyOperationsAborted)
    ui::ShowMessage(platform::files::ShownPath(source) + "をコピーしました。");
}

std::string TForm2::ChooseFolder() { return ui::BrowseForFolder("フォルダを選択してください"); }

// ---- Button messages ----------------------------------------------------

void TForm2::BuildButtonMessage(int k, bool page2) {
  HoverMessage = menuview::ButtonMessage(page2 ? MessageLines2 : MessageLines1, k);
}

void TForm2::ShowButtonMessage(int k, bool tip, int colour) {
  // Once a message is up, further moves over menu buttons change no message until Label1MouseMove
  // or ShowOneLineMessage clears the flag.
  if (HoverMessageShown) return;
  BuildButtonMessage(k, ShowingPage2);
  ui::BitBtn* button = MenuButtons[k];
  // The message goes to a tip when the button asks for one or AllMessagesAsTips is set; otherwise
  // it replaces the label's text.
  if (tip || AllMessagesAsTips) {
    menuview::ShowMessageAsTip(*button, HoverMessage);
  } else {
    Label1->SetCaption("");
    // The blank marker leaves the label empty.
    if (HoverMessage != menuview::kBlankMessage) Label1->SetCaption(HoverMessage);
    // A colour number with no table entry keeps the previous label colour.
    if (const auto table = menuview::TableColor(colour)) MessageLabelColor = *table;
    button->SetShowHint(false);
  }
  Label1->Font().SetColor(MessageLabelColor);
  HoverMessageShown = true;
}

void TForm2::MenuButtonMouseMove(int k) {
  const bool tip = ShowingPage2 ? MessageTip2[k] : MessageTip1[k];
  const int colour = ShowingPage2 ? MessageColor2[k] : MessageColor1[k];
  ShowButtonMessage(k, tip, colour);
  menuview::ShowHoverColour(*MenuButtons[k], ButtonHoverColor);
}

void TForm2::FixedButtonMouseMove(ui::BitBtn* button) {
  menuview::ShowHoverColour(*button, ButtonHoverColor);
}

void TForm2::ShowOneLineMessage() {
  menuview::ShowOneLineMessage(Controls, OneLineMessage);
  // Clears the flag so the next hover shows its button's message again.
  HoverMessageShown = false;
  menuview::SetColourFromTable(Label1->Font(), OneLineColor);
  RestoreMenuButtonColours();
  menuview::ColourFixedButtons(Controls, ButtonTextColor);
}

void TForm2::Label1MouseMove(int, int) {
  HoverMessageShown = false;
  RestoreMenuButtonColours();
}

void TForm2::RestoreMenuButtonColours() {
  menuview::RestoreMenuButtonColours(Controls, ButtonFontColor, ShowingPage2);
}

}  // namespace tobrinplay
