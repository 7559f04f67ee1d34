// Common dialogs through the responder, and the file list.
#include <QAbstractItemView>
#include <QAbstractProxyModel>
#include <QApplication>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QTreeView>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/folder_dialog.h"
#include "platform/ui/qt_internal.h"
#include "temp_drives.h"
#include "ui_test_support.h"

namespace {

using UiDialogs = UiTest;

// Answers are queued and used in order; nullopt stands for a cancel and gives an empty string. The
// prompt is recorded for each call, cancelled or not.
TEST_F(UiDialogs, FolderBrowserAnswersAPathOrEmptyAndRecordsThePrompt) {
  ui::testing::PushFolderAnswer(std::string("D:\\setup"));
  ui::testing::PushFolderAnswer(std::nullopt);
  EXPECT_EQ(ui::BrowseForFolder("フォルダを選択してください"), "D:\\setup");
  EXPECT_EQ(ui::BrowseForFolder("フォルダを選択してください"), "");
  EXPECT_EQ(ui::testing::ShownFolderPrompts().size(), 2u);
  EXPECT_EQ(ui::testing::ShownFolderPrompts()[0], "フォルダを選択してください");
}

// Returns true as soon as any UTF-16 unit is at or above 0x3000, so any kana, kanji or full-width
// character passes. Plain ASCII and empty text return false.
bool IsJapanese(const QString& text) {
  for (const QChar c : text)
    if (c.unicode() >= 0x3000) return true;
  return false;
}

// Qt's own words, whatever the user's locale, and the folder browser with
// its prompt inside the window, above Qt's chooser.
TEST_F(UiDialogs, QtsOwnDialogsSpeakJapaneseAndTheFolderBrowserShowsItsPrompt) {
  // Each pair is a translation context and its English source. A result without Japanese means
  // that Qt's own text was left untranslated.
  const std::pair<const char*, const char*> words[] = {
      {"QFileDialog", "Look in:"},  {"QFileDialog", "Directory:"},
      {"QFileDialog", "&Choose"},   {"QPlatformTheme", "Cancel"},
      {"QPlatformTheme", "&Yes"},   {"QAbstractFileIconProvider", "Folder"},
      {"QFileSystemModel", "Name"},
  };
  for (const auto& [context, source] : words) {
    EXPECT_TRUE(IsJapanese(QCoreApplication::translate(context, source))) << source;
  }

  // The chooser holds Qt's file dialog as a child widget, with the prompt label above it.
  ui::detail::FolderChooser chooser(QStringLiteral("フォルダを選択してください"), nullptr);
  EXPECT_EQ(chooser.Prompt()->text(), QStringLiteral("フォルダを選択してください"));
  EXPECT_TRUE(IsJapanese(chooser.windowTitle()));
  EXPECT_EQ(chooser.Browser()->parentWidget(), &chooser);
  // Non-empty labels and buttons are counted so that the check cannot pass on a window with no
  // texts at all; at least four must be found.
  int labelled = 0;
  for (const QLabel* label : chooser.Browser()->findChildren<QLabel*>()) {
    if (label->text().isEmpty()) continue;
    EXPECT_TRUE(IsJapanese(label->text())) << label->text().toStdString();
    ++labelled;
  }
  for (const QAbstractButton* button : chooser.Browser()->findChildren<QPushButton*>()) {
    if (button->text().isEmpty()) continue;
    EXPECT_TRUE(IsJapanese(button->text())) << button->text().toStdString();
    ++labelled;
  }
  EXPECT_GE(labelled, 4);
  // Rejecting the inner browser must end the outer chooser as Rejected, with no chosen path.
  chooser.Browser()->reject();  // the browser's Cancel ends the window
  EXPECT_EQ(chooser.result(), QDialog::Rejected);
  EXPECT_EQ(chooser.Chosen(), QString());
}

TEST_F(UiDialogs, CancelledOpenDialogKeepsTheFileName) {
  ui::Form form;
  auto* dialog = new ui::OpenDialog(&form, "OpenDialog1");
  dialog->FileName = "C:\\old.bmp";
  ui::testing::PushOpenFileAnswer(std::nullopt);
  // A cancelled Execute returns false and leaves FileName as it was; an accepted one replaces it.
  EXPECT_FALSE(dialog->Execute());
  EXPECT_EQ(dialog->FileName, "C:\\old.bmp");
  ui::testing::PushOpenFileAnswer(std::string("D:\\pic\\a.jpg"));
  EXPECT_TRUE(dialog->Execute());
  EXPECT_EQ(dialog->FileName, "D:\\pic\\a.jpg");
}

TEST_F(UiDialogs, FontDialogGivesFontWithColour) {
  ui::Form form;
  auto* dialog = new ui::FontDialog(&form, "FontDialog1");
  ui::TFont chosen;
  chosen.SetName("ＭＳ 明朝");
  chosen.SetSize(20);
  chosen.SetStyle(ui::fsBold | ui::fsItalic);
  chosen.SetColor(ui::clRed);
  ui::testing::PushFontAnswer(chosen);
  ui::testing::PushFontAnswer(std::nullopt);
  ASSERT_TRUE(dialog->Execute());
  // The colour travels with the chosen font; after a cancel the earlier font, colour included, is
  // kept.
  EXPECT_EQ(dialog->Font(), chosen);
  EXPECT_FALSE(dialog->Execute());
  EXPECT_EQ(dialog->Font().Color(), ui::clRed);
}

TEST_F(UiDialogs, FileListHoldsVisibleFilesSortedWithoutFolders) {
  tobrin_test::TempDrives drives;
  const std::string dir = drives.Disc() + "/game";
  std::filesystem::create_directories(dir + "/sub");
  // ".hidden" and the folder "sub" must not be listed, and sorting ignores case, so "A.txt" comes
  // before "b.txt".
  for (const char* name : {"b.txt", "A.txt", ".hidden", "c.dat"})
    tobrin_test::TempDrives::WriteFile(dir + "/" + name, "x");
  ui::Form form;
  auto* list = new ui::FileListBox(&form, "FileListBox1");
  list->SetVisible(false);
  list->SetDirectory("D:\\game");
  EXPECT_EQ(list->Items(), (std::vector<std::string>{"A.txt", "b.txt", "c.dat"}));
  list->SetItemIndex(0);
  EXPECT_EQ(list->ItemIndex(), 0);
  // "*.txt" leaves two files, so index 1 set next points at the second of them.
  list->SetMask("*.txt");
  EXPECT_EQ(list->Items().size(), 2u);
  // Its list is made only when shown, with the items and index of then.
  list->SetItemIndex(1);
  // While hidden the list box has no QListWidget; on showing, one is built with the items and
  // index of that moment.
  EXPECT_EQ(form.Impl()->widget->findChild<QListWidget*>(), nullptr);
  list->SetVisible(true);
  form.Show();
  const auto* shown = form.Impl()->widget->findChild<QListWidget*>();
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->count(), 2);
  EXPECT_EQ(shown->currentRow(), 1);
}

// What an open dialog's list shows for the folder (name -> size column),
// once Qt's model has read it.
std::map<std::string, std::string> ListedFiles(const std::string& filter, int filterIndex,
                                               const std::string& folder) {
  QFileDialog dialog;
  ui::detail::SetUpFileList(dialog, filter, filterIndex);
  auto* files = dialog.findChild<QFileSystemModel*>();
  EXPECT_NE(files, nullptr);
  if (!files) return {};
  const QString path = QString::fromStdString(folder);
  QEventLoop loaded;
  // directoryLoaded also fires for other folders, such as parents, so only the requested path ends
  // the wait.
  QObject::connect(files, &QFileSystemModel::directoryLoaded, &loaded, [&](const QString& done) {
    if (done == path) loaded.quit();
  });
  // The time limit keeps a read that never finishes from hanging the test; the map comparisons
  // then fail instead.
  QTimer::singleShot(5000, &loaded, &QEventLoop::quit);
  dialog.setDirectory(path);
  loaded.exec();
  const QAbstractProxyModel* shown = dialog.proxyModel();
  // The view shows proxy rows, so the source index of the folder is mapped before rows are
  // counted.
  const QModelIndex root = shown->mapFromSource(files->index(dialog.directory().path()));
  std::map<std::string, std::string> listed;
  for (int row = 0; row < shown->rowCount(root); ++row) {
    listed[shown->index(row, 0, root).data().toString().toStdString()] =
        shown->index(row, 1, root).data().toString().toStdString();
  }
  return listed;
}

// Sizes read in Japanese; the programs' entry also finds Linux programs by
// their names, while an entry that spells its mask shows just that mask;
// "*.*" is every file, as on Windows.
TEST_F(UiDialogs, OpenDialogListsSizesInJapaneseAndLinuxProgramsAmongThePrograms) {
  tobrin_test::TempDrives drives;
  const std::string dir = drives.Disc() + "/menu";
  std::filesystem::create_directories(dir + "/sub");
  // These sizes give the two expected forms: 104 bytes reads "104 バイト" and 3072 bytes reads "3.00
  // KB".
  tobrin_test::TempDrives::WriteFile(dir + "/setup.EXE", std::string(104, 'x'));
  tobrin_test::TempDrives::WriteFile(dir + "/big.exe", std::string(3 * 1024, 'x'));
  for (const char* name : {"start.sh", "Tool-x86_64.AppImage", "install.run", "play.py",
                           "notes.txt", "start", "run.sh.txt"})
    tobrin_test::TempDrives::WriteFile(dir + "/" + name, "x");

  // Index 1 is the programs entry. It takes ".exe" regardless of case, and also .sh, .AppImage,
  // .run and .py files, but not "start" with no extension or "run.sh.txt". Folders are always
  // listed, with an empty size.
  const auto programs =
      ListedFiles("実行ファイル|*.exe|テキストファイル|*.txt|すべてのファイル|*.*", 1, dir);
  EXPECT_EQ(programs, (std::map<std::string, std::string>{{"Tool-x86_64.AppImage", "1 バイト"},
                                                          {"big.exe", "3.00 KB"},
                                                          {"install.run", "1 バイト"},
                                                          {"play.py", "1 バイト"},
                                                          {"setup.EXE", "104 バイト"},
                                                          {"start.sh", "1 バイト"},
                                                          {"sub", ""}}));
  const auto icons = ListedFiles("*.ico|*.ico|*.exe|*.exe", 2, dir);
  EXPECT_EQ(icons, (std::map<std::string, std::string>{
                       {"big.exe", "3.00 KB"}, {"setup.EXE", "104 バイト"}, {"sub", ""}}));
  const auto all = ListedFiles("すべてのファイル|*.*", 1, dir);
  // Nine files plus "sub" make ten, so "*.*" includes "start", which has no dot.
  EXPECT_EQ(all.size(), 10u);
  EXPECT_EQ(all.count("start"), 1u);
}

// A folder read while the dialog showed another (as the name box's
// completion reads a typed folder) gets detail columns that hold their
// Japanese texts when it is entered.
TEST_F(UiDialogs, OpenDialogColumnsHoldTheTextsOfAFolderReadWhileAnotherWasShown) {
  tobrin_test::TempDrives drives;
  const std::string first = drives.Disc() + "/empty";
  const std::string dir = drives.Disc() + "/menu";
  std::filesystem::create_directories(first);
  std::filesystem::create_directories(dir);
  tobrin_test::TempDrives::WriteFile(dir + "/hello.sh", "#!/bin/sh\necho hello\n");
  tobrin_test::TempDrives::WriteFile(dir + "/setup.exe", std::string(1000, 'x'));
  QFileDialog dialog;
  ui::detail::SetUpFileList(dialog, "すべてのファイル|*.*", 1);
  auto* files = dialog.findChild<QFileSystemModel*>();
  auto* details = dialog.findChild<QTreeView*>();
  ASSERT_NE(files, nullptr);
  ASSERT_NE(details, nullptr);
  // The signal is connected before start() runs, so a quick load cannot be missed. RunEventsFor
  // then lets the view take the new rows.
  const auto waitFor = [&](const QString& path, const std::function<void()>& start) {
    QEventLoop loaded;
    QObject::connect(files, &QFileSystemModel::directoryLoaded, &loaded, [&](const QString& done) {
      if (done == path) loaded.quit();
    });
    QTimer::singleShot(5000, &loaded, &QEventLoop::quit);
    start();
    loaded.exec();
    ui::testing::RunEventsFor(20);
  };
  waitFor(QString::fromStdString(first),
          [&] { dialog.setDirectory(QString::fromStdString(first)); });
  dialog.show();
  const QString path = QString::fromStdString(dir);
  // The second folder is read through fetchMore while the first is shown, which is the case the
  // test is about.
  waitFor(path, [&] {
    const QModelIndex folder = files->index(path);
    if (files->canFetchMore(folder)) files->fetchMore(folder);
  });
  dialog.setDirectory(path);
  ui::testing::RunEventsFor(20);
  const auto* view = static_cast<const QAbstractItemView*>(details);
  // Columns 1 and 2 must be at least as wide as their content's size hint, so no Japanese text is
  // cut.
  for (int column = 1; column <= 2; ++column) {
    EXPECT_GE(details->header()->sectionSize(column), view->sizeHintForColumn(column))
        << "column " << column << " cuts its texts";
  }
  dialog.hide();
}

// A row that got selected while a path was typed (the box had lost focus for
// a moment) must not win over the whole path in the box: the browser takes
// the typed folder, and a mistyped one is refused instead of replaced.
TEST_F(UiDialogs, FolderBrowserTakesTheTypedPathOverARowSelectedWhileTyping) {
  tobrin_test::TempDrives drives;
  const QString disc = QString::fromStdString(drives.Disc() + "/disc");
  std::filesystem::create_directories((disc + "/data").toStdString());
  bool refused = false;
  // The chooser is returned so its result and Chosen can be read after accept; when a child widget
  // is not found, it is returned unaccepted.
  const auto accept = [&](const QString& typed) {
    auto chooser = std::make_unique<ui::detail::FolderChooser>(QStringLiteral("選択"), nullptr);
    QFileDialog* browser = chooser->Browser();
    browser->setDirectory(disc);
    auto* files = browser->findChild<QFileSystemModel*>();
    auto* rows = browser->findChild<QAbstractItemView*>(QStringLiteral("listView"));
    auto* box = browser->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    EXPECT_TRUE(files && rows && box);
    if (!files || !rows || !box) return chooser;
    // The disc folder's own row is selected while another path is typed, so the row and the box
    // disagree.
    rows->selectionModel()->select(browser->proxyModel()->mapFromSource(files->index(disc)),
                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
    box->setText(typed);
    EXPECT_FALSE(rows->selectionModel()->selectedRows().isEmpty());
    // Qt's "not found" box, if any, speaks Japanese and is closed.
    QTimer::singleShot(500, [&refused] {
      if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
        refused = true;
        EXPECT_TRUE(IsJapanese(box->text())) << box->text().toStdString();
        box->close();
      }
    });
    static_cast<QDialog*>(browser)->accept();  // as the box's Return does
    return chooser;
  };

  // A valid typed folder wins over the selected row and is accepted without a message box.
  const auto typed = accept(disc + "/data");
  EXPECT_EQ(typed->result(), QDialog::Accepted);
  EXPECT_EQ(typed->Chosen().toStdString(), (disc + "/data").toStdString());
  EXPECT_FALSE(refused);
  // A mistyped folder is refused with a message box, not replaced by the selected row, and leaves
  // Chosen empty.
  const auto mistyped = accept(disc + "/dataa");
  EXPECT_NE(mistyped->result(), QDialog::Accepted);
  EXPECT_EQ(mistyped->Chosen(), QString());
  EXPECT_TRUE(refused);
}

}  // namespace
