// Qt Multimedia behind ui::MediaPlayer (media_backend.h).
#include "platform/media/media_backend.h"

#include <QAudioOutput>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QEventLoop>
#include <QFileInfo>
#include <QMediaMetaData>
#include <QMediaPlayer>
#include <QPluginLoader>
#include <QPointer>
#include <QTimer>
#include <QUrl>
#include <QVideoFrame>
#include <QVideoSink>
#include <QVideoWidget>
#include <memory>

namespace ui::detail {

namespace {

// Waits until the backend has looked at the file; false when it cannot
// play it.
bool WaitUntilLoaded(QMediaPlayer& player) {
  QEventLoop loop;
  bool failed = false;
  auto done = [&] {
    const auto status = player.mediaStatus();
    if (status == QMediaPlayer::InvalidMedia) failed = true;
    if (status != QMediaPlayer::LoadingMedia && status != QMediaPlayer::NoMedia) loop.quit();
  };
  QObject::connect(&player, &QMediaPlayer::mediaStatusChanged, &loop, done);
  QObject::connect(&player, &QMediaPlayer::errorOccurred, &loop, [&] {
    failed = true;
    loop.quit();
  });
  QTimer::singleShot(5000, &loop, &QEventLoop::quit);
  done();
  if (player.mediaStatus() == QMediaPlayer::LoadingMedia ||
      player.mediaStatus() == QMediaPlayer::NoMedia)
    loop.exec();
  return !failed && player.error() == QMediaPlayer::NoError &&
         player.mediaStatus() != QMediaPlayer::LoadingMedia;
}

// The natural size of the video: from the stream's data, or else from the
// first frame, which the backend decodes when the player is paused.
QSize VideoSizeOf(QMediaPlayer& player) {
  QSize size = player.metaData().value(QMediaMetaData::Resolution).toSize();
  const auto tracks = player.videoTracks();
  const int active = player.activeVideoTrack();
  if (!size.isValid() && active >= 0 && active < tracks.size())
    size = tracks[active].value(QMediaMetaData::Resolution).toSize();
  if (size.isValid()) return size;
  QVideoSink sink;
  player.setVideoSink(&sink);
  QEventLoop loop;
  QObject::connect(&sink, &QVideoSink::videoFrameChanged, &loop, [&](const QVideoFrame& frame) {
    if (frame.isValid()) {
      size = frame.size();
      loop.quit();
    }
  });
  QTimer::singleShot(3000, &loop, &QEventLoop::quit);
  player.pause();
  loop.exec();
  player.stop();
  player.setVideoSink(nullptr);
  return size;
}

// Keeps the video widget as large as the widget it plays on, whenever that
// one changes its size.
class FillHost final : public QObject {
 public:
  void Follow(QWidget* host, QWidget* video) {
    video_ = video;
    video->setGeometry(host->rect());
    host->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Resize && video_)
      video_->setGeometry(static_cast<QWidget*>(watched)->rect());
    return false;
  }

 private:
  QPointer<QWidget> video_;
};

class QtMediaBackend final : public MediaBackend {
 public:
  QtMediaBackend() { player_.setAudioOutput(&audio_); }
  ~QtMediaBackend() override {
    player_.stop();
    if (video_) delete video_.data();
  }

  bool Open(const QString& path, QWidget* host, QString& reason) override {
    player_.setSource(QUrl::fromLocalFile(path));
    if (!WaitUntilLoaded(player_)) {
      reason = player_.errorString();
      return false;
    }
    if (player_.hasVideo()) {
      videoSize_ = VideoSizeOf(player_);
      video_ = new QVideoWidget(host);
      if (host) {
        fill_.Follow(host, video_.data());
      } else if (videoSize_.isValid()) {
        video_->resize(videoSize_);
      }
      player_.setVideoOutput(video_.data());
    }
    return true;
  }

  QSize VideoSize() const override { return videoSize_; }

  void Play() override {
    if (video_) video_->show();
    player_.play();
  }

  void Pause() override { player_.pause(); }

  bool IsPlaying() const override { return player_.playbackState() == QMediaPlayer::PlayingState; }

 private:
  QAudioOutput audio_;  // outlives the player that plays through it
  QMediaPlayer player_;
  QPointer<QVideoWidget> video_;
  FillHost fill_;
  QSize videoSize_;
};

// Qt Multimedia ends the program when a player is made and no backend
// plugin loads (a machine without GStreamer): the backend named by
// QT_MEDIA_BACKEND, or any, must load first. A loaded plugin stays loaded
// for Qt to use.
bool BackendPluginLoads() {
  const QString wanted = qEnvironmentVariable("QT_MEDIA_BACKEND");
  for (const QString& folder : QCoreApplication::libraryPaths()) {
    const QDir plugins(folder + QStringLiteral("/multimedia"));
    for (const QFileInfo& file : plugins.entryInfoList({QStringLiteral("*.so")}, QDir::Files)) {
      if (!wanted.isEmpty() && !file.fileName().contains(wanted)) continue;
      if (QPluginLoader(file.absoluteFilePath()).load()) return true;
    }
  }
  return false;
}

}  // namespace

}  // namespace ui::detail

// Null where nothing could play: the caller leaves the file out.
extern "C" __attribute__((visibility("default"))) ui::detail::MediaBackend*
TobrinCreateMediaBackend() {
  static const bool playable = ui::detail::BackendPluginLoads();
  return playable ? new ui::detail::QtMediaBackend() : nullptr;
}
