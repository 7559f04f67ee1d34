/*
 * Runs the editor's main window, whose thirteen buttons open the other dialog forms or save and
 * load the settings. A save first rewrites the paths held by Form2, Form4, Form6 and Form8 as the
 * disc in the target folder holds them. It then writes the rows gathered by CollectModel and the
 * autorun file, and remembers that folder as the disc folder. A load reads rows over the current
 * model, hands them back to the forms and remembers the loaded file's folder. Saving and loading
 * beside the editor fall back to the chosen-folder and chosen-file commands when the editor lies
 * among the system's programs.
 */
#include "editor/tobrinedit1.h"

#include <optional>

#include "editor/dialog_parts.h"
#include "editor/disc_paths.h"
#include "editor/forms.h"
#include "platform/dynlib/dynlib.h"
#include "platform/files/files.h"
#include "platform/profile/profile.h"
#include "settings/AutorunFile.h"

namespace tobrinedit {

TForm1* Form1 = nullptr;

namespace {

namespace files = platform::files;

// When set, OwnFolder returns it instead of the executable's folder; it is only assigned with a
// trailing backslash added.
std::optional<std::string> ownFolderForTesting;
// Empty until the first save or load sets it through SetDiscFolder; SetOwnFolderForTesting clears
// it so that DiscFolder follows the new own folder.
std::optional<std::string> discFolder;

// Designer layout of the thirteen buttons, BitBtn1 to BitBtn13.
struct ButtonPlace {
  // Client-area pixels, passed straight to SetBounds.
  int left, top, width, height;
};
// Indexed by button number, so entry 0 is a placeholder and BitBtn n reads entry n; for example
// BitBtn5 sits at left 240, top 8.
constexpr std::array<ButtonPlace, 14> kButtonPlaces = {{
    {0, 0, 0, 0},
    {16, 8, 89, 81},      // BitBtn1
    {128, 8, 89, 81},     // BitBtn2
    {352, 8, 89, 81},     // BitBtn3
    {16, 96, 89, 81},     // BitBtn4
    {240, 8, 89, 81},     // BitBtn5
    {128, 96, 89, 81},    // BitBtn6
    {240, 96, 89, 81},    // BitBtn7
    {240, 192, 89, 81},   // BitBtn8
    {16, 192, 89, 81},    // BitBtn9
    {128, 192, 89, 81},   // BitBtn10
    {352, 192, 89, 81},   // BitBtn11
    {160, 280, 129, 41},  // BitBtn12
    {352, 96, 89, 81},    // BitBtn13
}};

// Texts of the confirmation boxes; a refused Confirm leaves the save or load undone.
constexpr const char* kOverwriteBesideEditor = "ファイルが存在します。上書きしてよろしいですか？";
constexpr const char* kOverwriteInFolder =
    "指定したフォルダにはすでにデータファイルが存在します。上書きしますか？";
constexpr const char* kLoseEditedData = "現在編集中のデータは失われます。読み込みますか？";
constexpr const char* kChooseSaveFolder = "保存フォルダを選択してください。";

// Joins what, page, a fixed infix, unit and k with no spaces: page 2 and k 5 yield what, "2", the
// infix, unit, "5", the label a line of the outside-files report carries.
std::string PageLabel(const char* what, int page, int k, const char* unit) {
  return what + std::to_string(page) + "ページ目の" + unit + std::to_string(k);
}

// Every path of the menu pages as the disc saved into `folder` holds it.
void StoreMenuPathsForDisc(const std::string& folder, OutsideFiles& outside) {
  // Each target is replaced in place, so after a save the page editor holds the disc form rather
  // than what the author typed.
  for (int k = 1; k <= settings::kMenuButtons; ++k) {
    Form2->MenuTargets1[k] =
        DiscTarget(Form2->MenuTargets1[k], folder, PageLabel("メニュー", 1, k, "ボタン"), &outside);
  }
  for (int k = 1; k <= settings::kMenuButtons; ++k) {
    Form2->MenuTargets2[k] =
        DiscTarget(Form2->MenuTargets2[k], folder, PageLabel("メニュー", 2, k, "ボタン"), &outside);
  }
  Form2->BackgroundName1 = DiscFileName(Form2->BackgroundName1, Form2->BackgroundPath1, folder,
                                        "1ページ目の背景", &outside);
  Form2->BackgroundName2 = DiscFileName(Form2->BackgroundName2, Form2->BackgroundPath2, folder,
                                        "2ページ目の背景", &outside);
  // Both the name and the chosen path receive the result, so the next save starts from the disc
  // form.
  Form2->DiscIconFile = Form2->DiscIconChosen = DiscFileName(
      Form2->DiscIconFile, Form2->DiscIconChosen, folder, "ディスクのアイコン", &outside);
  TForm4& opening = *Form4;
  opening.OpeningImage = opening.OpeningImageChosen = DiscFileName(
      opening.OpeningImage, opening.OpeningImageChosen, folder, "オープニングの画像", &outside);
  opening.OpeningMusic = opening.OpeningMusicChosen = DiscFileName(
      opening.OpeningMusic, opening.OpeningMusicChosen, folder, "オープニングの音楽", &outside);
  opening.OpeningMovie = opening.OpeningMovieChosen = DiscFileName(
      opening.OpeningMovie, opening.OpeningMovieChosen, folder, "オープニングの動画", &outside);
  // The file as chosen, while it is still the one the field holds.
  TForm8& timer = *Form8;
  // The chosen path still counts when, stripped of its drive, it equals the stored file; then the
  // full path goes to DiscTarget and can become relative to the folder, otherwise the stored file
  // is used as it stands.
  const bool chosenHeld = MakeDriveRelative(timer.TimerFileChosen) == timer.TimerFile;
  timer.TimerFile = timer.TimerFileChosen =
      DiscTarget(chosenHeld ? timer.TimerFileChosen : timer.TimerFile, folder,
                 "メニュータイマーのファイル", &outside);
}

// Sources of both pages; folders end in "\" so that the runner copies
// their contents.
template <class Sources, class Flags>
void StoreSourcesForDisc(Sources& sources, const Flags& isArchive, int page,
                         const std::string& folder, OutsideFiles& outside) {
  // Items 1 to kSetupItems, matching the 1-based arrays; sources and isArchive are indexed alike.
  for (int i = 1; i <= settings::kSetupItems; ++i) {
    sources[i] = DiscSource(sources[i], isArchive[i], folder,
                            PageLabel("簡易セットアップ", page, i, "項目"), &outside);
  }
}

}  // namespace

std::string OwnFolder() {
  // A test override wins over the executable's folder.
  if (ownFolderForTesting) return *ownFolderForTesting;
  return files::ExtractFilePath(ui::App().ExeName());
}

// Falls back to the editor's own folder until a save or load has set one.
std::string DiscFolder() { return discFolder ? *discFolder : OwnFolder(); }

void SetDiscFolder(std::string windowsFolder) {
  // The trailing backslash lets callers append a name directly, as DiscFolder() + name.
  discFolder = files::IncludeTrailingBackslash(windowsFolder);
}

// Clearing the disc folder first makes DiscFolder track the folder given here; an empty argument
// returns OwnFolder to the executable's folder.
void SetOwnFolderForTesting(std::string windowsFolder) {
  discFolder.reset();
  if (windowsFolder.empty()) {
    ownFolderForTesting.reset();
  } else {
    ownFolderForTesting = files::IncludeTrailingBackslash(windowsFolder);
  }
}

// FormCreate must follow CreateButtons, since it sets captions through the BitBtn references that
// only then point at buttons.
TForm1::TForm1() : Form("Form1") {
  SetCaption("Tobrin EX");
  SetBorderStyle(ui::bsSingle);
  SetBorderIcons(ui::biSystemMenu | ui::biMinimize);
  SetClientWidth(452);
  SetClientHeight(328);
  SetPosition(ui::poDesktopCenter);
  SetColor(ui::clBtnFace);
  Font().SetName("ＭＳ Ｐゴシック");
  Font().SetHeight(-12);

  Bevel1 = new ui::Bevel(this, "Bevel1");
  Bevel1->SetShape(ui::bsTopLine);
  Bevel1->SetBounds(0, 184, 441, 1);

  CreateButtons();

  OpenDialog1 = new ui::OpenDialog(this, "OpenDialog1");
  // The filter's pattern is the settings file's own name, so the dialog offers only files named
  // like it.
  OpenDialog1->Filter =
      std::string("tobrineditデータファイル|") + settings::kSettingsFileName + "|";

  OnShow = [this] { FormShow(); };
  FormCreate();
}

void TForm1::CreateButtons() {
  // Member pointers indexed like kButtonPlaces; each button's OnClick captures its own pointer by
  // value, and tab order runs 0 to 12 in button order.
  const std::array<void (TForm1::*)(), 14> handlers = {
      nullptr,
      &TForm1::BitBtn1Click,
      &TForm1::BitBtn2Click,
      &TForm1::BitBtn3Click,
      &TForm1::BitBtn4Click,
      &TForm1::BitBtn5Click,
      &TForm1::BitBtn6Click,
      &TForm1::BitBtn7Click,
      &TForm1::BitBtn8Click,
      &TForm1::BitBtn9Click,
      &TForm1::BitBtn10Click,
      &TForm1::BitBtn11Click,
      &TForm1::BitBtn12Click,
      &TForm1::BitBtn13Click,
  };
  for (int n = 1; n <= 13; ++n) {
    auto* button = new ui::BitBtn(this, "BitBtn" + std::to_string(n));
    const ButtonPlace& place = kButtonPlaces[n];
    button->SetBounds(place.left, place.top, place.width, place.height);
    button->SetTabOrder(n - 1);
    button->OnClick = [this, handler = handlers[n]] { (this->*handler)(); };
    // Filling Buttons is what makes BitBtn1 to BitBtn13 usable, since those members are references
    // into this array.
    Buttons[n] = button;
  }
  // The one-line captions of the design; FormCreate gives the others.
  BitBtn9->SetCaption("読み込み");
  BitBtn11->SetCaption("ファイルに出力");
  BitBtn12->SetCaption("バージョン情報");
  BitBtn13->SetCaption("その他の機能");
}

void TForm1::FormCreate() {
  BitBtn1->SetCaption("起動メニューの\r\n作成");
  BitBtn2->SetCaption("メッセージの\r\n作成");
  BitBtn3->SetCaption("ウィンドウの\r\nサイズ設定");
  BitBtn4->SetCaption("簡易セットアップ\r\nの作成");
  BitBtn5->SetCaption("オープニングの\r\n設定");
  BitBtn7->SetCaption("シミュレーション\r\nモード");
  BitBtn8->SetCaption("設定をファイル\r\nに出力\r\n(Tobrin Exがある\r\nフォルダに保存)");
  BitBtn6->SetCaption("メニュータイマー\r\nの設定");
  BitBtn10->SetCaption("ファイルを指定\r\nして読み込み");
}

// The new project's fixed buttons and window layout.
void TForm1::FormShow() {
  // Runs on every showing of the main window, so these values are set again each time it appears.
  Form2->ShowSetupButton = true;
  Form2->ShowPage2Button = true;
  Form2->ShowContentsButton = true;
  // Seventeen menu buttons in two columns 32 pixels apart: k 1 to 8 at x 8 with tops 64 to 288, k
  // 9 to 17 at x 280 with tops 64 to 320.
  for (int k = 1; k <= 17; ++k) {
    const bool leftColumn = k <= 8;
    Form7->ButtonLeft[k] = leftColumn ? 8 : 280;
    Form7->ButtonTop[k] = 64 + 32 * (leftColumn ? k - 1 : k - 9);
    Form7->ButtonWidth[k] = 233;
    Form7->ButtonHeight[k] = 25;
  }
  Form7->SetupButtonRect = {.Left = 8, .Top = 320, .Width = 89, .Height = 25};
  Form7->BrowseButtonRect = {.Left = 136, .Top = 320, .Width = 105, .Height = 25};
  Form7->Page2ButtonRect = {.Left = 32, .Top = 352, .Width = 75, .Height = 25};
  Form7->ExtraButtonRect = {.Left = 160, .Top = 352, .Width = 75, .Height = 25};
  Form7->WindowHeight = 438;
  Form7->WindowWidth = 533;
}

void TForm1::BitBtn1Click() { Form2->ShowModal(); }
void TForm1::BitBtn2Click() { Form5->ShowModal(); }
// Show, not ShowModal: both layout windows stay open together and the main window stays usable.
void TForm1::BitBtn3Click() {
  Form7->Show();
  Form12->Show();
}
void TForm1::BitBtn4Click() { Form6->ShowModal(); }
void TForm1::BitBtn5Click() { Form4->ShowModal(); }
void TForm1::BitBtn6Click() { Form8->ShowModal(); }
void TForm1::BitBtn7Click() { Form13->ShowModal(); }
void TForm1::BitBtn12Click() { Form10->ShowModal(); }
void TForm1::BitBtn13Click() { Form18->ShowModal(); }

// Writes the settings file into the folder, then "autorun.inf", each file
// replaced once. The model's paths are first stored as the disc in that
// folder holds them; a refused write ends it all. Afterwards the author
// learns which settings name files the disc will not contain.
void TForm1::SaveSettings(const std::string& folder) {
  platform::IniFile settingsFile(folder + settings::kSettingsFileName);
  OutsideFiles outside;
  StoreMenuPathsForDisc(folder, outside);
  // The group gives the hover colour even when the page editor was left
  // with cancel.
  TakeChoice(*Form2->RadioGroup2, Form2->ButtonHoverColor);
  StoreSourcesForDisc(Form6->SetupSources1, Form6->IsArchive1, 1, folder, outside);
  StoreSourcesForDisc(Form6->SetupSources2, Form6->IsArchive2, 2, folder, outside);
  // CollectModel runs after every rewrite above, so the rows carry the disc-form paths and the
  // hover colour just taken.
  settings::WriteRows(settingsFile, CollectModel());
  // The autorun file names the icon in its disc form, as just stored in DiscIconFile.
  settings::WriteAutorunFile(folder, Form2->DiscIconFile);
  // From here on the simulation and the setup preview resolve relative names against the saved
  // folder.
  SetDiscFolder(folder);
  ReportOutsideFiles(outside);
}

void TForm1::LoadSettings(const std::string& settingsPath) {
  // The read starts from the model the forms hold now, and DistributeModel hands the result back
  // to every form.
  SettingsModel model = CollectModel();
  const platform::IniFile settingsFile(settingsPath);
  settings::ReadRows(settingsFile, model, settings::Reader::Editor);
  DistributeModel(model);
  // The inverse of TakeChoice in SaveSettings: the group shows the loaded hover colour.
  ShowChoice(*Form2->RadioGroup2, Form2->ButtonHoverColor);
  // The icon comes from the autorun file in the settings file's folder, not from the settings
  // rows; both fields get it.
  Form2->DiscIconFile = Form2->DiscIconChosen =
      settings::ReadAutorunIcon(files::ExtractFilePath(settingsPath));
  SetDiscFolder(files::ExtractFilePath(settingsPath));
}

namespace {

// An installed editor lies among the system's programs (/usr/bin): the
// author's files are neither saved nor looked for there.
bool InstalledEditor() {
  // The folder is converted to a POSIX path before the check.
  return platform::dynlib::IsInstallBinaryFolder(files::ToPosix(OwnFolder()));
}

}  // namespace

void TForm1::BitBtn8Click() {
  // An installed editor goes straight to choosing a folder; otherwise the overwrite question is
  // asked only when a settings file already exists there.
  if (InstalledEditor()) return BitBtn11Click();
  const std::string folder = OwnFolder();
  if (files::FileExists(folder + settings::kSettingsFileName) &&
      !ui::Confirm(kOverwriteBesideEditor)) {
    return;
  }
  SaveSettings(folder);
}

void TForm1::BitBtn11Click() {
  const std::string chosen = ui::BrowseForFolder(kChooseSaveFolder);
  // An empty result means the folder box was cancelled.
  if (chosen.empty()) return;
  const std::string folder = files::IncludeTrailingBackslash(chosen);
  if (files::FileExists(folder + settings::kSettingsFileName) && !ui::Confirm(kOverwriteInFolder))
    return;
  SaveSettings(folder);
}

void TForm1::BitBtn9Click() {
  if (InstalledEditor()) return BitBtn10Click();
  // Asked every time, since loading replaces the edits held by the forms.
  if (!ui::Confirm(kLoseEditedData)) return;
  LoadSettings(OwnFolder() + settings::kSettingsFileName);
}

void TForm1::BitBtn10Click() {
  // Only an existing file is loaded: a missing one would reset the model.
  if (!OpenDialog1->Execute() || !files::FileExists(OpenDialog1->FileName)) return;
  LoadSettings(OpenDialog1->FileName);
}

}  // namespace tobrinedit
