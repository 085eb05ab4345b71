#include "engine/render/picture_decoder.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>

namespace eng {

PictureDecoder::Job::~Job() {
  if (surface) SDL_FreeSurface(surface);
}

PictureDecoder::PictureDecoder(int threads) {
  // SDL_image sets its decoders up on first use; done here, not in two workers at once.
  IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
  for (int i = 0; i < std::max(1, threads); ++i) threads_.emplace_back([this] { run(); });
}

PictureDecoder::~PictureDecoder() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
    queue_.clear();
  }
  work_.notify_all();
  for (auto& t : threads_) t.join();
}

PictureDecoder::JobPtr PictureDecoder::submit(const std::string& assetPath,
                                              const std::string& fullPath) {
  auto job = std::make_shared<Job>();
  job->assetPath = assetPath;
  job->fullPath = fullPath;
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(job);
  }
  work_.notify_one();
  return job;
}

std::vector<PictureDecoder::JobPtr> PictureDecoder::takeFinished() {
  std::lock_guard lock(mutex_);
  std::vector<JobPtr> out;
  out.swap(done_);
  return out;
}

void PictureDecoder::wait(const JobPtr& job) {
  std::unique_lock lock(mutex_);
  if (job->done) return;
  auto queued = std::find(queue_.begin(), queue_.end(), job);
  if (queued != queue_.end()) {
    // Not started: quicker to decode it here than to wait for a worker to reach it.
    queue_.erase(queued);
    lock.unlock();
    decode(*job);
    lock.lock();
    job->done = true;
    done_.push_back(job);
    return;
  }
  finished_.wait(lock, [&] { return job->done; });
}

void PictureDecoder::decode(Job& job) { job.surface = IMG_Load(job.fullPath.c_str()); }

void PictureDecoder::run() {
  // SDL keeps an error message per thread (a failed decode sets one); ours are not SDL's own
  // threads, so theirs is freed here.
  struct TlsCleanup {
    ~TlsCleanup() { SDL_TLSCleanup(); }
  } cleanup;
  std::unique_lock lock(mutex_);
  while (true) {
    work_.wait(lock, [this] { return stop_ || !queue_.empty(); });
    if (stop_) return;
    JobPtr job = std::move(queue_.front());
    queue_.pop_front();
    lock.unlock();
    decode(*job);
    lock.lock();
    job->done = true;
    done_.push_back(std::move(job));
    finished_.notify_all();
  }
}

}  // namespace eng
