// Decodes picture files on worker threads, so that building a scene that shows many new pictures
// does not stall a frame: the main thread asks, the workers decode into surfaces, and the main
// thread takes the finished ones (to make textures of them) or waits for one it needs now.
// Workers touch nothing but the file and the job: no log, no asset root, no renderer.
#pragma once

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct SDL_Surface;

namespace eng {

class PictureDecoder {
 public:
  struct Job {
    std::string assetPath;           // for the log line of a failure
    std::string fullPath;            // what the worker opens
    SDL_Surface* surface = nullptr;  // the result; owned by the job until taken
    bool done = false;               // guarded by the decoder's mutex
    ~Job();
  };
  using JobPtr = std::shared_ptr<Job>;

  explicit PictureDecoder(int threads);
  ~PictureDecoder();  // stops the workers; unfinished jobs are dropped
  PictureDecoder(const PictureDecoder&) = delete;
  PictureDecoder& operator=(const PictureDecoder&) = delete;

  // Queues a picture (full file-system path). Main thread.
  JobPtr submit(const std::string& assetPath, const std::string& fullPath);
  // The jobs finished since the last call, in the order they finished. Main thread.
  std::vector<JobPtr> takeFinished();
  // Returns when the job is done: decodes it here if no worker has started it yet.
  void wait(const JobPtr& job);

 private:
  void run();
  static void decode(Job& job);

  std::mutex mutex_;
  std::condition_variable work_, finished_;
  std::deque<JobPtr> queue_;
  std::vector<JobPtr> done_;
  std::vector<std::thread> threads_;
  bool stop_ = false;
};

}  // namespace eng
